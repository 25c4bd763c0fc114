/*
 * Turns a line of JSON text into a Json tree, and builds JSON text for the way back. Reading is
 * recursive descent over one shared position, with a nested call for each value inside brackets.
 * Writing works from the inside out: quote, number, truth and base64 make finished JSON texts,
 * which list and object join without looking inside, so a raw string handed to them would break
 * the result.
 */
#include "win32/e2e/json_line.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr char BASE64_DIGITS[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr int HEX = 16;
constexpr int ESCAPE_DIGITS = 4;

// at is the index of the next unread character. A method that succeeds leaves it just past what it
// read; after a failure it gives the column for the error message.
struct Parser {
    const std::string& text;
    size_t at = 0;

    void blanks() {
        while (at < text.size() && strchr(" \t\r", text[at])) {
            at++;
        }
    }

    bool word(const char* expected, Json::Kind kind, double value, Json* out) {
        if (text.compare(at, strlen(expected), expected) != 0) {
            return false;
        }
        at += strlen(expected);
        out->kind = kind;
        out->number = value;
        return true;
    }

    // The escapes a request can hold; \uXXXX becomes UTF-8 (a request needs no surrogates).
    bool string(std::string* out) {
        for (at++; at < text.size() && text[at] != '"'; at++) {
            if (text[at] != '\\') {
                *out += text[at];
            } else if (++at < text.size() && text[at] == 'u' && at + ESCAPE_DIGITS < text.size()) {
                const wchar_t code = static_cast<wchar_t>(
                    strtol(text.substr(at + 1, ESCAPE_DIGITS).c_str(), nullptr, HEX));
                *out += to_utf8(std::wstring(1, code));
                at += ESCAPE_DIGITS;
            } else if (at < text.size()) {
                *out += text[at] == 'n' ? '\n' : text[at] == 't' ? '\t' : text[at];
            }
        }
        return at++ < text.size();
    }

    bool value(Json* out) {
        blanks();
        if (at >= text.size()) {
            return false;
        }
        const char c = text[at];
        if (c == '"') {
            out->kind = Json::STRING;
            return string(&out->text);
        }
        if (c == '[' || c == '{') {
            out->kind = c == '[' ? Json::ARRAY : Json::OBJECT;
            const char end = c == '[' ? ']' : '}';
            at++;
            blanks();
            while (at < text.size() && text[at] != end) {
                Json item;
                if (!value(&item)) {
                    return false;
                }
                out->items.push_back(item);
                blanks();
                // A colon separates like a comma, so {"a":1} yields two items, a and then 1.
                if (at < text.size() && (text[at] == ',' || text[at] == ':')) {
                    at++;
                }
            }
            return at++ < text.size();
        }
        if (word("true", Json::BOOLEAN, 1, out) || word("false", Json::BOOLEAN, 0, out) ||
            word("null", Json::NONE, 0, out)) {
            return true;
        }
        // What is left must be a number. If strtod reads nothing, end stays at the start and at
        // does not move, so [x] is reported at column 2.
        char* end = nullptr;
        out->kind = Json::NUMBER;
        out->number = strtod(text.c_str() + at, &end);
        const bool read = end != text.c_str() + at;
        at = static_cast<size_t>(end - text.c_str());
        return read;
    }
};

}  // namespace

bool parse_json(const std::string& line, Json* value, std::string* problem) {
    Parser parser{line};
    if (parser.value(value)) {
        return true;
    }
    *problem = "no JSON value at column " + std::to_string(parser.at + 1);
    return false;
}

std::string quote(const std::string& utf8) {
    std::string out = "\"";
    for (const char c : utf8) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < ' ') {
            char escaped[8];
            snprintf(escaped, sizeof escaped, "\\u%04x", c);
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string quote(const std::wstring& utf16) {
    return quote(to_utf8(utf16));
}

std::string number(double value) {
    char digits[40];
    // Fifteen significant digits hide binary rounding, so 0.1 is written as 0.1.
    snprintf(digits, sizeof digits, "%.15g", value);  // whole numbers without a fraction
    return digits;
}

std::string truth(bool value) {
    return value ? "true" : "false";
}

std::string list(const std::vector<std::string>& items) {
    std::string out = "[";
    for (const std::string& item : items) {
        // A length above 1 means an item already follows the bracket, so the first gets no comma;
        // no items give [].
        out += (out.size() > 1 ? "," : "") + item;
    }
    return out + "]";
}

// Names are written as they are, so they must need no escaping.
std::string object(std::initializer_list<std::pair<const char*, std::string>> fields) {
    std::string out = "{";
    for (const auto& field : fields) {
        out += (out.size() > 1 ? ",\"" : "\"") + std::string(field.first) + "\":" + field.second;
    }
    return out + "}";
}

std::string base64(const std::vector<unsigned char>& bytes) {
    std::string out = "\"";
    const size_t count = bytes.size();
    for (size_t i = 0; i < count; i += 3) {
        // Three bytes make 24 bits, cut into four digits of 6; missing bytes count as 0 and their
        // digits become =. The single byte 0x4D gives 19 and 16, so TQ==.
        const unsigned value = (bytes[i] << 16) | ((i + 1 < count ? bytes[i + 1] : 0) << 8) |
                               (i + 2 < count ? bytes[i + 2] : 0);
        out += BASE64_DIGITS[(value >> 18) & 63];
        out += BASE64_DIGITS[(value >> 12) & 63];
        out += i + 1 < count ? BASE64_DIGITS[(value >> 6) & 63] : '=';
        out += i + 2 < count ? BASE64_DIGITS[value & 63] : '=';
    }
    return out + "\"";
}

std::string to_utf8(const std::wstring& text) {
    // The first call only measures, the second fills. Passing the length keeps embedded nulls and
    // leaves out a terminator; empty text gives size 0.
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(size > 0 ? size : 0), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), &out[0], size,
                        nullptr, nullptr);
    return out;
}

std::wstring to_utf16(const std::string& text) {
    const int size =
        MultiByteToWideChar(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring out(static_cast<size_t>(size > 0 ? size : 0), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), &out[0], size);
    return out;
}
