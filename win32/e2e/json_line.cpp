#include "win32/e2e/json_line.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr char BASE64_DIGITS[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr int SURROGATE_FIRST = 0xD800;
constexpr int SURROGATE_LAST = 0xDFFF;

struct Parser {
    const std::string& text;
    size_t at;
    std::string problem;

    void skip_blanks() {
        while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\r')) {
            at++;
        }
    }

    bool fail(const char* what) {
        problem = std::string(what) + " at column " + std::to_string(at + 1);
        return false;
    }

    bool literal(const char* word) {
        size_t length = strlen(word);
        if (text.compare(at, length, word) != 0) {
            return fail("an unknown word");
        }
        at += length;
        return true;
    }

    // \uXXXX escapes become UTF-8; a request never needs a surrogate pair.
    bool string(std::string* out) {
        at++;  // the opening quote
        while (at < text.size() && text[at] != '"') {
            char c = text[at++];
            if (c != '\\') {
                out->push_back(c);
                continue;
            }
            if (at >= text.size()) {
                return fail("an unfinished escape");
            }
            char escaped = text[at++];
            switch (escaped) {
                case 'n':
                    out->push_back('\n');
                    break;
                case 't':
                    out->push_back('\t');
                    break;
                case 'u': {
                    if (at + 4 > text.size()) {
                        return fail("an unfinished \\u escape");
                    }
                    const int code = static_cast<int>(strtol(text.substr(at, 4).c_str(), nullptr, 16));
                    at += 4;
                    if (code >= SURROGATE_FIRST && code <= SURROGATE_LAST) {
                        return fail("a surrogate escape");
                    }
                    wchar_t wide[2] = {static_cast<wchar_t>(code), 0};
                    *out += to_utf8(wide);
                    break;
                }
                default:
                    out->push_back(escaped);  // \" \\ \/
            }
        }
        if (at >= text.size()) {
            return fail("an unfinished string");
        }
        at++;
        return true;
    }

    bool value(JsonValue* out) {
        skip_blanks();
        if (at >= text.size()) {
            return fail("nothing");
        }
        const char c = text[at];
        if (c == '"') {
            out->kind = JsonValue::STRING;
            return string(&out->text);
        }
        if (c == '[' || c == '{') {
            const bool array = c == '[';
            out->kind = array ? JsonValue::ARRAY : JsonValue::OBJECT;
            at++;
            skip_blanks();
            if (at < text.size() && text[at] == (array ? ']' : '}')) {
                at++;
                return true;
            }
            for (;;) {
                JsonValue item;
                std::string name;
                if (!array) {
                    skip_blanks();
                    if (at >= text.size() || text[at] != '"' || !string(&name)) {
                        return fail("a member without a name");
                    }
                    skip_blanks();
                    if (at >= text.size() || text[at++] != ':') {
                        return fail("a member without ':'");
                    }
                }
                if (!value(&item)) {
                    return false;
                }
                if (array) {
                    out->items.push_back(item);
                } else {
                    out->members.emplace_back(name, item);
                }
                skip_blanks();
                if (at < text.size() && text[at] == ',') {
                    at++;
                    continue;
                }
                if (at < text.size() && text[at] == (array ? ']' : '}')) {
                    at++;
                    return true;
                }
                return fail("a missing ',' or end");
            }
        }
        if (c == 't' || c == 'f') {
            out->kind = JsonValue::BOOLEAN;
            out->boolean = c == 't';
            return literal(c == 't' ? "true" : "false");
        }
        if (c == 'n') {
            out->kind = JsonValue::NONE;
            return literal("null");
        }
        char* end = nullptr;
        out->kind = JsonValue::NUMBER;
        out->number = strtod(text.c_str() + at, &end);
        if (end == text.c_str() + at) {
            return fail("no value");
        }
        at = static_cast<size_t>(end - text.c_str());
        return true;
    }
};

}  // namespace

const JsonValue* JsonValue::member(const char* name) const {
    for (const auto& entry : members) {
        if (entry.first == name) {
            return &entry.second;
        }
    }
    return nullptr;
}

bool parse_json(const std::string& line, JsonValue* value, std::string* problem) {
    Parser parser{line, 0, ""};
    if (!parser.value(value)) {
        *problem = parser.problem;
        return false;
    }
    return true;
}

void JsonWriter::separate() {
    if (!first_) {
        out_ += ',';
    }
    first_ = false;
}

JsonWriter& JsonWriter::begin_object() {
    separate();
    out_ += '{';
    first_ = true;
    return *this;
}

JsonWriter& JsonWriter::end_object() {
    out_ += '}';
    first_ = false;
    return *this;
}

JsonWriter& JsonWriter::begin_array() {
    separate();
    out_ += '[';
    first_ = true;
    return *this;
}

JsonWriter& JsonWriter::end_array() {
    out_ += ']';
    first_ = false;
    return *this;
}

JsonWriter& JsonWriter::field(const char* name) {
    separate();
    out_ += '"';
    out_ += name;
    out_ += "\":";
    first_ = true;  // the value follows without a comma
    return *this;
}

JsonWriter& JsonWriter::text(const std::string& utf8) {
    separate();
    out_ += '"';
    for (const char c : utf8) {
        if (c == '"' || c == '\\') {
            out_ += '\\';
            out_ += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out_ += escaped;
        } else {
            out_ += c;
        }
    }
    out_ += '"';
    return *this;
}

JsonWriter& JsonWriter::text(const wchar_t* utf16) {
    return text(to_utf8(utf16));
}

JsonWriter& JsonWriter::number(double value) {
    separate();
    char digits[40];
    snprintf(digits, sizeof digits, "%.3f", value);
    out_ += digits;
    return *this;
}

JsonWriter& JsonWriter::integer(long long value) {
    separate();
    out_ += std::to_string(value);
    return *this;
}

JsonWriter& JsonWriter::boolean(bool value) {
    separate();
    out_ += value ? "true" : "false";
    return *this;
}

JsonWriter& JsonWriter::null() {
    separate();
    out_ += "null";
    return *this;
}

JsonWriter& JsonWriter::raw(const std::string& json) {
    separate();
    out_ += json;
    return *this;
}

std::string to_utf8(const wchar_t* text) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    std::string out(size > 0 ? static_cast<size_t>(size) : 1, '\0');
    if (size > 0) {
        WideCharToMultiByte(CP_UTF8, 0, text, -1, &out[0], size, nullptr, nullptr);
    }
    out.resize(out.size() - 1);  // the terminating zero
    return out;
}

std::wstring to_utf16(const std::string& text) {
    const int size = MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, nullptr, 0);
    std::wstring out(size > 0 ? static_cast<size_t>(size) : 1, L'\0');
    if (size > 0) {
        MultiByteToWideChar(CP_UTF8, 0, text.c_str(), -1, &out[0], size);
    }
    out.resize(out.size() - 1);
    return out;
}

std::string base64(const unsigned char* bytes, size_t count) {
    std::string out;
    out.reserve((count + 2) / 3 * 4);
    for (size_t i = 0; i < count; i += 3) {
        const unsigned value = (bytes[i] << 16) | ((i + 1 < count ? bytes[i + 1] : 0) << 8) |
                               (i + 2 < count ? bytes[i + 2] : 0);
        out += BASE64_DIGITS[(value >> 18) & 63];
        out += BASE64_DIGITS[(value >> 12) & 63];
        out += i + 1 < count ? BASE64_DIGITS[(value >> 6) & 63] : '=';
        out += i + 2 < count ? BASE64_DIGITS[value & 63] : '=';
    }
    return out;
}
