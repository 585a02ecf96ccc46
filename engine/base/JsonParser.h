#pragma once
// The one JSON parser of the tree: every text from outside (server bodies,
// HTTP replies, settings, manifests) is parsed here, so that no caller can
// forget the guards.
//
// Comments are allowed and dropped. Nesting deeper than kMaxDepth, or any
// other failure inside the reader, is a failed parse, never an exception or
// an abort.
//
//   Json::Value root;
//   if (!engine::JsonParser().parse(text, root) || !root.isObject()) ...
//
// A caller that parses often keeps one parser and reuses it.

#include <memory>
#include <string>
#include <string_view>

#include <json/json.h>

namespace engine {

class JsonParser {
public:
    static constexpr int kMaxDepth = 1000;

    JsonParser();
    ~JsonParser();
    JsonParser(const JsonParser&) = delete;
    JsonParser& operator=(const JsonParser&) = delete;

    // Parses [begin, end) into out. False when it is not JSON; out is then
    // left as it was, and errors (when given) says why.
    bool parse(const char* begin, const char* end, Json::Value& out, std::string* errors = nullptr);
    bool parse(std::string_view text, Json::Value& out, std::string* errors = nullptr) {
        return parse(text.data(), text.data() + text.size(), out, errors);
    }

private:
    std::unique_ptr<Json::CharReader> m_reader;
};

} // namespace engine
