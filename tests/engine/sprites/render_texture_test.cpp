/*
 * Draws sprites into render textures and compares the canvas, the texture of the built-in sprite
 * and the saved files with the expected pixels. Sizes are given in points at 2 pixels each.
 * Drawing goes between begin() and end(), and the sprite shows the result only after end().
 */
#include <gtest/gtest.h>

#include <cstring>

#include "SpriteTestSupport.h"
#include "engine/sprites/RenderTexture.h"
#include "engine/sprites/Sprite.h"

using namespace engine;
using spritetest::pixelFromTop;

namespace {

// 10 x 6 pixels with every alpha from clear to opaque.
Image translucentPicture() {
    Image img;
    img.initWithSize(10, 6);
    // Alpha is capped before the cast: at x = 9, row = 5 the sum is 302, which would wrap to 46
    // instead of giving an opaque pixel.
    for (int row = 0; row < 6; ++row)
        for (int x = 0; x < 10; ++x)
            img.setPixel(x, row, Color4B(static_cast<uint8_t>(25 * x), static_cast<uint8_t>(40 * row), 180,
                                         static_cast<uint8_t>(std::min(255, 28 * x + 10 * row))));
    return img;
}

class RenderTextureTest : public spritetest::SpriteTest {};

TEST_F(RenderTextureTest, ReadsBackWhatWasDrawnPixelForPixel) {
    Image picture = translucentPicture();
    Texture2D* tex = Texture2D::createWithImage(picture);
    Sprite* s = Sprite::createWithTexture(tex);
    s->setAnchorPoint(Point(0, 0));
    s->setPosition(Point(0, 0));

    // 5 x 3 points are 10 x 6 pixels, the picture's own size. With the sprite anchored at the
    // origin each pixel lands on its match, so no resampling can alter the bytes.
    RenderTexture* rt = RenderTexture::create(5, 3);
    ASSERT_NE(rt, nullptr);
    EXPECT_EQ(rt->getPixelsWide(), 10);
    EXPECT_EQ(rt->getPixelsHigh(), 6);
    rt->begin();
    rt->drawNode(s);
    rt->end();
    // Premultiplied, the bytes are the texture's exactly.
    ASSERT_EQ(rt->getCanvas().getDataLength(), 10u * 6 * 4);
    EXPECT_EQ(std::memcmp(rt->getCanvas().getData(), tex->getData(), 10 * 6 * 4), 0);
    // Straight: opaque pixels and every alpha come back as they were.
    Image back = rt->newImage();
    for (int row = 0; row < 6; ++row)
        for (int x = 0; x < 10; ++x) {
            // Colour is compared for opaque pixels only, since premultiplying to 8 bits loses
            // detail at low alpha: red 25 at alpha 28 is stored as about 3 and comes back near 27.
            Color4B a = back.getPixel(x, row), e = picture.getPixel(x, row);
            EXPECT_EQ(a.a, e.a);
            if (e.a == 255) {
                EXPECT_EQ(a, e);
            }
        }
    // The sprite shows the same picture.
    EXPECT_EQ(rt->getSprite()->getContentSize(), Size(5, 3));
    EXPECT_EQ(std::memcmp(rt->getSprite()->getTexture()->getData(), tex->getData(), 10 * 6 * 4), 0);
}

TEST_F(RenderTextureTest, ClearsBlendsAndShowsItsSpriteCentred) {
    RenderTexture* rt = RenderTexture::create(2, 2);
    rt->beginWithClear(Color4B(0, 0, 255, 255));
    // The dot is 2 x 2 pixels, or one point, so at (1, 1) it fills the top right quarter of the 4
    // x 4 canvas.
    Sprite* dot = Sprite::createWithTexture(Texture2D::createWithImage(spritetest::solidImage(2, 2, Color4B(255, 0, 0, 128))));
    dot->setAnchorPoint(Point(0, 0));
    dot->setPosition(Point(1, 1));
    rt->drawNode(dot);
    // Not shown before end().
    EXPECT_EQ(rt->getSprite()->getTexture()->getPixel(0, 0), Color4B(0, 0, 0, 0));
    rt->end();
    EXPECT_EQ(pixelFromTop(rt->getCanvas(), 0, 3), Color4B(0, 0, 255, 255));
    // Red at alpha 128 over opaque blue leaves 128 of red and 255 - 128 = 127 of blue.
    EXPECT_EQ(pixelFromTop(rt->getCanvas(), 3, 0), Color4B(128, 0, 127, 255));

    // In a tree the picture is centred on the render texture's position.
    Node* root = Node::create();
    rt->setPosition(Point(3, 2));
    root->addChild(rt);
    // Centred on (3, 2), the picture spans points (2, 1) to (4, 3), which are columns 4 to 7 and
    // rows 2 to 5.
    Canvas c = spritetest::drawTree(root, 12, 8);
    EXPECT_EQ(c.getPixel(4, 2), Color4B(0, 0, 255, 255));    // corner of the picture at (2, 1) points
    EXPECT_EQ(c.getPixel(7, 5), Color4B(128, 0, 127, 255));
    EXPECT_EQ(c.getPixel(3, 2).a, 0);
    EXPECT_EQ(c.getPixel(8, 5).a, 0);

    // Outside begin() and end(), clear() reaches the sprite's texture at once.
    rt->clear();
    EXPECT_EQ(rt->getSprite()->getTexture()->getPixel(3, 0).a, 0);
}

TEST_F(RenderTextureTest, WritesPngsAndRefusesBadInput) {
    RenderTexture* rt = RenderTexture::create(3, 2);
    rt->clear(Color4B(10, 20, 30, 255));
    ASSERT_TRUE(rt->saveToFile("copy.png"));
    Image back;
    ASSERT_TRUE(back.initWithImageFile(dir.file("copy.png")));
    EXPECT_EQ(back.getWidth(), 6);
    // 3 x 2 points give 6 x 4 pixels, so (5, 3) is the last pixel of the file.
    EXPECT_EQ(back.getPixel(5, 3), Color4B(10, 20, 30, 255));

    EXPECT_FALSE(rt->saveToFile("../copy.png"));
    EXPECT_TRUE(log.contains("RenderTexture: refused picture path \"../copy.png\""));
    EXPECT_EQ(RenderTexture::create(0, 4), nullptr);
    EXPECT_EQ(RenderTexture::create(5000, 4), nullptr);
    EXPECT_TRUE(log.contains("RenderTexture: refused size 5000x4"));
    // Without an open begin() the call is only logged.
    rt->end();
    EXPECT_TRUE(log.contains("end without begin"));
}

} // namespace
