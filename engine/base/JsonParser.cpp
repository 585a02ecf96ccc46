#include "engine/base/JsonParser.h"

#include <exception>

namespace engine {

namespace {

// Building the settings costs more than parsing a short text, so they are
// built once; newCharReader only reads them.
const Json::CharReaderBuilder& builder() {
    static const Json::CharReaderBuilder b = [] {
        Json::CharReaderBuilder settings;
        settings["allowComments"] = true;
        settings["collectComments"] = false;
        settings["stackLimit"] = JsonParser::kMaxDepth;
        return settings;
    }();
    return b;
}

} // namespace

JsonParser::JsonParser() : m_reader(builder().newCharReader()) {}

JsonParser::~JsonParser() = default;

bool JsonParser::parse(const char* begin, const char* end, Json::Value& out, std::string* errors) {
    Json::Value value;
    bool ok = false;
    try {
        ok = m_reader->parse(begin, end, &value, errors);
    } catch (const std::exception& e) {
        // The reader throws when the nesting passes its stack limit.
        if (errors) *errors = e.what();
        ok = false;
    }
    if (ok) out.swap(value);
    return ok;
}

} // namespace engine
