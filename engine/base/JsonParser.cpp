#include "engine/base/JsonParser.h"

#include <exception>

namespace engine {

JsonParser::JsonParser() {
    Json::CharReaderBuilder builder;
    builder["allowComments"] = true;
    builder["collectComments"] = false;
    builder["stackLimit"] = kMaxDepth;
    m_reader.reset(builder.newCharReader());
}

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
