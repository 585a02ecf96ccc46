/*
 * Checks GameMessBox, a short message over a background that fades in, stays, fades out and
 * removes itself. The fixture puts a counting button under the message, so a tap that gets through
 * shows up in target's calls. Timing is driven by hand: half a second in, the stay time, one
 * second out, with the last check made one frame before and one frame after the end. Touch tests
 * depend on the background's size, which is set before any box is made.
 */
#include <gtest/gtest.h>

#include <string>

#include "WidgetTestSupport.h"
#include "engine/actions/IntervalActions.h"
#include "engine/labels/LabelTTF.h"
#include "engine/render/ImageSizeManifest.h"
#include "engine/sprites/Sprite.h"
#include "ui/ConnectResultDialog.h"
#include "ui/GameMessBox.h"

using engine::Point;
using widgettest::WidgetTest;

namespace {

class GameMessBoxTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        // At 200 x 40 around the centre (160, 240) the background covers x 60 to 260 and y 220 to
        // 260. A tap at (100, 240) hits it and one at (30, 30) misses it and lies on the button.
        engine::ImageSizeManifest::shared().setSize("Login/0050_0006.png", engine::Size(200, 40));
        below = BaseButton::create("below.png", true);
        below->setPosition(30, 30);
        below->setTouchEvent(target, target->selector());
        h.scene()->addChild(below);
        h.stepFrames(1);
    }
    GameMessBox* show(const std::string& text, int size = 10, float stay = GameMessBox::kDefaultStay) {
        GameMessBox* box = GameMessBox::create(text, "Thonburi", size, stay);
        EXPECT_NE(box, nullptr);
        if (box) h.scene()->addChild(box, 99);
        return box;
    }
    bool up(GameMessBox* box) const { return box->getParent() == h.scene(); }

    BaseButton* below = nullptr;
};

TEST_F(GameMessBoxTest, ShowsThirteenPointTextOverItsBackgroundAtTheWindowCentre) {
    GameMessBox* box = show("hi", 30);
    EXPECT_EQ(box->getContentSize(), engine::Size(320, 480));
    EXPECT_EQ(box->convertToWorldSpace(Point(0, 0)), Point(0, 0));
    engine::LabelTTF* label = box->getLabel();
    // The 30 passed in is ignored; the text is set at 13.
    EXPECT_EQ(label->getFontSize(), 13);
    EXPECT_EQ(label->getDimensions().width, 280);
    EXPECT_EQ(label->getHorizontalAlignment(), engine::TextHAlignment::Center);
    EXPECT_EQ(label->getPosition(), Point(160, 240));
    engine::Sprite* bg = box->getBackground();
    EXPECT_EQ(bg->getImageName(), "Login/0050_0006.png");
    EXPECT_EQ(bg->getPosition(), Point(160, 240));
    // One line of 13 plus 20 makes 33, less than the picture's 40, so it is not stretched.
    EXPECT_EQ(bg->getScaleY(), 1.0f);
    EXPECT_EQ(box->getStayTime(), 1.0f);

    // Five lines of 13 points are taller than the background: 65 + 20.
    std::string long100;
    // At 13 wide, 21 characters fit into 280, so 100 of them need five lines.
    for (int i = 0; i < 100; ++i) long100 += "字";
    GameMessBox* tall = show(long100);
    EXPECT_EQ(tall->getLabel()->getContentSize().height, 65);
    EXPECT_FLOAT_EQ(tall->getBackground()->boundingBox().size.height, 85);

    // Around a ready label.
    engine::LabelTTF* ready = engine::LabelTTF::create("ready", "Thonburi", 20);
    GameMessBox* wrapped = GameMessBox::create(ready);
    ASSERT_NE(wrapped, nullptr);
    EXPECT_EQ(wrapped->getLabel(), ready);
    // The box uses the caller's label itself and changes its size from 20 to 13.
    EXPECT_EQ(ready->getFontSize(), 13);
}

TEST_F(GameMessBoxTest, FadesInStaysFadesOutAndGoes) {
    GameMessBox* box = show("hi", 10, 2.0f);
    // Keeps the box alive after it has removed itself, so its parent can still be read.
    box->retain();
    engine::Node* parts[] = {box->getBackground(), box->getLabel()};
    for (engine::Node* p : parts) EXPECT_EQ(p->getOpacity(), 0);
    // Half of the fade in has passed, so the opacity is about half of 255.
    h.step(0.25f);
    for (engine::Node* p : parts) EXPECT_NEAR(p->getOpacity(), 127, 2);
    h.step(0.25f);
    for (engine::Node* p : parts) EXPECT_EQ(p->getOpacity(), 255);
    // 2.5 s in all: the stay has just ended and the fade out has not taken anything yet.
    h.step(2.0f);
    for (engine::Node* p : parts) EXPECT_EQ(p->getOpacity(), 255);
    h.step(0.5f);
    for (engine::Node* p : parts) EXPECT_NEAR(p->getOpacity(), 127, 2);
    // One frame short of 3.5 s, which is 0.5 in, 2 staying and 1 out. The next frame removes the
    // box.
    h.step(0.5f - 1.0f / 60);
    EXPECT_TRUE(up(box));
    h.stepFrames(1);
    EXPECT_FALSE(up(box));
    box->release();
}

TEST_F(GameMessBoxTest, ARestartedToastComesBackToTheCentreAndStaysItsTimeAgain) {
    GameMessBox* box = show("again", 10, 1.0f);
    box->retain();
    // Moves the box a full window height up within 0.5 s, so restart has a position to put back.
    box->runAction(engine::MoveBy::create(0.5f, Point(0, 480)));
    // 0.5 in and 1.0 staying leave 0.5 of the 1.0 s fade out, hence the half opacity.
    h.step(2.0f);  // moved away, half faded out
    EXPECT_NEAR(box->getLabel()->getOpacity(), 127, 2);
    box->restart();
    EXPECT_EQ(box->getPosition(), Point(160, 240));
    // The restarted box fades in from the beginning, which takes half a second again.
    h.step(0.5f);
    EXPECT_EQ(box->getLabel()->getOpacity(), 255);
    EXPECT_EQ(box->getBackground()->getOpacity(), 255);
    EXPECT_EQ(box->getPosition(), Point(160, 240)) << "the move up is over";
    // Gone stay + 1.5 s after the restart, not after its first start.
    h.step(2.0f - 1.0f / 60);
    EXPECT_TRUE(up(box));
    h.stepFrames(1);
    EXPECT_FALSE(up(box));
    box->release();
}

TEST_F(GameMessBoxTest, TapOnTheBackgroundRemovesItAndEveryTouchIsSwallowed) {
    GameMessBox* older = show("one");
    GameMessBox* newer = show("two");
    // Both boxes listen at the same priority, and the one added later is asked first.
    EXPECT_EQ(priorityOf(newer), -128);
    EXPECT_TRUE(touches()->registrationOf(newer)->swallowsTouches);

    // Elsewhere: swallowed, the button below stays untouched, toasts stay.
    h.tap(Point(30, 30));
    EXPECT_EQ(target->calls(), 0);
    EXPECT_TRUE(up(older));
    EXPECT_TRUE(up(newer));

    // On the background: only the toast that is asked first goes.
    h.tap(Point(100, 240));
    EXPECT_FALSE(up(newer));
    EXPECT_TRUE(up(older));
    h.tap(Point(100, 240));
    EXPECT_FALSE(up(older));
    h.tap(Point(30, 30));
    // With both boxes gone the same tap reaches the button, so the zero calls before came from
    // swallowing.
    EXPECT_EQ(target->calls(), 1);
}

TEST_F(GameMessBoxTest, DialogsServedBeforeAToastStillTakeTheirTouches) {
    ConnectResultDialog* dialog = ConnectResultDialog::create("lost");
    // The tap on its button removes the dialog, and its parent is read afterwards.
    dialog->retain();
    h.scene()->addChild(dialog);
    h.stepFrames(1);
    // Shown after the dialog and swallowing touches, yet the dialog's button still gets the tap,
    // so the dialog is asked first.
    GameMessBox* box = show("busy");
    h.tap(dialog->getSureButton()->getPosition());
    EXPECT_EQ(dialog->getParent(), nullptr);
    EXPECT_TRUE(up(box));
    dialog->release();
}

} // namespace
