#include <gtest/gtest.h>

#include <cstring>

#include "../render/RenderTestSupport.h"
#include "engine/render/Texture2D.h"
#include "engine/text/FixedMetricFontBackend.h"
#include "engine/text/FontBackend.h"
#include "engine/text/FreeTypeFontBackend.h"
#include "engine/text/TextLayout.h"

using namespace engine;

namespace {

// The test world's font backend has fixed metrics.
class TextLayoutFixed : public rendertest::DrainingTest {};

std::vector<std::string> linesOf(const TextLayout& layout) {
    std::vector<std::string> out;
    for (const TextLine& line : layout.getLines()) {
        std::string s;
        for (const PlacedGlyph& g : line.glyphs) TextLayout::appendUtf8(s, g.codePoint);
        out.push_back(s);
    }
    return out;
}

TextStyle style(float size, Size dims = {}, TextHAlignment h = TextHAlignment::Left,
                TextVAlignment v = TextVAlignment::Top) {
    TextStyle s;
    s.font = "Thonburi";
    s.size = size;
    s.dimensions = dims;
    s.hAlign = h;
    s.vAlign = v;
    return s;
}

} // namespace

TEST(TextUtf8, InvalidBytesBecomeReplacementCharactersWithoutOverreading) {
    struct Case {
        std::string in;
        std::u32string out;
    };
    const Case cases[] = {
        {"a", U"a"},
        {"\xE4\xB8\xAD", U"\u4E2D"},
        {"\xF0\x9F\x98\x80", U"\U0001F600"},
        {"\xE4\xB8", U"\uFFFD"},               // cut at the end: one replacement
        {"a\xE4\xB8" "b", U"a\uFFFDb"},          // cut in the middle
        {"\xFF", U"\uFFFD"},
        {"\x80\x80", U"\uFFFD\uFFFD"},           // stray continuation bytes
        {"\xC0\xAF", U"\uFFFD\uFFFD"},           // overlong
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"}, // surrogate
        {"\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},  // past U+10FFFF
        {std::string("x\0y", 3), std::u32string(U"x\0y", 3)},
    };
    for (const Case& c : cases) {
        // A copy without spare capacity, so a read past the end would show under ASan.
        std::unique_ptr<char[]> exact(new char[c.in.size()]);
        std::memcpy(exact.get(), c.in.data(), c.in.size());
        EXPECT_EQ(TextLayout::decodeUtf8(std::string_view(exact.get(), c.in.size())), c.out) << c.in;
    }
    std::string back;
    for (char32_t cp : U"中a\U0001F600") if (cp) TextLayout::appendUtf8(back, cp);
    EXPECT_EQ(back, "中a\U0001F600");
}

TEST_F(TextLayoutFixed, MeasuresAsciiHalfAnEmAndOthersOneEm) {
    EXPECT_EQ(TextLayout::measure("ab中", "Thonburi", 20), Size(40, 20));
    EXPECT_EQ(TextLayout::measure("", "", 20), Size(0, 0));
    EXPECT_EQ(TextLayout::measure("a\nbcd\n", "Arial", 10), Size(15, 30));  // a trailing "\n" ends an empty line
    EXPECT_EQ(TextLayout::measure("\xFF", "", 10), Size(10, 10));             // U+FFFD is not ASCII
    TextLayout l = TextLayout::make("ab中", style(20));
    EXPECT_EQ(l.getContentSize(), Size(40, 20));
    ASSERT_EQ(l.getLines().size(), 1u);
    EXPECT_FLOAT_EQ(l.getLines()[0].glyphs[2].x, 20);
}

TEST_F(TextLayoutFixed, BreaksLinesAtSpacesBetweenCjkAndInsideLongWords) {
    struct Case {
        const char* text;
        float width;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"hello world", 60, {"hello", "world"}},
        {"hello world", 110, {"hello world"}},
        {"a  b", 15, {"a", "b"}},
        {"中文字符", 45, {"中文", "字符"}},
        {"ab中文", 30, {"ab", "中", "文"}},
        {"hello 中文", 70, {"hello", "中文"}},
        {"go中文", 45, {"go中", "文"}},
        {"abcdef", 30, {"abc", "def"}},
        {"abc", 1, {"a", "b", "c"}},
        {"中", 1, {"中"}},
        {"hi\n\nyo", 0, {"hi", "", "yo"}},
        {"one two\nthree", 50, {"one", "two", "three"}},
        {"  lead", 0, {"  lead"}},
    };
    for (const Case& c : cases) {
        TextLayout l = TextLayout::make(c.text, style(20, Size(c.width, 0)));
        EXPECT_EQ(linesOf(l), c.lines) << c.text << " at " << c.width;
        if (c.width > 0)
            for (const TextLine& line : l.getLines()) {
                if (line.glyphs.size() > 1) {
                    EXPECT_LE(line.width, c.width) << c.text;
                }
            }
        EXPECT_FLOAT_EQ(l.getContentSize().height, 20.0f * static_cast<float>(c.lines.size()));
    }
}

TEST_F(TextLayoutFixed, AlignsInsideTheDimensions) {
    struct Case {
        TextHAlignment h;
        TextVAlignment v;
        float x, y;
    };
    const Case cases[] = {
        {TextHAlignment::Left, TextVAlignment::Top, 0, 0},
        {TextHAlignment::Center, TextVAlignment::Center, 40, 15},
        {TextHAlignment::Right, TextVAlignment::Bottom, 80, 30},
    };
    for (const Case& c : cases) {
        TextLayout l = TextLayout::make("ab", style(20, Size(100, 50), c.h, c.v));
        EXPECT_EQ(l.getContentSize(), Size(100, 50));
        ASSERT_EQ(l.getLines().size(), 1u);
        EXPECT_FLOAT_EQ(l.getLines()[0].x, c.x);
        EXPECT_FLOAT_EQ(l.getLines()[0].y, c.y);
    }
    // Only a width: the height is the text's; lines align one by one.
    TextLayout two = TextLayout::make("abcd\nab", style(20, Size(100, 0), TextHAlignment::Center));
    EXPECT_EQ(two.getContentSize(), Size(100, 40));
    EXPECT_FLOAT_EQ(two.getLines()[0].x, 30);
    EXPECT_FLOAT_EQ(two.getLines()[1].x, 40);
    EXPECT_FLOAT_EQ(two.getLines()[1].y, 20);
}

TEST_F(TextLayoutFixed, RendersBoxesIntoAWhiteTextureOfTheContentSize) {
    TextLayout l = TextLayout::make("a b", style(10));
    Texture2D* tex = l.createTexture(2.0f);
    ASSERT_NE(tex, nullptr);
    EXPECT_EQ(tex->getPixelsWide(), 30);
    EXPECT_EQ(tex->getPixelsHigh(), 20);
    EXPECT_EQ(tex->getContentSize(), Size(15, 10));
    // "a" covers the middle of its 10 x 20 pixel cell, the space nothing.
    EXPECT_EQ(tex->getPixel(5, 10).a, 255);
    EXPECT_EQ(tex->getPixel(5, 10).r, 255);
    EXPECT_EQ(tex->getPixel(15, 10).a, 0);
    EXPECT_EQ(tex->getPixel(25, 10).a, 255);
    EXPECT_EQ(tex->getPixel(0, 0).a, 0);  // the inset keeps neighbours apart
    Texture2D* empty = TextLayout::make("", style(10)).createTexture();
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getPixelsWide(), 0);
}

TEST_F(TextLayoutFixed, LayoutDrawsWithTheBackendItMeasuredWith) {
    TextLayout l = TextLayout::make("中", style(10));
    // Another backend becomes current afterwards; the layout keeps its own.
    class Wide : public FixedMetricFontBackend {
        float advance(const std::string&, float size, char32_t) override { return size * 3; }
    };
    FontBackend::setCurrent(std::make_shared<Wide>());
    EXPECT_EQ(l.getContentSize(), Size(10, 10));
    EXPECT_EQ(l.render(1).width, 10);
    EXPECT_EQ(TextLayout::measure("中", "", 10), Size(30, 10));
}

TEST(TextFreeType, MeasuresAndDrawsCjkWithTheMappedFont) {
    auto ft = FreeTypeFontBackend::create();
    ASSERT_NE(ft, nullptr) << "font " GAME_CJK_FONT;
    EXPECT_EQ(ft->fontFileFor("Thonburi"), GAME_CJK_FONT);
    EXPECT_EQ(ft->fontFileFor("Helvetica-Bold"), GAME_CJK_FONT);
    EXPECT_EQ(ft->fontFileFor("NoSuchFont"), GAME_CJK_FONT);

    TextStyle s = style(20);
    TextLayout l = TextLayout::make("三国武将", s, ft);
    Size size = l.getContentSize();
    EXPECT_NEAR(size.width, 80, 1);    // CJK glyphs are one em wide
    EXPECT_GT(size.height, 20);        // ascent + descent of the face
    EXPECT_LT(size.height, 30);
    EXPECT_GT(TextLayout::make("ab", s, ft).getContentSize().width, 10);
    EXPECT_LT(TextLayout::make("ab", s, ft).getContentSize().width, 40);
    EXPECT_EQ(TextLayout::make("a\tb", s, ft).getLines()[0].glyphs.size(), 3u);

    AlphaBitmap bm = l.render(2.0f);
    EXPECT_EQ(bm.width, 160);
    ASSERT_TRUE(bm.anyCoverage());
    // Ink in each glyph's cell, and more ink than a quarter of nothing.
    int inked = 0;
    for (int cell = 0; cell < 4; ++cell) {
        bool any = false;
        for (int y = 0; y < bm.height; ++y)
            for (int x = cell * 40; x < cell * 40 + 40; ++x) any = any || bm.at(x, y) > 128;
        inked += any;
    }
    EXPECT_EQ(inked, 4);

    // Wrapping with the real metrics: two characters a line at 45 points.
    TextLayout wrapped = TextLayout::make("三国武将", style(20, Size(45, 0)), ft);
    EXPECT_EQ(wrapped.getLines().size(), 2u);
}

// Glyphs that stick out of the bitmap on every side keep exactly the pixels
// they have inside, where they overlap the larger coverage of the two.
TEST(TextFreeType, GlyphsCutAtTheBitmapEdgeKeepTheirInsidePixels) {
    auto ft = FreeTypeFontBackend::create();
    ASSERT_NE(ft, nullptr) << "font " GAME_CJK_FONT;
    const PlacedGlyph inside[] = {{U'国', 5}, {U'将', 13}};
    AlphaBitmap whole(120, 100);
    ft->drawGlyphs("Thonburi", 20, inside, 2, 2, 2.0f, whole);
    ASSERT_TRUE(whole.anyCoverage());
    // The same glyphs 20 pixels further left and 12 higher, into a bitmap smaller than them.
    const PlacedGlyph shifted[] = {{U'国', -5}, {U'将', 3}};
    AlphaBitmap cut(30, 24);
    ft->drawGlyphs("Thonburi", 20, shifted, 2, -4, 2.0f, cut);
    int inked = 0;
    for (int y = 0; y < cut.height; ++y)
        for (int x = 0; x < cut.width; ++x) {
            ASSERT_EQ(cut.at(x, y), whole.at(x + 20, y + 12)) << x << "," << y;
            inked += cut.at(x, y) > 0;
        }
    EXPECT_GT(inked, 0);
}

TEST(TextFreeType, AMissingFontFileGivesNullAndALogLine) {
    rendertest::LogCapture logs;
    EXPECT_EQ(FreeTypeFontBackend::create("/nonexistent/font.ttf"), nullptr);
    EXPECT_TRUE(logs.contains("/nonexistent/font.ttf"));
}
