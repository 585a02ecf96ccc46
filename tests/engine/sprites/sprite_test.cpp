/*
 * Tests what a sprite draws and how animations change its picture. The drawing tests build small
 * textures, draw the sprite at two pixels to a point, and compare pixels for flips, grey, tint,
 * opacity and texture rectangles. The animation tests name each texture after its red value, so
 * the sprite's image name tells which frame is showing while the harness steps time. The last part
 * covers the animation cache and frames loaded from files.
 */
#include <gtest/gtest.h>

#include "SpriteTestSupport.h"
#include "engine/actions/Animate.h"
#include "engine/actions/InstantActions.h"
#include "engine/render/PixelOps.h"
#include "engine/render/PlaceholderFactory.h"
#include "engine/sprites/Animation.h"
#include "engine/sprites/AnimationCache.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/SpriteFrame.h"
#include "support/Harness.h"

using namespace engine;
using spritetest::pixelFromTop;

namespace {

class SpriteDrawTest : public spritetest::SpriteTest {
protected:
    Texture2D* texture(const Image& img, const std::string& name = "") {
        return Texture2D::createWithImage(img, name);
    }
};

TEST_F(SpriteDrawTest, FlipsMirrorThePicture) {
    Image img = spritetest::patternImage(4, 2);
    struct Case {
        bool flipX, flipY;
    } cases[] = {{false, false}, {true, false}, {false, true}, {true, true}};
    // A flip mirrors within the sprite's own box and does not move it: with flipX, column 0 shows
    // source column 3, and with flipY, row 0 shows row 1.
    for (const Case& k : cases) {
        Sprite* s = Sprite::createWithTexture(texture(img));
        s->setAnchorPoint(Point(0, 0));
        s->setFlipX(k.flipX);
        s->setFlipY(k.flipY);
        Canvas c = spritetest::drawTree(s, 4, 2);
        for (int row = 0; row < 2; ++row)
            for (int x = 0; x < 4; ++x)
                EXPECT_EQ(pixelFromTop(c, x, row), img.getPixel(k.flipX ? 3 - x : x, k.flipY ? 1 - row : row))
                    << k.flipX << k.flipY << " at " << x << "," << row;
    }
}

TEST_F(SpriteDrawTest, GreyFlagDrawsLumaAndKeepsAlpha) {
    // Only the top two pixels are set. The bottom row stays clear, to show that grey does not give
    // empty pixels a colour.
    Image img;
    img.initWithSize(2, 2);
    img.setPixel(0, 0, Color4B(200, 100, 50, 255));
    img.setPixel(1, 0, Color4B(0, 0, 255, 255));
    Sprite* s = Sprite::createWithTexture(texture(img));
    s->setAnchorPoint(Point(0, 0));
    s->setGrey(true);
    EXPECT_TRUE(s->isGrey());
    Canvas c = spritetest::drawTree(s, 2, 2);
    // The usual luma weights give 0.299 * 200 + 0.587 * 100 + 0.114 * 50 = 124.2, so 124. For pure
    // blue, 0.114 * 255 gives the 29 below.
    const uint8_t g = pixelops::grey(200, 100, 50);  // 124
    EXPECT_EQ(g, 124);
    EXPECT_EQ(pixelFromTop(c, 0, 0), Color4B(g, g, g, 255));
    EXPECT_EQ(pixelFromTop(c, 1, 0), Color4B(29, 29, 29, 255));
    EXPECT_EQ(pixelFromTop(c, 0, 1), Color4B(0, 0, 0, 0));  // clear stays clear

    // Switching grey off brings the colours back, so the flag acts on the drawing and leaves the
    // texture alone.
    s->setGrey(false);
    EXPECT_EQ(pixelFromTop(spritetest::drawTree(s, 2, 2), 0, 0), Color4B(200, 100, 50, 255));
}

TEST_F(SpriteDrawTest, OpacityAndTintStayWithTheirNode) {
    Texture2D* white = texture(spritetest::solidImage(2, 2, Color4B(255, 255, 255, 255)));
    Node* root = Node::create();
    Sprite* parent = Sprite::createWithTexture(white);
    parent->setAnchorPoint(Point(0, 0));
    parent->setColor(Color3B(255, 0, 0));
    parent->setOpacity(128);
    root->addChild(parent);
    Sprite* child = Sprite::createWithTexture(white);
    child->setAnchorPoint(Point(0, 0));
    // One point is two pixels, and positions add up down the tree: the parent covers columns 0 and
    // 1, the child 2 and 3, the grandchild 4 and 5. None overlap, so each can be read on its own.
    child->setPosition(Point(1, 0));
    parent->addChild(child);
    Sprite* grandchild = Sprite::createWithTexture(white);
    grandchild->setAnchorPoint(Point(0, 0));
    grandchild->setPosition(Point(1, 0));
    child->addChild(grandchild);

    Canvas c = spritetest::drawTree(root, 6, 2);
    // The canvas holds colour already multiplied by alpha, so red at opacity 128 reads as 128, not
    // 255. The white children show that neither tint nor opacity is handed down.
    EXPECT_EQ(pixelFromTop(c, 0, 0), Color4B(128, 0, 0, 128));
    EXPECT_EQ(pixelFromTop(c, 2, 0), Color4B(255, 255, 255, 255));
    EXPECT_EQ(pixelFromTop(c, 4, 1), Color4B(255, 255, 255, 255));

    // A transparent parent still shows its children.
    parent->setOpacity(0);
    // Skipping the whole branch when a node's opacity is 0 would lose the child here.
    Canvas d = spritetest::drawTree(root, 6, 2);
    EXPECT_EQ(pixelFromTop(d, 0, 0), Color4B(0, 0, 0, 0));
    EXPECT_EQ(pixelFromTop(d, 2, 0), Color4B(255, 255, 255, 255));
}

TEST_F(SpriteDrawTest, TexturesRectanglesAndFrames) {
    Texture2D* small = texture(spritetest::patternImage(6, 4), "small");
    Texture2D* big = texture(spritetest::patternImage(10, 10), "big");

    Sprite* s = Sprite::createWithTexture(small);
    EXPECT_EQ(s->getContentSize(), Size(3, 2));
    EXPECT_EQ(s->getAnchorPoint(), Point(0.5f, 0.5f));
    EXPECT_EQ(s->queryText(), "image:small");
    // The new texture is 5 x 5 points, but a sprite that already has a picture goes on showing the
    // same 3 x 2 part. The empty sprite below takes the whole texture instead.
    s->setTexture(big);  // keeps its rectangle
    EXPECT_EQ(s->getTextureRect(), Rect(0, 0, 3, 2));
    EXPECT_EQ(s->getImageName(), "big");

    Sprite* empty = Sprite::create();
    EXPECT_EQ(empty->getContentSize(), Size(0, 0));
    EXPECT_EQ(empty->queryText(), "");
    EXPECT_EQ(empty->displayFrame(), nullptr);
    empty->setTexture(big);  // no picture before: the whole texture
    EXPECT_EQ(empty->getTextureRect(), Rect(0, 0, 5, 5));
    EXPECT_EQ(empty->getContentSize(), Size(5, 5));

    SpriteFrame* a = SpriteFrame::createWithTexture(big, Rect(1, 1, 2, 3));
    // A trimmed frame: one point of picture in a 4 x 4 box. The sprite's content size follows the
    // box, not the visible part.
    SpriteFrame* b = SpriteFrame::createWithTexture(big, Rect(0, 0, 1, 1), false, Point(0.5f, 0), Size(4, 4));
    Sprite* f = Sprite::createWithSpriteFrame(a);
    EXPECT_TRUE(f->isFrameDisplayed(a));
    EXPECT_FALSE(f->isFrameDisplayed(b));
    f->setDisplayFrame(b);
    EXPECT_TRUE(f->isFrameDisplayed(b));
    EXPECT_EQ(f->getContentSize(), Size(4, 4));
    // Compared by picture and not by pointer, so displayFrame is free to return another object
    // that describes the same part.
    EXPECT_TRUE(f->displayFrame()->isSamePicture(b));

    // Setting a rectangle also drops the trimmed frame's box, so the size becomes 2 x 2 and not 4
    // x 4.
    f->setTextureRect(Rect(0, 0, 2, 2));
    EXPECT_EQ(f->getContentSize(), Size(2, 2));
    Sprite* part = Sprite::createWithTexture(big, Rect(2, 1, 1, 1));
    part->setAnchorPoint(Point(0, 0));
    Canvas c = spritetest::drawTree(part, 2, 2);
    // The rectangle starts at (2, 1) in points, counted from the top left of the texture, which is
    // texel (4, 2).
    EXPECT_EQ(pixelFromTop(c, 0, 0), spritetest::patternImage(10, 10).getPixel(4, 2));
}

// --- animation ------------------------------------------------------------------------------

class AnimateSpriteTest : public spritetest::SpriteTest {
protected:
    Texture2D* colour(uint8_t r) {
        // The name is the red value as text, so getImageName gives "20" while the frame made from
        // colour(20) is showing.
        return Texture2D::createWithImage(spritetest::solidImage(2, 2, Color4B(r, 0, 0, 255)), std::to_string(r));
    }
    Animation* threeFrames() {
        std::vector<SpriteFrame*> frames;
        for (uint8_t r : {10, 20, 30}) frames.push_back(SpriteFrame::createWithTexture(colour(r)));
        return Animation::createWithSpriteFrames(frames, 0.1f);
    }
    testsupport::Harness harness;
};

TEST_F(AnimateSpriteTest, PlaysFramesAndRestoresTheOriginal) {
    for (bool restore : {true, false}) {
        Sprite* s = Sprite::createWithTexture(colour(1));
        harness.scene()->addChild(s);
        Animation* anim = threeFrames();
        anim->setRestoreOriginalFrame(restore);
        s->runAction(Animate::create(anim));
        std::vector<std::string> seen;
        // Enough steps to run past the animation's 0.3 seconds. Only changes of name are recorded,
        // so a frame shown for several steps appears once.
        for (int i = 0; i < 24; ++i) {
            harness.stepFrames(1);
            if (seen.empty() || seen.back() != s->getImageName()) seen.push_back(s->getImageName());
        }
        // The original "1" is missing from the start because the first frame is already on after
        // one step. It comes back at the end only when the animation restores it.
        std::vector<std::string> expected{"10", "20", "30"};
        if (restore) expected.push_back("1");
        EXPECT_EQ(seen, expected) << restore;
        EXPECT_EQ(s->numberOfRunningActions(), 0u);
        s->removeFromParent();
    }
}

TEST_F(AnimateSpriteTest, LoopsAndCache) {
    Animation* anim = threeFrames();
    AnimationCache* cache = AnimationCache::getInstance();
    cache->addAnimation(anim, "walk");
    EXPECT_EQ(cache->animationByName("walk"), anim);
    anim->setLoops(2);
    // Two loops of three frames count as six, at 0.1 seconds each. Index 4 wraps to 4 - 3 = 1, and
    // index 6 lies past the end and gives null.
    EXPECT_EQ(anim->getFrameCount(), 6u);
    EXPECT_FLOAT_EQ(anim->getDuration(), 0.6f);
    EXPECT_EQ(anim->getFrameAt(4), anim->getFrames()[1]);
    EXPECT_EQ(anim->getFrameAt(6), nullptr);
    Sprite* s = Sprite::createWithTexture(colour(1));
    harness.scene()->addChild(s);
    s->runAction(Animate::create(anim));
    // 0.45 seconds falls in slot 4, the second frame of the second loop. The next step passes the
    // end at 0.6, and the last frame stays on.
    harness.step(0.45f);
    EXPECT_EQ(s->getImageName(), "20");  // second loop, second frame
    harness.step(0.3f);
    EXPECT_EQ(s->getImageName(), "30");

    // Adding under a name already in use replaces the old animation.
    cache->addAnimation(threeFrames(), "walk");
    EXPECT_NE(cache->animationByName("walk"), anim);
    cache->removeAnimationByName("walk");
    EXPECT_EQ(cache->animationByName("walk"), nullptr);
    cache->addAnimation(nullptr, "x");
    // The null animation was not stored, and "walk" was removed, so the cache is empty.
    EXPECT_EQ(cache->count(), 0u);

    // Frames from image files: a missing one is a placeholder, or nothing.
    Animation* files = Animation::create();
    putPng("f1.png", spritetest::solidImage(2, 2, Color4B(5, 5, 5, 255)));
    EXPECT_TRUE(files->addSpriteFrameWithFileName("f1.png"));
    EXPECT_TRUE(files->addSpriteFrameWithFileName("f2.png"));
    // Catches the log output that the missing f3.png is expected to cause.
    rendertest::LogCapture quiet;
    PlaceholderFactory::setEnabled(false);
    EXPECT_FALSE(files->addSpriteFrameWithFileName("f3.png"));
    // f1.png and the placeholder for f2.png count as frames, while the failed f3.png adds nothing,
    // not even a null entry.
    EXPECT_EQ(files->getFrames().size(), 2u);
    EXPECT_EQ(files->getFrames()[0]->getName(), "f1.png");
}

} // namespace
