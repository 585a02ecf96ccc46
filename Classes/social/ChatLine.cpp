/*
 * Turns a stored chat entry into JSON and reads the sender and text from its "m" object.
 */
#include "social/ChatLine.h"

#include <memory>

#include "base/JsonRead.h"
#include "engine/base/Values.h"

bool ChatLine::parse(const engine::Ref* entry, Json::Value& out) {
    // The cast gives null for a null entry as well as for another type.
    auto* text = dynamic_cast<const engine::String*>(entry);
    return text && parse(text->getString(), out);
}

bool ChatLine::parse(const std::string& text, Json::Value& out) {
    Json::Value root;
    const bool ok = jsonParse(std::string_view(text.data(), text.size()), root);
    if (!ok || !root.isObject()) return false;
    // Assigned only on success; a failed parse leaves out untouched.
    out = std::move(root);
    return true;
}

std::string ChatLine::sender(const Json::Value& line) { return jsonString(line, {"m", "sender"}); }
std::string ChatLine::message(const Json::Value& line) { return jsonString(line, {"m", "message"}); }
