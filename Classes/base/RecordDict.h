#pragma once
// The string dictionaries that screens copy server records into: one text
// per key, an integer as its decimal text, a text as it arrives. A key the
// JSON lacks (or holds with the wrong type) is stored as "0" or "".

#include <initializer_list>
#include <string>

#include <json/json.h>

namespace engine {
class Dictionary;
}

class RecordDict {
public:
    enum Kind { Int, Text };
    struct Field {
        const char* json;    // key in the record
        Kind kind;
        const char* stored;  // key in the dictionary; null: the same key
    };

    // A new auto-released dictionary of the fields, in the order given.
    static engine::Dictionary* build(const Json::Value& record, std::initializer_list<Field> fields);
    // Adds (or replaces) the fields in an existing dictionary.
    static void fill(engine::Dictionary* out, const Json::Value& record, std::initializer_list<Field> fields);
    static void put(engine::Dictionary* out, const std::string& key, const std::string& text);

    // The text stored under key, "" when it is missing or not a text.
    static std::string text(const engine::Dictionary* record, const std::string& key);
    // The stored text read as a whole decimal integer; 0 otherwise (a
    // caption such as "技能" stored where a number is expected reads 0).
    static int number(const engine::Dictionary* record, const std::string& key);
};
