/*
 * Pins the edge cases of the string helpers with tables of input and expected output. Splitting
 * keeps empty pieces, number parsing stops at the first character that does not fit, and counting
 * and insertion work on whole UTF-8 characters rather than bytes. The last test differs: it looks
 * at an object held by the global autorelease pool and drains that pool before it ends.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/GameLanguageString.h"
#include "base/StrExt.h"
#include "engine/base/Ref.h"

using Pieces = std::vector<std::string>;

TEST(StrExt, Split) {
    struct Case { std::string text, sep; Pieces expected; };
    // There is one piece more than separators found, so "a,b," ends in an empty piece and "" gives
    // one empty piece, not none. An empty separator leaves the text whole.
    const Case cases[] = {
        {"a,b,c", ",", {"a", "b", "c"}},
        {"a,,b", ",", {"a", "", "b"}},
        {"a,b,", ",", {"a", "b", ""}},
        {",a", ",", {"", "a"}},
        {"", ",", {""}},
        {"abc", ",", {"abc"}},
        {"a::b::::c", "::", {"a", "b", "", "c"}},
        {"a:b", "", {"a:b"}},
        {"", "", {""}},
        {"甲，乙", "，", {"甲", "乙"}},
    };
    for (const Case& c : cases) EXPECT_EQ(StrExt::split(c.text, c.sep), c.expected) << c.text << " / " << c.sep;
}

TEST(StrExt, NumbersAndText) {
    EXPECT_EQ(StrExt::stringToNum<int>(" -7"), -7);
    EXPECT_EQ(StrExt::stringToNum<int>("12ab"), 12);
    EXPECT_EQ(StrExt::stringToNum<int>("+3"), 3);
    EXPECT_EQ(StrExt::stringToNum<int>("abc"), 0);
    EXPECT_EQ(StrExt::stringToNum<int>(""), 0);
    EXPECT_DOUBLE_EQ(StrExt::stringToNum<double>("2.5x"), 2.5);
    EXPECT_EQ(StrExt::intToString(0), "0");
    EXPECT_EQ(StrExt::intToString(-42), "-42");
    EXPECT_EQ(StrExt::intToString(2147483647), "2147483647");
    // Written as a subtraction because 2147483648 does not fit an int, so the minimum has no plain
    // int literal.
    EXPECT_EQ(StrExt::intToString(-2147483647 - 1), "-2147483648");
}

TEST(StrExt, ReplaceAllDistinct) {
    struct Case { std::string text, from, to, expected; };
    // Inserted text is not scanned again: "aXa" with "a" to "aa" ends as "aaXaa" instead of
    // growing without end.
    const Case cases[] = {
        {"aXa", "a", "aa", "aaXaa"},
        {"aaa", "aa", "b", "ba"},
        {"abc", "x", "y", "abc"},
        {"abc", "", "y", "abc"},
        {"a-b-c", "-", "", "abc"},
        {"", "a", "b", ""},
        {"元宝不足", "不足", "够", "元宝够"},
    };
    for (const Case& c : cases) {
        std::string text = c.text;
        std::string& result = StrExt::replace_all_distinct(text, c.from, c.to);
        // The result is the caller's own string, changed in place, so each case works on a copy.
        EXPECT_EQ(&result, &text);
        EXPECT_EQ(text, c.expected) << c.text << " " << c.from << "->" << c.to;
    }
}

TEST(StrExt, DisplayLength) {
    struct Case { const char* text; int expected; };
    const Case cases[] = {
        {nullptr, 0}, {"", 0}, {"元宝不足", 4}, {"VIP3", 4}, {"关羽123", 5}, {"a元", 2},
        {"\xe5\x85", 0},  // a cut character: two high bytes
    };
    for (const Case& c : cases) EXPECT_EQ(StrExt::getAbcAndHanjaCount(c.text), c.expected) << (c.text ? c.text : "null");
}

TEST(StrExt, InsertPattern) {
    struct Case { const char* text; std::string pattern, expected; };
    // The pattern goes between characters and not after the last one.
    const Case cases[] = {
        {nullptr, "\n", ""},
        {"", "\n", ""},
        {"关羽1", "\n", "关\n羽\n1"},
        {"a", "-", "a"},
        {"ab", "", "ab"},
        {"é!", "|", "é|!"},                              // two-byte character
        {"\xf0\x9f\x98\x80x", "|", "\xf0\x9f\x98\x80|x"},  // four-byte character
        {"a\xe5\x85", "|", "a|\xe5\x85"},                 // text ends inside a character
        {"\xe5", "|", "\xe5"},
    };
    for (const Case& c : cases) EXPECT_EQ(StrExt::insertPatternInString(c.text, c.pattern), c.expected);
}

TEST(GameLanguageString, ReturnsTextUnchangedAutoreleased) {
    engine::String* s = GameLanguageString::localization("确定");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getString(), "确定");
    EXPECT_TRUE(engine::AutoreleasePool::getInstance()->contains(s));
    EXPECT_EQ(GameLanguageString::localization(nullptr)->getString(), "");
    // The pool owns the strings, so `s` must not be used after this.
    engine::AutoreleasePool::getInstance()->drain();
}
