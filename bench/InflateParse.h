#pragma once
// The bare work the link does for one compressed message, as a baseline for
// the link benchmarks: zlib inflate of the body, then a parse with the
// link's parser.

#include <memory>

#include <json/json.h>
#include <zlib.h>

#include "engine/base/JsonParser.h"
#include "support/LinkSampleBody.h"

// Null when done, else the step that failed ("inflate", "parse").
inline const char* inflateAndParse(const testsupport::LinkSample& s, engine::JsonParser& parser, Json::Value& v) {
    std::unique_ptr<char[]> text(new char[s.text.size()]);
    uLongf n = static_cast<uLongf>(s.text.size());
    if (uncompress(reinterpret_cast<Bytef*>(text.get()), &n, reinterpret_cast<const Bytef*>(s.deflated.data()),
                   static_cast<uLong>(s.deflated.size())) != Z_OK)
        return "inflate";
    if (!parser.parse(text.get(), text.get() + n, v)) return "parse";
    return nullptr;
}
