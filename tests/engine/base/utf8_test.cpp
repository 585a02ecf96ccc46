/*
 * Checks UTF-8 decoding and encoding one sequence at a time. A table of byte strings goes through
 * sequenceAt, which returns the sequence length and writes the code point, with 0 as the answer
 * for malformed input. Then append is run the other way, including what it writes for values that
 * UTF-8 cannot hold.
 */
#include "engine/base/Utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::utf8::append;
using engine::utf8::sequenceAt;

TEST(Utf8, SequenceAtAcceptsWellFormedAndRefusesTheRest) {
    struct Case {
        const char* name;
        std::string bytes;
        std::size_t length;  // 0: refused
        char32_t cp;
    };
    const Case cases[] = {
        {"ascii", "a", 1, U'a'},
        {"two bytes", "\xC3\xA9", 2, 0xE9},
        {"three bytes", "\xE5\xAE\x9D", 3, 0x5B9D},
        {"four bytes", "\xF0\x9F\x98\x80", 4, 0x1F600},
        {"stray continuation", "\x80", 0, 0},
        {"overlong two", "\xC0\xAF", 0, 0},
        {"overlong three", "\xE0\x80\xAF", 0, 0},
        {"surrogate", "\xED\xA0\x80", 0, 0},
        {"past U+10FFFF", "\xF4\x90\x80\x80", 0, 0},
        {"cut short", "\xE4\xB8", 0, 0},
        {"bad continuation", "\xE4" "a" "\x80", 0, 0},
        {"lead FF", "\xFF", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        char32_t cp = 0;
        EXPECT_EQ(sequenceAt(c.bytes, 0, cp), c.length);
        // A refused row has no code point to compare, so the table leaves open what cp holds after
        // a failure.
        if (c.length) {
            EXPECT_EQ(cp, c.cp);
        }
    }
    char32_t cp = 0;
    EXPECT_EQ(sequenceAt("ab", 2, cp), 0u);  // past the end
}

TEST(Utf8, AppendRoundTripsAndReplacesWhatCannotBeEncoded) {
    std::string out;
    for (char32_t cp : {char32_t(U'a'), char32_t(0xE9), char32_t(0x5B9D), char32_t(0x1F600)}) append(out, cp);
    EXPECT_EQ(out, "a\xC3\xA9\xE5\xAE\x9D\xF0\x9F\x98\x80");
    out.clear();
    append(out, 0xD800);
    append(out, 0x110000);
    // EF BF BD is U+FFFD, so the surrogate and the value past 0x10FFFF each add one replacement
    // character.
    EXPECT_EQ(out, "\xEF\xBF\xBD\xEF\xBF\xBD");
}

} // namespace
