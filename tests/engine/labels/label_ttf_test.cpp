#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LabelTestSupport.h"
#include "engine/drawing/DrawPrimitives.h"
#include "engine/labels/LabelTTF.h"
#include "engine/render/RenderConfig.h"
#include "engine/render/Texture2D.h"
#include "support/Harness.h"

using namespace engine;
using labeltest::Box;

namespace {

class LabelTTFTest : public labeltest::DrawingTest {};

std::vector<std::string> linesOf(const LabelTTF* label) {
    std::vector<std::string> out;
    for (const TextLine& line : label->getLayout().getLines()) {
        std::string s;
        for (const PlacedGlyph& g : line.glyphs) TextLayout::appendUtf8(s, g.codePoint);
        out.push_back(s);
    }
    return out;
}

uint64_t textureId(LabelTTF* label) { return label->getTexture()->objectId(); }

// A link piece: the label, then a one-pixel line in its colour under it.
class UnderlinedLabel : public LabelTTF {
public:
    static UnderlinedLabel* create(const std::string& text) {
        auto* l = new UnderlinedLabel();
        l->initWithString(text, "Thonburi", 10);
        l->autorelease();
        return l;
    }
    void draw(RenderContext& ctx) override {
        LabelTTF::draw(ctx);
        const Color3B& c = getColor();
        DrawPrimitives::drawLine(ctx, Point(1, 1), Point(getContentSize().width - 2, 1), Color4B(c.r, c.g, c.b, 255));
    }
};

} // namespace

TEST_F(LabelTTFTest, ContentSizeIsTheMeasuredTextOrTheDimensions) {
    struct Case {
        std::string text;
        float size;
        Size dims;
        Size content;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"ab中", 20, {}, {40, 20}, {"ab中"}},
        {"a\nbcd", 10, {}, {15, 20}, {"a", "bcd"}},
        {"", 10, {}, {0, 0}, {}},
        {"abcdefg", 10, {30, 0}, {30, 20}, {"abcdef", "g"}},    // a word wider than the width breaks inside
        {"ab cd", 10, {15, 0}, {15, 20}, {"ab", "cd"}},         // the space goes at the break
        {"中文字", 10, {25, 0}, {25, 20}, {"中文", "字"}},
        {"中文字中文字", 10, {25, 0}, {25, 30}, {"中文", "字中", "文字"}},  // zero height grows with the lines
        {"中文字", 10, {25, 50}, {25, 50}, {"中文", "字"}},       // a given height is kept
        {"abc", 10, {0, 30}, {15, 30}, {"abc"}},                 // zero width: no wrapping
    };
    for (const Case& c : cases) {
        LabelTTF* label = LabelTTF::create(c.text, "Thonburi", c.size, c.dims, TextHAlignment::Left);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getContentSize(), c.content) << c.text;
        EXPECT_EQ(linesOf(label), c.lines) << c.text;
    }
    // Every font name the game uses measures alike.
    for (const char* font : {"Thonburi", "Helvetica-Bold", "Arial", ""})
        EXPECT_EQ(LabelTTF::create("ab中", font, 20)->getContentSize(), Size(40, 20)) << font;

    LabelTTF* plain = LabelTTF::create();
    EXPECT_EQ(plain->getFontName(), "Thonburi");
    EXPECT_EQ(plain->getFontSize(), 12);
    EXPECT_EQ(plain->getContentSize(), Size(0, 0));
    EXPECT_EQ(plain->getAnchorPoint(), Point(0.5f, 0.5f));
    EXPECT_EQ(plain->typeName(), "LabelTTF");

    // A size that makes no sense gives an empty label, not a fault.
    LabelTTF* bad = LabelTTF::create("abc", "Thonburi", -5);
    EXPECT_EQ(bad->getContentSize(), Size(0, 0));
    labeltest::Target t(10, 10);
    t.draw(bad);
    EXPECT_EQ(labeltest::litBox(t.canvas), Box{});
}

TEST_F(LabelTTFTest, AlignmentPlacesTheTextInsideTheDimensions) {
    // "a" at size 10 is a 5 x 10 box inside a 40 x 30 label; the fixed
    // metrics draw it inset by 0.5 x 1 point. Pixels are two a point.
    struct Case {
        TextHAlignment h;
        TextVAlignment v;
        Box lit;
    };
    const Case cases[] = {
        {TextHAlignment::Left, TextVAlignment::Top, {1, 42, 9, 58}},
        {TextHAlignment::Center, TextVAlignment::Center, {36, 22, 44, 38}},
        {TextHAlignment::Right, TextVAlignment::Bottom, {71, 2, 79, 18}},
    };
    for (const Case& c : cases) {
        LabelTTF* label = LabelTTF::create("a", "Thonburi", 10, Size(40, 30), c.h, c.v);
        label->setAnchorPoint(Point(0, 0));
        labeltest::Target t(40, 30);
        t.draw(label);
        EXPECT_EQ(labeltest::litBox(t.canvas), c.lit) << static_cast<int>(c.h) << "/" << static_cast<int>(c.v);
        EXPECT_TRUE(labeltest::pixelIs(t.canvas, (c.lit.x0 + c.lit.x1) / 2, (c.lit.y0 + c.lit.y1) / 2,
                                       Color4B(255, 255, 255, 255)));
    }

    // Centred lines of different widths, each centred on its own.
    LabelTTF* two = LabelTTF::create("ab\n中文", "Thonburi", 10, Size(40, 0), TextHAlignment::Center);
    ASSERT_EQ(two->getLayout().getLines().size(), 2u);
    EXPECT_FLOAT_EQ(two->getLayout().getLines()[0].x, 15);
    EXPECT_FLOAT_EQ(two->getLayout().getLines()[1].x, 10);
    EXPECT_FLOAT_EQ(two->getLayout().getLines()[1].y, 10);
}

TEST_F(LabelTTFTest, SettersRelayoutAtOnceAndTheTextureIsRedrawnOnlyWhenNeeded) {
    LabelTTF* label = LabelTTF::create("12", "Thonburi", 10);
    uint64_t first = textureId(label);
    EXPECT_EQ(label->getTexture()->getPixelsWide(), 20);
    EXPECT_EQ(label->getTexture()->getPixelsHigh(), 20);

    // Colour, opacity and the same text again keep the texture.
    label->setColor(colors::red);
    label->setOpacity(100);
    label->setString("12");
    label->setFontName("Thonburi");
    label->setFontSize(10);
    EXPECT_EQ(textureId(label), first);

    label->setString("12345");
    EXPECT_EQ(label->getContentSize(), Size(25, 10));  // before any drawing
    EXPECT_EQ(label->getString(), "12345");
    EXPECT_EQ(label->queryText(), "12345");
    uint64_t second = textureId(label);
    EXPECT_NE(second, first);
    EXPECT_EQ(label->getTexture()->getPixelsWide(), 50);
    EXPECT_EQ(textureId(label), second);  // asking again draws nothing new

    label->setFontSize(20);
    EXPECT_EQ(label->getContentSize(), Size(50, 20));
    uint64_t third = textureId(label);
    EXPECT_NE(third, second);
    label->setDimensions(Size(30, 0));
    EXPECT_EQ(label->getContentSize(), Size(30, 40));
    uint64_t fourth = textureId(label);
    EXPECT_NE(fourth, third);
    label->setHorizontalAlignment(TextHAlignment::Right);
    EXPECT_NE(textureId(label), fourth);
    fourth = textureId(label);
    label->setVerticalAlignment(TextVAlignment::Bottom);
    EXPECT_NE(textureId(label), fourth);

    // A new content scale draws at the new resolution.
    uint64_t atTwo = textureId(label);
    RenderConfig::setContentScale(1.0f);
    EXPECT_NE(textureId(label), atTwo);
    EXPECT_EQ(label->getTexture()->getPixelsWide(), 30);
}

TEST_F(LabelTTFTest, ColourAndOpacityTintTheDrawnTextUnderTheNodeTransform) {
    // "中" at size 10, centred on (20, 10): its box is (15, 5)-(25, 15); the
    // glyph is inset by one point.
    LabelTTF* label = LabelTTF::create("中", "Thonburi", 10);
    label->setPosition(20, 10);
    label->setColor(colors::red);
    label->setOpacity(128);
    uint64_t id = textureId(label);
    {
        labeltest::Target t(40, 20);
        t.draw(label);
        EXPECT_EQ(labeltest::litBox(t.canvas), (Box{32, 12, 48, 28}));
        EXPECT_TRUE(labeltest::pixelIs(t.canvas, 40, 20, Color4B(128, 0, 0, 128)));
    }
    label->setColor(Color3B(0, 255, 0));
    label->setOpacity(255);
    label->setScale(2);
    {
        labeltest::Target t(40, 20);
        t.draw(label);
        // (24, 4)-(56, 36), and a pixel of bilinear fringe around it.
        EXPECT_EQ(labeltest::litBox(t.canvas), (Box{23, 3, 57, 37}));
        EXPECT_TRUE(labeltest::pixelIs(t.canvas, 40, 20, Color4B(0, 255, 0, 255)));
    }
    EXPECT_EQ(textureId(label), id);
    label->setOpacity(0);
    labeltest::Target t(40, 20);
    t.draw(label);
    EXPECT_EQ(labeltest::litBox(t.canvas), Box{});
}

TEST_F(LabelTTFTest, ASubclassDrawsAnUnderlineAfterTheText) {
    UnderlinedLabel* link = UnderlinedLabel::create("ab");  // 10 x 10 points
    link->setAnchorPoint(Point(0, 0));
    link->setColor(Color3B(0, 0, 255));
    labeltest::Target t(10, 10);
    t.draw(link);
    // The line's centre lies at y 2 on the target: pixel row 1, x 2..16.
    for (int x = 2; x < 16; ++x) EXPECT_TRUE(labeltest::pixelIs(t.canvas, x, 1, Color4B(0, 0, 255, 255))) << x;
    EXPECT_EQ(t.canvas.getPixel(1, 1).a, 0);
    EXPECT_EQ(t.canvas.getPixel(16, 1).a, 0);
    EXPECT_EQ(t.canvas.getPixel(8, 0).a, 0);
    EXPECT_TRUE(labeltest::pixelIs(t.canvas, 4, 10, Color4B(0, 0, 255, 255)));  // the text, tinted
}

TEST_F(LabelTTFTest, TheHarnessFindsLabelsByTheirText) {
    testsupport::Harness h;
    LabelTTF* label = LabelTTF::create("金币", "Thonburi", 13);
    h.scene()->addChild(label);
    EXPECT_EQ(h.findByText("金币"), label);
    EXPECT_EQ(h.findByType("LabelTTF"), label);
    label->setString("银币");
    EXPECT_EQ(h.findByText("金币"), nullptr);
    EXPECT_EQ(h.findByText("银币"), label);
}
