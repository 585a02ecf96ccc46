#include <gtest/gtest.h>

#include <cmath>

#include "LabelTestSupport.h"
#include "engine/labels/ProgressFromTo.h"
#include "engine/labels/ProgressTimer.h"
#include "engine/labels/ProgressTo.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/SpriteFrame.h"
#include "support/Harness.h"

using namespace engine;
using labeltest::Box;

namespace {

// Opaque; every texel tells its column and row (from the top).
Color4B texel(int x, int row) {
    return Color4B(static_cast<uint8_t>(x * 6), static_cast<uint8_t>(row * 6), 100, 255);
}

Sprite* gradientSprite(int widthPx, int heightPx) {
    Image img;
    img.initWithSize(widthPx, heightPx);
    for (int row = 0; row < heightPx; ++row)
        for (int x = 0; x < widthPx; ++x) img.setPixel(x, row, texel(x, row));
    Texture2D* tex = Texture2D::createWithImage(img, "gradient");
    EXPECT_NE(tex, nullptr);
    return Sprite::createWithTexture(tex);
}

ProgressTimer* timerOver(int widthPx, int heightPx) {
    ProgressTimer* t = ProgressTimer::create(gradientSprite(widthPx, heightPx));
    EXPECT_NE(t, nullptr);
    t->setAnchorPoint(Point(0, 0));
    return t;
}

class ProgressTimerTest : public labeltest::DrawingTest {};

struct Case {
    ProgressTimerType type;
    Point midpoint;
    Point rate;
    bool reverse;
    float percentage;
    Box lit;
};

void expectLit(ProgressTimer* timer, const Case& c, int wPt, int hPt) {
    timer->setType(c.type);
    timer->setMidpoint(c.midpoint);
    timer->setBarChangeRate(c.rate);
    timer->setReverseDirection(c.reverse);
    timer->setPercentage(c.percentage);
    labeltest::Target t(wPt, hPt);
    t.draw(timer);
    EXPECT_EQ(labeltest::litBox(t.canvas), c.lit)
        << (c.type == ProgressTimerType::Bar ? "bar" : "radial") << " mid (" << c.midpoint.x << ","
        << c.midpoint.y << ") rate (" << c.rate.x << "," << c.rate.y << ")" << (c.reverse ? " reverse " : " ")
        << c.percentage << "%";
}

} // namespace

TEST_F(ProgressTimerTest, BarsShowTheSubRectangleTheMidpointAndRateSelect) {
    const auto bar = ProgressTimerType::Bar;
    // A 20 x 10 point sprite: 40 x 20 pixels.
    const Case cases[] = {
        {bar, {0, 0.5f}, {1, 0}, false, 0, {}},
        {bar, {0, 0.5f}, {1, 0}, false, 50, {0, 0, 20, 20}},     // grows from the left
        {bar, {0, 0.5f}, {1, 0}, false, 100, {0, 0, 40, 20}},
        {bar, {1, 0}, {1, 0}, false, 50, {20, 0, 40, 20}},        // from the right edge
        {bar, {0.5f, 0.5f}, {1, 1}, false, 50, {10, 5, 30, 15}},  // from the centre, both axes
        {bar, {0, 0.5f}, {1, 0}, true, 25, {30, 0, 40, 20}},      // reverse: from the other side
        {bar, {0, 0}, {0, 1}, false, 25, {0, 0, 40, 5}},          // upwards only
        {bar, {0, 0}, {0, 0}, false, 0, {0, 0, 40, 20}},          // no rate: always whole
    };
    ProgressTimer* timer = timerOver(40, 20);
    EXPECT_EQ(timer->getContentSize(), Size(20, 10));
    for (const Case& c : cases) expectLit(timer, c, 20, 10);

    // The picture is cut, not squeezed: pixels show their own texels.
    timer->setType(bar);
    timer->setMidpoint(Point(0, 0.5f));
    timer->setBarChangeRate(Point(1, 0));
    timer->setReverseDirection(false);
    timer->setPercentage(50);
    labeltest::Target t(20, 10);
    t.draw(timer);
    EXPECT_TRUE(labeltest::pixelIs(t.canvas, 5, 10, texel(5, 9)));
    EXPECT_TRUE(labeltest::pixelIs(t.canvas, 19, 0, texel(19, 19)));

    // A flipped sprite shows its mirrored picture, cut the same way.
    timer->getSprite()->setFlipX(true);
    labeltest::Target flipped(20, 10);
    flipped.draw(timer);
    EXPECT_EQ(labeltest::litBox(flipped.canvas), (Box{0, 0, 20, 20}));
    EXPECT_TRUE(labeltest::pixelIs(flipped.canvas, 0, 10, texel(39, 9)));

    // The timer's own transform and the sprite's look apply.
    timer->getSprite()->setFlipX(false);
    timer->setPosition(5, 2);
    timer->setOpacity(51);
    EXPECT_EQ(timer->getSprite()->getOpacity(), 51);
    labeltest::Target moved(30, 15);
    moved.draw(timer);
    EXPECT_EQ(labeltest::litBox(moved.canvas), (Box{10, 4, 30, 24}));
    EXPECT_EQ(moved.canvas.getPixel(12, 10).a, 51);
}

TEST_F(ProgressTimerTest, RadialSweepsClockwiseFromStraightUp) {
    const auto radial = ProgressTimerType::Radial;
    const Point centre(0.5f, 0.5f);
    // A 20 x 20 point sprite: 40 x 40 pixels.
    const Case cases[] = {
        {radial, centre, {1, 1}, false, 0, {}},
        {radial, centre, {1, 1}, false, 25, {20, 20, 40, 40}},   // the top-right quarter
        {radial, centre, {1, 1}, false, 50, {20, 0, 40, 40}},    // the right half
        {radial, centre, {1, 1}, true, 25, {0, 20, 20, 40}},     // counter-clockwise: top-left
        {radial, centre, {1, 1}, false, 100, {0, 0, 40, 40}},
        {radial, {0, 0}, {1, 1}, false, 25, {0, 0, 40, 40}},     // from a corner a quarter covers it all
    };
    ProgressTimer* timer = timerOver(40, 40);
    EXPECT_EQ(timer->getType(), radial);  // the default
    for (const Case& c : cases) expectLit(timer, c, 20, 20);

    struct Probe {
        Point midpoint;
        float percentage;
        int x, y;
        bool lit;
    };
    const Probe probes[] = {
        {centre, 75, 10, 30, false},  // three quarters leave the top-left quarter
        {centre, 75, 10, 10, true},
        {centre, 75, 30, 10, true},
        {centre, 12.5f, 22, 37, true},   // an eighth: just right of straight up
        {centre, 12.5f, 37, 22, false},  // but not near three o'clock
        {{0, 0}, 12.5f, 5, 30, true},    // from the corner: the upper-left triangle
        {{0, 0}, 12.5f, 30, 5, false},
    };
    timer->setReverseDirection(false);
    for (const Probe& p : probes) {
        timer->setMidpoint(p.midpoint);
        timer->setPercentage(p.percentage);
        labeltest::Target t(20, 20);
        t.draw(timer);
        Color4B px = t.canvas.getPixel(p.x, p.y);
        EXPECT_EQ(px.a != 0, p.lit) << p.percentage << "% at (" << p.x << "," << p.y << ")";
        // A lit pixel shows its own texel.
        if (p.lit) {
            EXPECT_TRUE(labeltest::pixelIs(t.canvas, p.x, p.y, texel(p.x, 39 - p.y)));
        }
    }
}

TEST_F(ProgressTimerTest, TrimmedAndRotatedFramesShowWhereTheSpriteShowsThem) {
    // A frame stored turned in its sheet, trimmed: its 10 x 5 point picture
    // sits in a 20 x 9 box, moved 3 points right of the centre, so it covers
    // x 8..18 and y 2..7.
    Image img;
    img.initWithSize(30, 30);
    for (int row = 0; row < 30; ++row)
        for (int x = 0; x < 30; ++x) img.setPixel(x, row, texel(x, row));
    Texture2D* tex = Texture2D::createWithImage(img, "sheet");
    SpriteFrame* frame = SpriteFrame::createWithTexture(tex, Rect(2, 3, 10, 5), true, Point(3, 0), Size(20, 9));
    Sprite* plain = Sprite::createWithSpriteFrame(frame);
    plain->setAnchorPoint(Point(0, 0));
    labeltest::Target want(20, 9);
    want.draw(plain);
    ASSERT_EQ(labeltest::litBox(want.canvas), (Box{16, 4, 36, 14}));

    ProgressTimer* timer = ProgressTimer::create(Sprite::createWithSpriteFrame(frame));
    timer->setAnchorPoint(Point(0, 0));
    timer->setType(ProgressTimerType::Bar);
    timer->setMidpoint(Point(0, 0));
    timer->setBarChangeRate(Point(1, 0));
    for (float pct : {100.0f, 75.0f}) {
        timer->setPercentage(pct);
        labeltest::Target got(20, 9);
        got.draw(timer);
        // 75 % of the box ends at x 15: the picture shows from 8 to 15 only,
        // never smeared over the clear part of the box.
        Box lit = pct == 100 ? Box{16, 4, 36, 14} : Box{16, 4, 30, 14};
        EXPECT_EQ(labeltest::litBox(got.canvas), lit) << pct;
        for (int y = lit.y0; y < lit.y1; ++y)
            for (int x = lit.x0; x < lit.x1; ++x)
                ASSERT_TRUE(labeltest::pixelIs(got.canvas, x, y, want.canvas.getPixel(x, y))) << pct;
    }
}

TEST_F(ProgressTimerTest, ValuesAreKeptInRange) {
    EXPECT_EQ(ProgressTimer::create(nullptr), nullptr);
    ProgressTimer* timer = timerOver(4, 4);
    EXPECT_EQ(timer->getPercentage(), 0);
    timer->setPercentage(150);
    EXPECT_EQ(timer->getPercentage(), 100);
    timer->setPercentage(-5);
    EXPECT_EQ(timer->getPercentage(), 0);
    timer->setPercentage(NAN);
    EXPECT_EQ(timer->getPercentage(), 0);
    timer->setMidpoint(Point(-1, 2));
    EXPECT_EQ(timer->getMidpoint(), Point(0, 1));
    timer->setBarChangeRate(Point(3, NAN));
    EXPECT_EQ(timer->getBarChangeRate(), Point(1, 0));
    EXPECT_EQ(timer->typeName(), "ProgressTimer");
    EXPECT_EQ(ProgressTimer::create(Sprite::create())->visiblePolygon().size(), 0u);  // no picture
}

TEST_F(ProgressTimerTest, ProgressActionsMoveThePercentageOnTheClock) {
    testsupport::Harness h;
    ProgressTimer* timer = timerOver(4, 4);
    h.scene()->addChild(timer);
    timer->runAction(ProgressFromTo::create(0.5f, 10, 100));
    h.step(0.25f);
    EXPECT_NEAR(timer->getPercentage(), 55, 1e-3);
    h.step(0.25f);
    EXPECT_FLOAT_EQ(timer->getPercentage(), 100);

    timer->runAction(ProgressTo::create(1, 40));
    h.step(0.5f);
    EXPECT_NEAR(timer->getPercentage(), 70, 1e-3);
    h.step(0.5f);
    EXPECT_FLOAT_EQ(timer->getPercentage(), 40);

    ProgressFromTo* back = ProgressFromTo::create(1, 10, 90)->reverse();
    timer->runAction(back);
    h.step(1);
    EXPECT_FLOAT_EQ(timer->getPercentage(), 10);
    EXPECT_EQ(ProgressTo::create(1, 5)->reverse(), nullptr);

    // On another kind of node they do nothing.
    Node* plain = Node::create();
    h.scene()->addChild(plain);
    plain->runAction(ProgressTo::create(0.1f, 50));
    plain->runAction(ProgressFromTo::create(0.1f, 0, 50)->clone());
    h.step(0.2f);
    EXPECT_EQ(plain->numberOfRunningActions(), 0u);
}
