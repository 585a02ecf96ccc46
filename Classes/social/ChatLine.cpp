#include "social/ChatLine.h"

#include <memory>

#include "base/JsonRead.h"
#include "engine/base/Values.h"

bool ChatLine::parse(const engine::Ref* entry, Json::Value& out) {
    auto* text = dynamic_cast<const engine::String*>(entry);
    return text && parse(text->getString(), out);
}

bool ChatLine::parse(const std::string& text, Json::Value& out) {
    Json::CharReaderBuilder builder;
    builder["collectComments"] = false;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    Json::Value root;
    bool ok = false;
    try {
        ok = reader->parse(text.data(), text.data() + text.size(), &root, nullptr);
    } catch (const std::exception&) {
        ok = false;
    }
    if (!ok || !root.isObject()) return false;
    out = std::move(root);
    return true;
}

std::string ChatLine::sender(const Json::Value& line) { return jsonString(line, {"m", "sender"}); }
std::string ChatLine::message(const Json::Value& line) { return jsonString(line, {"m", "message"}); }
