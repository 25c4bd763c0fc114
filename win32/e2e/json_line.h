// The agent's side of the suite's line protocol (e2e/protocol.md): a request is one line
// holding a JSON array, a reply one line holding a JSON object.
#pragma once

#include <string>
#include <vector>

// A request's value: a string, a number, true/false, null, an array or an object.
struct JsonValue {
    enum Kind { NONE, BOOLEAN, NUMBER, STRING, ARRAY, OBJECT };
    Kind kind = NONE;
    bool boolean = false;
    double number = 0;
    std::string text;                                         // STRING, UTF-8
    std::vector<JsonValue> items;                             // ARRAY
    std::vector<std::pair<std::string, JsonValue>> members;  // OBJECT

    const JsonValue* member(const char* name) const;
};

// Parses one line; false (with what went wrong) when it is not one JSON value.
bool parse_json(const std::string& line, JsonValue* value, std::string* problem);

// Builds a reply object field by field: reply.field("sent").number(12.5).
class JsonWriter {
  public:
    JsonWriter& begin_object();
    JsonWriter& end_object();
    JsonWriter& begin_array();
    JsonWriter& end_array();
    JsonWriter& field(const char* name);
    JsonWriter& text(const std::string& utf8);
    JsonWriter& text(const wchar_t* utf16);
    JsonWriter& text(const std::wstring& utf16) { return text(utf16.c_str()); }
    JsonWriter& text(const char* utf8) { return text(std::string(utf8)); }
    JsonWriter& number(double value);
    JsonWriter& integer(long long value);
    JsonWriter& boolean(bool value);
    JsonWriter& null();
    // Raw JSON already made (a base64 string, say, quoted by the caller).
    JsonWriter& raw(const std::string& json);
    const std::string& str() const { return out_; }

  private:
    void separate();
    std::string out_;
    bool first_ = true;
};

std::string to_utf8(const wchar_t* text);
std::wstring to_utf16(const std::string& text);
std::string base64(const unsigned char* bytes, size_t count);
