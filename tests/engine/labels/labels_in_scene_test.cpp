/*
 * Draws a clipped text label and an animated progress bar through the scene renderer and checks
 * single pixels of the finished frame. The fixture resets the shared SceneRenderer around each
 * test, and the test installs it once the harness exists. Each harness step then moves the running
 * action on and leaves a frame to read. Positions are set in points but probed in pixels, two to a
 * point.
 */
#include <gtest/gtest.h>

#include "LabelTestSupport.h"
#include "engine/drawing/ClippingNode.h"
#include "engine/labels/LabelTTF.h"
#include "engine/labels/ProgressFromTo.h"
#include "engine/labels/ProgressTimer.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/renderer/SceneRenderer.h"
#include "engine/sprites/Sprite.h"
#include "support/Harness.h"

using namespace engine;

namespace {

class LabelsInSceneTest : public labeltest::DrawingTest {
protected:
    void SetUp() override { SceneRenderer::getInstance()->reset(); }
    void TearDown() override {
        SceneRenderer::getInstance()->reset();
        labeltest::DrawingTest::TearDown();
    }
};

// The size is in pixels, so 200 x 20 makes a sprite of 100 x 10 points.
Sprite* solidSprite(int wPx, int hPx, Color4B c) {
    Image img;
    img.initWithSize(wPx, hPx);
    for (int y = 0; y < hPx; ++y)
        for (int x = 0; x < wPx; ++x) img.setPixel(x, y, c);
    return Sprite::createWithTexture(Texture2D::createWithImage(img, "solid"));
}

} // namespace

TEST_F(LabelsInSceneTest, TheFrameShowsClippedTextAndAGrowingBar) {
    testsupport::Harness h;
    SceneRenderer::install();

    // Six CJK glyphs of 10 points in a 50 point wide clip: the sixth is cut.
    ClippingNode* clip = ClippingNode::create(Rect(0, 0, 50, 20));
    clip->setPosition(10, 100);
    LabelTTF* label = LabelTTF::create("中中中中中中", "Thonburi", 10);
    label->setAnchorPoint(Point(0, 0));
    label->setColor(Color3B(255, 255, 0));
    clip->addChild(label);
    h.scene()->addChild(clip);

    // A 100 x 10 point bar unrolling from the left, 10 % to 100 % in 0.5 s.
    ProgressTimer* bar = ProgressTimer::create(solidSprite(200, 20, Color4B(0, 255, 0, 255)));
    bar->setType(ProgressTimerType::Bar);
    bar->setMidpoint(Point(0, 0.5f));
    bar->setBarChangeRate(Point(1, 0));
    bar->setAnchorPoint(Point(0, 0));
    bar->setPosition(10, 50);
    h.scene()->addChild(bar);
    bar->runAction(ProgressFromTo::create(0.5f, 10, 100));

    h.step(0.25f);  // 55 %
    const Canvas& f = SceneRenderer::getInstance()->getFrame();
    const Color4B yellow(255, 255, 0, 255), green(0, 255, 0, 255), black(0, 0, 0, 255);
    // The fifth glyph (40..50 points) shows, the sixth (50..60) is cut.
    EXPECT_TRUE(labeltest::pixelIs(f, 2 * (10 + 45), 2 * 105, yellow));
    EXPECT_TRUE(labeltest::pixelIs(f, 2 * (10 + 55), 2 * 105, black));
    // The bar starts at pixel 20 and 55 % of its 200 pixels is 110, so column 129 is the last
    // green one and 130 is already black.
    EXPECT_TRUE(labeltest::pixelIs(f, 2 * 10 + 2 * 55 - 1, 100, green));
    EXPECT_TRUE(labeltest::pixelIs(f, 2 * 10 + 2 * 55, 100, black));

    // With the clip off, the sixth glyph must appear where black was read before, while the bar
    // reaches its last column, 20 + 199.
    clip->setClippingEnabled(false);
    h.step(0.25f);
    EXPECT_TRUE(labeltest::pixelIs(SceneRenderer::getInstance()->getFrame(), 2 * 10 + 199, 100, green));
    EXPECT_TRUE(labeltest::pixelIs(SceneRenderer::getInstance()->getFrame(), 2 * (10 + 55), 2 * 105, yellow));
}
