/*
 * Checks how a nine-part sprite divides its picture and stretches it. The fixture saves a picture
 * of nine flat colour blocks. Each test then sizes a sprite in points, draws it with drawTree on a
 * canvas with two pixels to a point, and reads pixels back. Because the blocks differ in colour, a
 * pixel tells which part of the picture landed there. Later tests compare a rotated frame with the
 * upright picture and cover tinting, opacity and missing files.
 */
#include <gtest/gtest.h>

#include "SpriteTestSupport.h"
#include "engine/render/PlaceholderFactory.h"
#include "engine/sprites/Scale9Sprite.h"
#include "engine/sprites/SpriteFrame.h"

using namespace engine;
using spritetest::pixelFromTop;

namespace {

// Block colour of the picture's third (row from the top, column).
Color4B block(int row, int col) {
    // Red carries the column and green the row, each 40, 140 or 240, so the nine colours differ
    // and blockAt can turn a pixel back into its block. Block (0, 2) is (240, 40, 90).
    return Color4B(static_cast<uint8_t>(40 + 100 * col), static_cast<uint8_t>(40 + 100 * row), 90, 255);
}

// 12 x 12 pixels (6 x 6 points): nine 4 x 4 blocks.
Image ninePicture() {
    Image img;
    img.initWithSize(12, 12);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) img.setPixel(x, y, block(y / 4, x / 4));
    return img;
}

class Scale9Test : public spritetest::SpriteTest {
protected:
    void SetUp() override {
        SpriteTest::SetUp();
        putPng("panel.png", ninePicture());
    }
    // Which block each pixel of a drawn canvas shows: -1 for a colour that is no block.
    static int blockAt(const Canvas& c, int x, int row) {
        // The match is exact, so a pixel blended from two blocks at a seam gives -1 and fails the
        // test. Blocks count along the rows: 0 is top left, 2 top right, 8 bottom right.
        Color4B p = pixelFromTop(c, x, row);
        for (int r = 0; r < 3; ++r)
            for (int k = 0; k < 3; ++k)
                if (p == block(r, k)) return r * 3 + k;
        return -1;
    }
};

TEST_F(Scale9Test, StretchesEdgesAndCentreAndKeepsCorners) {
    Scale9Sprite* s = Scale9Sprite::create("panel.png");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getContentSize(), Size(6, 6));
    EXPECT_EQ(s->getOriginalSize(), Size(6, 6));
    EXPECT_EQ(s->queryText(), "image:panel.png");
    // 10 x 8 points are 20 x 16 pixels. The corners keep their 4 pixels, which leaves 12 for the
    // middle column and 8 for the middle row.
    s->setPreferredSize(Size(10, 8));
    EXPECT_EQ(s->getContentSize(), Size(10, 8));
    s->setAnchorPoint(Point(0, 0));

    Canvas c = spritetest::drawTree(s, 20, 16);
    // Columns in pixels: [0,4) [4,16) [16,20); rows from the top: [0,4) [4,12) [12,16).
    auto colOf = [](int x) { return x < 4 ? 0 : x < 16 ? 1 : 2; };
    auto rowOf = [](int y) { return y < 4 ? 0 : y < 12 ? 1 : 2; };
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 20; ++x) ASSERT_EQ(blockAt(c, x, y), rowOf(y) * 3 + colOf(x)) << x << "," << y;
}

TEST_F(Scale9Test, BelowTheCornersTheCornersShrink) {
    Scale9Sprite* s = Scale9Sprite::create("panel.png");
    s->setAnchorPoint(Point(0, 0));
    // 2 x 2 points are 4 x 4 pixels, too few for two 4-pixel corners side by side. The outermost
    // pixels must still show the four corner blocks.
    s->setContentSize(Size(2, 2));
    Canvas c = spritetest::drawTree(s, 4, 4);
    EXPECT_EQ(blockAt(c, 0, 0), 0);
    EXPECT_EQ(blockAt(c, 3, 0), 2);
    EXPECT_EQ(blockAt(c, 0, 3), 6);
    EXPECT_EQ(blockAt(c, 3, 3), 8);
    // A negative or NaN side becomes 0. NaN equals nothing, itself included, so the comparison
    // below would fail if it were stored.
    s->setContentSize(Size(-3, NAN));
    EXPECT_EQ(s->getContentSize(), Size(0, 0));
}

TEST_F(Scale9Test, CapInsetsChooseTheCentre) {
    // Centre (1, 1, 1, 1): a one-point left and top border, the centre is
    // texels 2..4 (still block column 0), the right border texels 4..12.
    Scale9Sprite* s = Scale9Sprite::create("panel.png", Rect(), Rect(1, 1, 1, 1));
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->getCapInsets(), Rect(1, 1, 1, 1));
    s->setAnchorPoint(Point(0, 0));
    // 20 pixels across: the left border keeps 2 and the right border 8, so the centre fills the 10
    // between, pixels 2 to 11. The right border then shows block column 1 up to pixel 15 and
    // column 2 from 16.
    s->setContentSize(Size(10, 6));
    Canvas c = spritetest::drawTree(s, 20, 12);
    for (int x : {0, 2, 8, 11}) EXPECT_EQ(blockAt(c, x, 0), 0) << x;
    for (int x : {12, 15}) EXPECT_EQ(blockAt(c, x, 0), 1) << x;
    for (int x : {16, 19}) EXPECT_EQ(blockAt(c, x, 0), 2) << x;

    // Insets that do not fit fall back to thirds: the centre is block column 1.
    s->setCapInsets(Rect(5, 5, 4, 4));
    // The insets reach from 5 to 9 on a picture 6 points wide. With thirds the borders are 4
    // pixels each and the centre covers pixels 4 to 15.
    Canvas d = spritetest::drawTree(s, 20, 12);
    EXPECT_EQ(blockAt(d, 3, 0), 0);
    EXPECT_EQ(blockAt(d, 8, 0), 1);
    EXPECT_EQ(blockAt(d, 16, 0), 2);
}

TEST_F(Scale9Test, RotatedFrameDrawsAsTheUprightOne) {
    Image upright = ninePicture();
    Image stored;
    stored.initWithSize(12, 12);
    // Turns the picture clockwise: upright (u, v) is stored at (11 - v, u), so the top row becomes
    // the right column and the top left pixel lands at (11, 0).
    for (int v = 0; v < 12; ++v)
        for (int u = 0; u < 12; ++u) stored.setPixel(11 - v, u, upright.getPixel(u, v));
    Texture2D* tex = Texture2D::createWithImage(stored);
    SpriteFrame* frame = SpriteFrame::createWithTextureInPixels(tex, Rect(0, 0, 12, 12), true, Point(), Size(12, 12));
    Scale9Sprite* rot = Scale9Sprite::createWithSpriteFrame(frame);
    Scale9Sprite* up = Scale9Sprite::create("panel.png");
    for (Scale9Sprite* s : {rot, up}) {
        s->setAnchorPoint(Point(0, 0));
        // The sides differ on purpose: 18 x 14 pixels leave a middle of 10 x 6, so a rotated frame
        // that swapped width and height would not match.
        s->setContentSize(Size(9, 7));
    }
    Canvas a = spritetest::drawTree(rot, 18, 14), b = spritetest::drawTree(up, 18, 14);
    for (int y = 0; y < 14; ++y)
        for (int x = 0; x < 18; ++x) ASSERT_EQ(pixelFromTop(a, x, y), pixelFromTop(b, x, y)) << x << "," << y;
}

TEST_F(Scale9Test, TintAndOpacityAndMissingPictures) {
    Scale9Sprite* s = Scale9Sprite::create("panel.png");
    s->setAnchorPoint(Point(0, 0));
    s->setColor(Color3B(0, 255, 0));
    s->setOpacity(0);
    EXPECT_EQ(pixelFromTop(spritetest::drawTree(s, 12, 12), 0, 0).a, 0);
    s->setOpacity(255);
    // The tint multiplies each channel: block (0, 0) is (40, 40, 90), and green alone keeps its
    // 40. Alpha is not touched by the colour.
    EXPECT_EQ(pixelFromTop(spritetest::drawTree(s, 12, 12), 0, 0), Color4B(0, 40, 0, 255));

    // The manifest gives the size of a picture that has no file, and the placeholder takes it as
    // points. Both ways of creating the sprite must agree on it.
    ImageSizeManifest::shared().setSize("nine_missing.png", Size(30, 20));
    Scale9Sprite* ph = Scale9Sprite::create("nine_missing.png");
    ASSERT_NE(ph, nullptr);
    EXPECT_EQ(ph->getContentSize(), Size(30, 20));
    Scale9Sprite* frame = Scale9Sprite::createWithSpriteFrameName("nine_missing.png");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getContentSize(), Size(30, 20));
    PlaceholderFactory::setEnabled(false);
    EXPECT_EQ(Scale9Sprite::create("nine_missing.png"), nullptr);
    EXPECT_EQ(Scale9Sprite::createWithSpriteFrameName("nine_missing.png"), nullptr);
}

} // namespace
