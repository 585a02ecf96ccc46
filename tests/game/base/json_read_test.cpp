/*
 * Checks the helpers that read server replies by key or by a path of keys, and that answer a wrong
 * shape with the caller's default or an empty value. jsonParse() comes first and reports failure
 * by its result; the readers then work on the parsed value. Two kinds of number reader are
 * compared: jsonInt() and its relatives also take numbers written as text, while jsonStrictInt()
 * takes JSON integers alone.
 */
#include <gtest/gtest.h>

#include <string>

#include <json/json.h>

#include "base/JsonRead.h"

namespace {

Json::Value parse(const std::string& text) {
    Json::Value v;
    EXPECT_TRUE(jsonParse(text, v)) << text;
    return v;
}

} // namespace

TEST(JsonRead, EveryShapeGivesTheDefaultInsteadOfThrowing) {
    // A reply whose shape is wrong at every level a reader may look at.
    const char* shapes[] = {
        "null", "1", "\"text\"", "[]", "[1,2]", "true", "{}",
        R"({"m": null})", R"({"m": 5})", R"({"m": "x"})", R"({"m": [1]})", R"({"m": {"message": null}})",
        R"({"m": {"message": [1]}})", R"({"m": {"message": {"a": 1}}})", R"({"m": {"status": true}})",
    };
    for (const char* text : shapes) {
        Json::Value v = parse(text);
        // The defaults differ from 0 and from an empty text, so a reader that merely returned an
        // empty value would fail.
        EXPECT_EQ(jsonInt(v, {"m", "status"}, -7), -7) << text;
        EXPECT_EQ(jsonString(v, {"m", "message"}, "def"), "def") << text;
        EXPECT_EQ(jsonDouble(v, {"m", "status"}, 2.5), 2.5) << text;
        EXPECT_TRUE(jsonArray(v, {"m", "list"}).isArray()) << text;
        EXPECT_EQ(jsonArray(v, {"m", "list"}).size(), 0u) << text;
        EXPECT_TRUE(jsonObject(v, {"m", "list"}).isObject()) << text;
        EXPECT_TRUE(jsonItem(jsonAt(v, {"m"}), 5).isNull()) << text;
        // The helpers chain without checks in between: for [1,2] the first item is 1, which is no
        // object, so asking it for a key gives the default 3.
        EXPECT_EQ(jsonInt(jsonItem(v, 0), "a", 3), 3) << text;
    }
}

TEST(JsonRead, NumbersAndTextsStandInForEachOther) {
    Json::Value v = parse(R"({"m": {
        "i": 42, "neg": -3, "s": "17", "sneg": " -8 ", "splus": "+5", "r": 3.9, "rneg": -2.5,
        "big": 4294967296, "huge": 1e300, "bad": "12abc", "empty": "", "real": "2.25",
        "t": true, "f": false, "st": "true", "s0": "0", "name": "刘备", "u": 4000000000
    }})");
    const Json::Value& m = jsonObject(v, "m");
    EXPECT_EQ(jsonInt(m, "i"), 42);
    EXPECT_EQ(jsonInt(m, "neg"), -3);
    EXPECT_EQ(jsonInt(m, "s"), 17);
    EXPECT_EQ(jsonInt(m, "sneg"), -8);
    EXPECT_EQ(jsonInt(m, "splus"), 5);
    // A JSON real is cut towards zero, so -2.5 gives -2 and not -3. The text "2.25" gets no such
    // treatment and falls to the default.
    EXPECT_EQ(jsonInt(m, "r"), 3);       // truncated
    EXPECT_EQ(jsonInt(m, "rneg"), -2);
    // This is 2 to the power of 32; cut to 32 bits it would read as 0, a believable but wrong
    // value.
    EXPECT_EQ(jsonInt(m, "big", -1), -1);  // out of int range
    EXPECT_EQ(jsonInt64(m, "big"), 4294967296LL);
    EXPECT_EQ(jsonInt64(m, "huge", -1), -1);
    // Fits an unsigned int but not a signed one, so the default comes back where a plain cast
    // would give a negative number.
    EXPECT_EQ(jsonInt(m, "u", -1), -1);
    EXPECT_EQ(jsonInt64(m, "u"), 4000000000LL);
    EXPECT_EQ(jsonInt(m, "bad", -1), -1);
    EXPECT_EQ(jsonInt(m, "empty", -1), -1);
    EXPECT_EQ(jsonInt(m, "real", -1), -1);  // not an integer text
    // true does not count as 1, nor as a text further down.
    EXPECT_EQ(jsonInt(m, "t", -1), -1);
    EXPECT_EQ(jsonInt(m, "missing", 9), 9);

    EXPECT_EQ(jsonString(m, "name"), "刘备");
    EXPECT_EQ(jsonString(m, "i"), "42");
    EXPECT_EQ(jsonString(m, "neg"), "-3");
    EXPECT_EQ(jsonString(m, "u"), "4000000000");
    EXPECT_EQ(jsonString(m, "rneg"), "-2.5");
    EXPECT_EQ(jsonString(m, "t", "x"), "x");
    EXPECT_EQ(jsonString(m, "missing"), "");

    EXPECT_DOUBLE_EQ(jsonDouble(m, "real"), 2.25);
    EXPECT_DOUBLE_EQ(jsonDouble(m, "i"), 42.0);
    EXPECT_DOUBLE_EQ(jsonDouble(m, "bad", -1), -1);

    EXPECT_TRUE(jsonBool(m, "t"));
    // The default is true here and for s0, so false has to come from the value itself.
    EXPECT_FALSE(jsonBool(m, "f", true));
    EXPECT_TRUE(jsonBool(m, "st"));
    EXPECT_FALSE(jsonBool(m, "s0", true));
    EXPECT_TRUE(jsonBool(m, "i"));
    EXPECT_TRUE(jsonBool(m, "name", true));  // not a truth value: the default
}

TEST(JsonRead, PathsAndArraysReachNestedValues) {
    Json::Value v = parse(R"({"m": {"status": 1, "general": [{"id": 7}, {"id": "8"}, 3], "deep": {"a": {"b": "c"}}}})");
    EXPECT_EQ(jsonInt(v, {"m", "status"}), 1);
    EXPECT_EQ(jsonString(v, {"m", "deep", "a", "b"}), "c");
    // The path runs one key past the text c. A step into something that is no object gives null,
    // as a missing key does.
    EXPECT_TRUE(jsonAt(v, {"m", "deep", "a", "b", "c"}).isNull());
    EXPECT_TRUE(jsonAt(v, {"m", "nothing", "a"}).isNull());
    // An empty path gives the very same object, which the address shows: jsonAt() hands out a
    // reference and not a copy.
    EXPECT_EQ(&jsonAt(v, {}), &v);

    const Json::Value& generals = jsonArray(v, {"m", "general"});
    ASSERT_EQ(generals.size(), 3u);
    EXPECT_EQ(jsonInt(jsonItem(generals, 0), "id"), 7);
    EXPECT_EQ(jsonInt(jsonItem(generals, 1), "id"), 8);
    EXPECT_EQ(jsonInt(jsonItem(generals, 2), "id", -1), -1);  // an element that is no object
    EXPECT_EQ(jsonToInt(jsonItem(generals, 2)), 3);
    EXPECT_TRUE(jsonItem(generals, 3).isNull());
    // status is a number and general an array, so each reader gives an empty value of the type it
    // promises, ready to be looped over.
    EXPECT_EQ(jsonArray(v, {"m", "status"}).size(), 0u);
    EXPECT_EQ(jsonObject(v, {"m", "general"}).size(), 0u);
}

TEST(JsonRead, ParseTakesCommentsAndFailsWithoutThrowingOrTouchingTheResult) {
    Json::Value v;
    ASSERT_TRUE(jsonParse("// the reply\n{\"a\": 1 /* one */}", v));
    EXPECT_EQ(jsonInt(v, "a"), 1);

    // 5000 arrays inside one another are valid JSON, but JsonCpp limits the depth and may throw
    // beyond it; jsonParse() must turn that into false.
    const std::string deep = std::string(5000, '[') + std::string(5000, ']');
    for (const std::string& bad : {std::string("{\"a\":"), std::string("not json"), std::string(), deep}) {
        SCOPED_TRACE(bad.substr(0, 20));
        // Starts as 7 so that a parse that cleared or half filled the result before failing would
        // show.
        Json::Value kept(7);
        EXPECT_FALSE(jsonParse(bad, kept));
        EXPECT_EQ(kept, Json::Value(7));
    }
}

TEST(JsonRead, StrictIntegersTakeOnlyJsonIntegersThatFitAnInt) {
    Json::Value v;
    ASSERT_TRUE(jsonParse(R"({"m": {"zero": 0, "one": 1, "neg": -2, "big": 4294967296, "text": "0", "real": 0.0,
                                    "half": 0.5, "arr": [0], "obj": {}, "null": null, "yes": true}})",
                          v));
    // No value in the reply is -9, so getting it back means that the default was used. Even the
    // text "0" and the real 0.0 are refused, so a 0 from this reader was sent as an integer 0.
    struct Case {
        const char* key;
        int expected;  // -9: unknown
    } cases[] = {{"zero", 0},  {"one", 1},   {"neg", -2},   {"big", -9}, {"text", -9},    {"real", -9},
                 {"half", -9}, {"arr", -9},  {"obj", -9},   {"null", -9}, {"yes", -9},    {"missing", -9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // Read once by path and once by key, as both forms must follow the same rule.
        EXPECT_EQ(jsonStrictInt(v, {"m", c.key}, -9), c.expected);
        EXPECT_EQ(jsonStrictInt(jsonObject(v, "m"), c.key, -9), c.expected);
    }
    // The path goes on below an integer, which must not count as having found the 0.
    EXPECT_EQ(jsonStrictInt(v, {"m", "zero", "deeper"}, -9), -9);
    EXPECT_EQ(jsonStrictInt(Json::Value("0"), "m", -9), -9);
}
