// The agent's side of the suite's line protocol (e2e/protocol.md): a request is one line
// holding a JSON array, a reply one line holding a JSON object.
#pragma once

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

// A request's value: a string, a number, true/false, null, an array or an object (whose
// members are kept as pairs of items, name then value).
struct Json {
    enum Kind { NONE, BOOLEAN, NUMBER, STRING, ARRAY, OBJECT };
    Kind kind = NONE;
    double number = 0;  // 1 for true
    std::string text;   // UTF-8
    std::vector<Json> items;
};

// Parses one line; false, with what went wrong, when it is not one JSON value.
bool parse_json(const std::string& line, Json* value, std::string* problem);

// Replies are built from JSON texts.
std::string quote(const std::string& utf8);
std::string quote(const std::wstring& utf16);
std::string number(double value);
std::string truth(bool value);
std::string list(const std::vector<std::string>& items);
std::string object(std::initializer_list<std::pair<const char*, std::string>> fields);
// Raw bytes as a quoted base64 string.
std::string base64(const std::vector<unsigned char>& bytes);

std::string to_utf8(const std::wstring& text);
std::wstring to_utf16(const std::string& text);
