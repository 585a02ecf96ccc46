/*
 * Checks the scene renderer by looking at the pixels it makes. One test steps a harness with the
 * renderer not yet installed, installed and uninstalled again, and reads frames, counters and
 * saved files to see when drawing happens. Another saves a frame with no step before it. The last
 * builds a fixed scene from small generated pictures, with turned, mirrored, tinted, grey, faded
 * and stretched sprites, and compares it with a stored image. The picture helpers and the scene
 * builder serve that last test, so changing their numbers changes what the golden image must show.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "../sprites/SpriteTestSupport.h"
#include "engine/nodes/LayerColor.h"
#include "engine/renderer/SceneRenderer.h"
#include "engine/sprites/Scale9Sprite.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/SpriteFrame.h"
#include "support/GoldenImage.h"
#include "support/Harness.h"

using namespace engine;

namespace {

using SceneRendererTest = spritetest::SpriteTest;

TEST_F(SceneRendererTest, DrawsTheRunningSceneOnlyWhenInstalled) {
    testsupport::Harness harness;
    LayerColor* layer = LayerColor::create(Color4B(255, 0, 0, 255), 100, 50);
    layer->setPosition(Point(10, 20));
    harness.scene()->addChild(layer);
    // Getting the instance does not install it: the counter must stay 0 and the pixel pointer null
    // until install() is called below.
    SceneRenderer* r = SceneRenderer::getInstance();

    harness.stepFrames(2);
    EXPECT_EQ(r->framesRendered(), 0u);
    EXPECT_EQ(r->lastFramePixels().rgba, nullptr);

    SceneRenderer::install();
    harness.stepFrames(1);
    ASSERT_TRUE(r->hasFrame());
    EXPECT_EQ(SceneRenderer::frameSizeInPixels(), Size(640, 960));
    SceneRenderer::Pixels px = r->lastFramePixels();
    ASSERT_NE(px.rgba, nullptr);
    EXPECT_EQ(px.width, 640);
    EXPECT_EQ(px.height, 960);
    // At 2 pixels per point the layer at (10, 20) with size 100 x 50 covers columns 20 to 219 and
    // rows 40 to 139, so columns 19 and 220 are the first ones outside it.
    const Canvas& f = r->getFrame();
    EXPECT_EQ(f.getPixel(20, 40), Color4B(255, 0, 0, 255));    // the layer's corner, bottom-left origin
    EXPECT_EQ(f.getPixel(219, 139), Color4B(255, 0, 0, 255));
    EXPECT_EQ(f.getPixel(220, 139), Color4B(0, 0, 0, 255));
    EXPECT_EQ(f.getPixel(19, 40), Color4B(0, 0, 0, 255));
    // Rows of the pixel data run from the top.
    const uint8_t* row = px.rgba + static_cast<std::size_t>(960 - 1 - 40) * 640 * 4 + 20 * 4;
    // Row 40 from the bottom is row 919 from the top, at 4 bytes a pixel in RGBA order.
    EXPECT_EQ(Color4B(row[0], row[1], row[2], row[3]), Color4B(255, 0, 0, 255));

    std::vector<uint8_t> copy;
    int w = 0, h = 0;
    ASSERT_TRUE(r->copyLastFrame(copy, w, h));
    EXPECT_EQ(copy.size(), 640u * 960 * 4);

    // The frame follows the tree.
    layer->setVisible(false);
    harness.stepFrames(1);
    EXPECT_EQ(r->getFrame().getPixel(20, 40), Color4B(0, 0, 0, 255));
    // One frame for the step after install() and one for this step; reading or copying the pixels
    // adds none.
    EXPECT_EQ(r->framesRendered(), 2u);

    ASSERT_TRUE(r->saveFrame("frame.png"));
    Image png;
    // A relative name is saved under the harness's temp folder; a name that climbs out of it is
    // refused below.
    ASSERT_TRUE(png.initWithImageFile(harness.tempDir().file("frame.png")));
    EXPECT_EQ(png.getWidth(), 640);
    EXPECT_FALSE(r->saveFrame("../frame.png"));

    SceneRenderer::uninstall();
    harness.stepFrames(1);
    // Still 2: the step after uninstall() drew nothing, and saveFrame() above wrote the frame it
    // already had.
    EXPECT_EQ(r->framesRendered(), 2u);
}

TEST_F(SceneRendererTest, SaveFrameDrawsOnceWhenNothingWasDrawn) {
    testsupport::Harness harness;
    harness.scene()->addChild(LayerColor::create(Color4B(0, 255, 0, 255)));
    // Neither install() nor a step comes first, so saveFrame() has to draw the scene itself to
    // have something to write.
    ASSERT_TRUE(SceneRenderer::getInstance()->saveFrame(dir.file("now.png")));
    Image png;
    ASSERT_TRUE(png.initWithImageFile(dir.file("now.png")));
    EXPECT_EQ(png.getPixel(0, 0), Color4B(0, 255, 0, 255));
}

// --- golden scene ---------------------------------------------------------------------------

Image badge(int size) {
    Image img;
    img.initWithSize(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Distances are taken from the pixel's centre, which keeps the disc symmetric; r is 0
            // in the middle and 1 where the circle meets the picture's sides.
            double dx = (x + 0.5) / size - 0.5, dy = (y + 0.5) / size - 0.5;
            double r = std::sqrt(dx * dx + dy * dy) * 2;
            if (r > 1) continue;
            // Green falls from near 255 at the centre to about 51 at r = 0.8, then jumps to 255
            // for a rim that marks the edge.
            uint8_t edge = r > 0.8 ? 255 : static_cast<uint8_t>(std::clamp(255 * (1 - r), 0.0, 255.0));
            // For size 24 red runs from 230 down to 138 and blue from 60 up to 175, so a turn or
            // flip changes the picture. Blue would wrap past 255 from x = 40 on.
            img.setPixel(x, y, Color4B(static_cast<uint8_t>(230 - y * 4), edge, static_cast<uint8_t>(60 + x * 5), 255));
        }
    return img;
}

// Points right: a shaft with a head, the top half lighter so a flip shows.
Image arrow(int w, int h) {
    Image img;
    img.initWithSize(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            bool shaft = x < w / 2 && y >= h / 3 && y < h - h / 3;
            // For 40 x 20, half grows from 0 at x = 20 to 9 at x = 39, so the head spans the full
            // height at its base and rows 9 to 11 at its tip. The shaft covers rows 6 to 13.
            int half = (x - w / 2) * h / w;  // head narrows to the right
            bool head = x >= w / 2 && std::abs(y - h / 2) <= h / 2 - half;
            if (shaft || head)
                img.setPixel(x, y, y < h / 2 ? Color4B(250, 220, 90, 255) : Color4B(200, 90, 40, 255));
        }
    return img;
}

Image panel(int size, int border) {
    Image img;
    img.initWithSize(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // A pixel in both middle ranges is the translucent centre, in just one an edge, in
            // neither a corner. With size 24 and border 6 the middle range is 6 to 17.
            bool inX = x >= border && x < size - border, inY = y >= border && y < size - border;
            Color4B c = inX && inY ? Color4B(90, 140, 200, 200)
                        : inX || inY ? Color4B(30, 60, 120, 255)
                                     : Color4B(220, 200, 60, 255);
            img.setPixel(x, y, c);
        }
    return img;
}

void buildGoldenScene(Scene* scene) {
    scene->addChild(LayerColor::create(Color4B(40, 44, 60, 255)));
    LayerColor* shade = LayerColor::create(Color4B(255, 255, 255, 90), 70, 40);
    shade->setPosition(Point(5, 5));
    scene->addChild(shade);

    Texture2D* badgeTex = Texture2D::createWithImage(badge(24), "badge");
    Sprite* plain = Sprite::createWithTexture(badgeTex);
    plain->setPosition(Point(20, 95));
    scene->addChild(plain);

    Texture2D* arrowTex = Texture2D::createWithImage(arrow(40, 20), "arrow");
    Sprite* turned = Sprite::createWithTexture(arrowTex);
    turned->setPosition(Point(60, 85));
    turned->setRotation(30);
    turned->setScale(1.5f);
    scene->addChild(turned);

    // The arrow stored turned clockwise in a sheet, drawn mirrored.
    Image up = arrow(40, 20), stored;
    // The arrow lies on its side as 20 x 40 with a margin of 2 pixels all round. Upright pixel (0,
    // 0) goes to (21, 2) and (39, 0) to (21, 41), so its top edge becomes the right side.
    stored.initWithSize(24, 44);
    for (int v = 0; v < 20; ++v)
        for (int u = 0; u < 40; ++u) stored.setPixel(2 + (19 - v), 2 + u, up.getPixel(u, v));
    // The rectangle gives the unturned size, 40 x 20, although the area in the sheet is 20 x 40;
    // the true flag marks the frame as turned.
    SpriteFrame* rotFrame = SpriteFrame::createWithTextureInPixels(Texture2D::createWithImage(stored, "sheet"),
                                                                   Rect(2, 2, 40, 20), true, Point(), Size(40, 20));
    Sprite* mirrored = Sprite::createWithSpriteFrame(rotFrame);
    mirrored->setPosition(Point(110, 100));
    mirrored->setFlipX(true);
    scene->addChild(mirrored);

    Sprite* tinted = Sprite::createWithTexture(badgeTex);
    tinted->setPosition(Point(130, 70));
    tinted->setColor(Color3B(255, 120, 0));
    scene->addChild(tinted);
    Sprite* grey = Sprite::createWithTexture(badgeTex);
    grey->setPosition(Point(148, 70));
    grey->setGrey(true);
    scene->addChild(grey);

    Sprite* faded = Sprite::createWithTexture(badgeTex);
    faded->setPosition(Point(25, 25));
    faded->setOpacity(80);
    scene->addChild(faded);
    // The parent is 24 pixels or 12 points wide, so x = 30 puts the child clear of it. The child's
    // own opacity is not set, so the golden image records what the parent's 80 does to it.
    Sprite* child = Sprite::createWithTexture(badgeTex);
    child->setPosition(Point(30, 6));  // parent space: to the right of the faded parent
    faded->addChild(child);

    Scale9Sprite* nine = Scale9Sprite::createWithSpriteFrame(
        SpriteFrame::createWithTexture(Texture2D::createWithImage(panel(24, 6), "panel")));
    nine->setPreferredSize(Size(60, 30));
    nine->setPosition(Point(115, 28));
    scene->addChild(nine);
}

TEST_F(SceneRendererTest, GoldenSceneStaysTheSame) {
    testsupport::HarnessOptions opts;
    // 320 x 240 pixels over 160 x 120 points keeps 2 pixels per point; the scene's positions are
    // points within that area.
    opts.frameSize = Size(320, 240);
    opts.designSize = Size(160, 120);
    testsupport::Harness harness(opts);
    buildGoldenScene(harness.scene());
    SceneRenderer::install();
    harness.stepFrames(1);
    const Canvas& frame = SceneRenderer::getInstance()->getFrame();
    ASSERT_EQ(frame.getWidth(), 320);

    testsupport::expectMatchesGolden(frame, "engine/renderer/golden/scene.png", 20);
}

} // namespace
