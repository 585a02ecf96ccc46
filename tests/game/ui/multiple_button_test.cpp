/*
 * Drives tick boxes with taps and posted messages and checks their state, overlay picture,
 * callbacks and outgoing posts. The boxes sit in the scene of the harness h and share one callback
 * target, so its call count runs over both boxes of a test. A tap toggles a box, is held to a
 * limit when ticking and calls back, while the posted select messages set the state with no
 * callback. The last test follows a disabled box through its grey texture and back to its own
 * picture.
 */
#include <gtest/gtest.h>

#include "WidgetTestSupport.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "ui/MultipleButton.h"

using engine::Color4B;
using engine::Point;
using widgettest::WidgetTest;

namespace {

class MultipleButtonTest : public WidgetTest {
protected:
    // The id given here is what the target records on a callback and what
    // MultipleButtonSelectPlusMsg picks a box by, so it must differ between the boxes of one test.
    MultipleButton* addBox(int id, Point at, const char* image = "box.png", bool frame = true) {
        MultipleButton* b = MultipleButton::create(image, frame);
        b->setID(id);
        b->setTopImgName("tick.png", true);
        b->setPosition(at);
        b->setTouchEvent(target, target->selector());
        h.scene()->addChild(b);
        return b;
    }
    // The boxes take the number in these messages as text, so a count of 8 goes out as the string
    // "8".
    void post(const char* name, const char* text) {
        engine::NotificationCenter::getInstance()->postNotification(name, engine::String::create(text));
    }
};

TEST_F(MultipleButtonTest, TogglesAndRefusesATickAtTheLimit) {
    MultipleButton* a = addBox(1, Point(50, 100));
    MultipleButton* b = addBox(2, Point(150, 100));
    a->setMaxCount(8);
    b->setMaxCount(8);
    EXPECT_EQ(a->getCurrentCount(), -1);

    // The callback reads the new state.
    target->action = [a](engine::Ref*) { EXPECT_TRUE(a->getBtnStatus()); };
    h.tap(Point(50, 100));
    target->action = nullptr;
    EXPECT_EQ(target->ids, std::vector<int>{1});
    ASSERT_NE(a->getTopImg(), nullptr);
    EXPECT_EQ(a->getTopImg()->queryText(), "image:tick.png");

    // One post reaches both boxes. It brings the count up to the limit of 8, so the tap on b below
    // is refused: no tick, no callback and no second sound, only a warning post that carries the
    // limit as text.
    post("Multiple_Button_Msg", "8");
    EXPECT_EQ(b->getCurrentCount(), 8);
    h.tap(Point(150, 100));
    EXPECT_FALSE(b->getBtnStatus());
    EXPECT_EQ(target->calls(), 1);
    ASSERT_NE(lastPost("MultipleButtonWarnMsg"), nullptr);
    EXPECT_EQ(lastPost("MultipleButtonWarnMsg")->text, "8");
    EXPECT_EQ(postCount("BASE_BUTTON_SOUND_EFFECT"), 1);

    // Unticking is never refused.
    h.tap(Point(50, 100));
    EXPECT_FALSE(a->getBtnStatus());
    EXPECT_EQ(a->getTopImg(), nullptr);
    EXPECT_EQ(target->calls(), 2);

    // Always a tap.
    a->setBtnTouchWay(kButtonTouchPress);
    EXPECT_EQ(a->getBtnTouchWay(), kButtonTouchTap);
}

TEST_F(MultipleButtonTest, SelectAllClearAllAndSelectById) {
    MultipleButton* a = addBox(1, Point(50, 100));
    MultipleButton* b = addBox(2, Point(150, 100));
    // A count of 5 against a limit of 1 would refuse a tap, yet the select-all message still ticks
    // both boxes: it does not look at the limit.
    a->setMaxCount(1);
    a->setCurrentCount(5);
    post("MultipleButtonPlusMsg", "1");
    EXPECT_TRUE(a->getBtnStatus());
    EXPECT_TRUE(b->getBtnStatus());
    EXPECT_EQ(target->calls(), 0);
    post("MultipleButtonPlusMsg", "0");
    EXPECT_FALSE(a->getBtnStatus());
    EXPECT_FALSE(b->getBtnStatus());

    post("MultipleButtonSelectPlusMsg", "2");
    EXPECT_FALSE(a->getBtnStatus());
    EXPECT_TRUE(b->getBtnStatus());
    EXPECT_EQ(target->calls(), 0);

    // Without an overlay name a ticked box shows nothing.
    MultipleButton* bare = MultipleButton::create("box.png", true);
    bare->setBtnStatus(true);
    EXPECT_TRUE(bare->getBtnStatus());
    EXPECT_EQ(bare->getTopImg(), nullptr);
}

TEST_F(MultipleButtonTest, ADisabledBoxShowsAGreyCopyAndComesBackWhenEnabled) {
    // 2 x 1 points, 4 x 2 pixels: two colours, one half transparent.
    engine::Image img;
    img.initWithSize(4, 2);
    const Color4B left(200, 100, 50, 255), right(40, 80, 120, 128);
    for (int row = 0; row < 2; ++row)
        for (int x = 0; x < 4; ++x) img.setPixel(x, row, x < 2 ? left : right);
    put("box.png", "");
    ASSERT_TRUE(img.saveToPng(h.tempDir().file("box.png")));

    MultipleButton* box = addBox(1, Point(50, 100), "box.png", false);
    h.stepFrames(1);
    box->setIsTouch(false);
    h.stepFrames(1);
    EXPECT_FALSE(registered(box));
    engine::Texture2D* grey = box->getTexture();
    ASSERT_NE(grey, nullptr);
    // The rect is in points while the image read back below is in pixels, at two pixels to a
    // point: 2 x 1 here, 4 x 2 there.
    EXPECT_EQ(box->getTextureRect(), engine::Rect(0, 0, 2, 1));
    engine::Image seen = grey->toImage();
    ASSERT_EQ(seen.getWidth(), 4);
    ASSERT_EQ(seen.getHeight(), 2);
    // The weights add up to 0.9 and the result is cut to a whole number. Left gives 40 + 40 + 15 =
    // 95 and right gives 8 + 32 + 36 = 76.
    auto greyOf = [](const Color4B& c) {
        return static_cast<int>(0.2 * c.r + 0.4 * c.g + 0.3 * c.b);
    };
    Color4B l = seen.getPixel(0, 0);
    EXPECT_EQ(l.r, greyOf(left));
    EXPECT_EQ(l.g, l.r);
    EXPECT_EQ(l.b, l.r);
    EXPECT_EQ(l.a, 255);
    Color4B r = seen.getPixel(3, 1);
    // The half transparent pixel may be off by 2, so 74 to 78 passes, while the opaque one above
    // must match exactly. Alpha itself has to come through unchanged in both.
    EXPECT_NEAR(r.r, greyOf(right), 2);
    EXPECT_EQ(r.g, r.r);
    EXPECT_EQ(r.b, r.r);
    EXPECT_EQ(r.a, 128);

    // Enabled again: its own picture and its touches back.
    box->setIsTouch(true);
    h.stepFrames(1);
    EXPECT_TRUE(registered(box));
    EXPECT_EQ(box->getImageName(), "box.png");
    EXPECT_EQ(box->getTexture()->toImage().getPixel(0, 0).r, 200);
    h.tap(Point(50, 100));
    EXPECT_EQ(target->calls(), 1);
}

} // namespace
