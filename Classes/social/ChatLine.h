#pragma once
// One stored chat line: the styled JSON text of a whole chat push (10104),
// as the head bar keeps it in GlobalData's chat lists.

#include <string>

#include <json/json.h>

namespace engine {
class Ref;
}

class ChatLine {
public:
    // Parses a list entry (a string object) into out. False for anything
    // else, or text that is not a JSON object.
    static bool parse(const engine::Ref* entry, Json::Value& out);
    static bool parse(const std::string& text, Json::Value& out);
    // "m"."sender" and "m"."message" of a parsed line.
    static std::string sender(const Json::Value& line);
    static std::string message(const Json::Value& line);
};
