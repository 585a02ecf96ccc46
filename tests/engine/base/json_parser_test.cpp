// The one guarded JSON parser.
#include <gtest/gtest.h>

#include <string>

#include "engine/base/JsonParser.h"

using engine::JsonParser;

namespace {
// Builds arrays inside each other: a depth of 3 gives [[[]]].
std::string nested(int depth) { return std::string(depth, '[') + std::string(depth, ']'); }
} // namespace

// The limit exists because parsing nested text recurses, and a depth of 100000 could exhaust the
// stack. Text that is too deep must come back as false with an error message, and the caller's
// value must stay as it was.
TEST(JsonParser, DepthUpToTheLimitParsesAndPastItFailsWithoutThrowing) {
    JsonParser parser;
    Json::Value v;
    ASSERT_TRUE(parser.parse(nested(JsonParser::kMaxDepth - 1), v));
    EXPECT_TRUE(v.isArray());
    for (int depth : {JsonParser::kMaxDepth + 1, 100000}) {
        SCOPED_TRACE(depth);
        Json::Value kept(7);
        std::string errors;
        EXPECT_FALSE(parser.parse(nested(depth), kept, &errors));
        EXPECT_EQ(kept, Json::Value(7));
        EXPECT_FALSE(errors.empty());
    }
    // The same parser goes on working after a refused text.
    ASSERT_TRUE(parser.parse("/* c */ {\"a\": [1, 2]} // end", v));
    EXPECT_EQ(v["a"][1].asInt(), 2);
}

// Each text is empty, cut short or malformed. The error argument is left out here, so failing must
// work without it too.
TEST(JsonParser, BadTextLeavesTheResultAlone) {
    for (const char* bad : {"", "{", "{\"a\":}", "nope", "[1,"}) {
        SCOPED_TRACE(bad);
        Json::Value kept("old");
        EXPECT_FALSE(JsonParser().parse(bad, kept));
        EXPECT_EQ(kept, Json::Value("old"));
    }
}
