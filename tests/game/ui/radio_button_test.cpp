/*
 * Checks buttons that exclude one another within a named group and are tied together by posted
 * messages. A tap selects a member, calls the target and posts the button under the group name, on
 * which the members in the scene restyle themselves. The group's plus twin carries an id as text
 * instead and selects that member with no callback and no sound. Most tests first call
 * recoverBtnDisFrame on one member, so that the group has a selected button before a tap or a post
 * moves the selection.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "WidgetTestSupport.h"
#include "engine/nodes/Node.h"
#include "engine/platform/NotificationCenter.h"
#include "ui/RadioButton.h"
#include "ui/RadioGroup.h"

using engine::Point;
using widgettest::WidgetTest;

namespace {

class RadioButtonTest : public WidgetTest {
protected:
    // Members 0..n-1 of the group in a row at y 100, 50 points apart from x 50.
    std::vector<RadioButton*> addGroup(const std::string& group, int n, bool topMode = false) {
        // Ids equal the index in the row, so a selected id of 1 means row[1]. In top mode the
        // second picture is an overlay; otherwise it replaces the normal one.
        std::vector<RadioButton*> row;
        for (int i = 0; i < n; ++i) {
            RadioButton* b = topMode ? RadioButton::create("tab.png", "tick.png", true, group, true)
                                     : RadioButton::create("tab.png", "tab_on.png", true, group);
            b->setID(i);
            b->setPosition(50 + 50 * i, 100);
            b->setTouchEvent(target, target->selector());
            h.scene()->addChild(b);
            row.push_back(b);
        }
        return row;
    }
    // Must follow the same formula as the positions in addGroup, or the taps miss their buttons:
    // at(2) is (150, 100).
    static Point at(int i) { return Point(50 + 50 * i, 100); }
};

TEST_F(RadioButtonTest, PressingSelectsCallsBackThenRestylesTheGroup) {
    auto row = addGroup(RadioGroup::kMailLayer, 3);
    // Gives member 0 the selected look without a tap, so no callback is counted for it.
    row[0]->recoverBtnDisFrame();
    EXPECT_EQ(row[0]->getImageName(), "tab_on.png");

    // The callback runs before the others are restyled.
    target->action = [&](engine::Ref*) { EXPECT_EQ(row[0]->getImageName(), "tab_on.png"); };
    h.tap(at(1));
    target->action = nullptr;
    ASSERT_EQ(target->ids, std::vector<int>{1});
    EXPECT_EQ(row[1]->getImageName(), "tab_on.png");
    EXPECT_EQ(row[0]->getImageName(), "tab.png");
    EXPECT_EQ(row[2]->getImageName(), "tab.png");
    // Members that were not tapped learn the selected id too, not just the one that now has it.
    for (RadioButton* b : row) EXPECT_EQ(b->getSelectedId(), 1);
    ASSERT_EQ(postCount("Mail_Layer_MSG"), 1);
    // The post under the group name carries the pressed button itself, unlike the plus twin, which
    // carries an id as a string.
    EXPECT_EQ(lastPost("Mail_Layer_MSG")->object, row[1]);
    EXPECT_EQ(postCount("BASE_BUTTON_SOUND_EFFECT"), 1);
    // No pressed look while the finger is down.
    int id = h.press(at(2));
    EXPECT_EQ(row[2]->getImageName(), "tab.png");
    EXPECT_EQ(row[2]->getColor(), engine::colors::white);
    // Letting go at (300, 400), far from the button at (150, 100), drops the touch without
    // selecting it. The call count is still 1 after the next tap.
    h.release(id, Point(300, 400));

    // The selected member does nothing at all...
    h.tap(at(1));
    EXPECT_EQ(target->calls(), 1);
    EXPECT_EQ(postCount("Mail_Layer_MSG"), 1);
    EXPECT_EQ(postCount("BASE_BUTTON_SOUND_EFFECT"), 1);
    // ...unless it may be pressed again.
    EXPECT_TRUE(row[1]->setRePressEnabled(true));
    h.tap(at(1));
    EXPECT_EQ(target->calls(), 2);
    EXPECT_EQ(postCount("Mail_Layer_MSG"), 2);

    // Any touch way becomes a tap; no cooling.
    row[2]->setBtnTouchWay(kButtonTouchPress);
    row[2]->setCoolingTime(5);
    // The finger is not lifted. Had the press way been accepted, this would already call back and
    // the count would be 3.
    h.press(at(2));
    EXPECT_EQ(target->calls(), 2);
}

TEST_F(RadioButtonTest, PlusTwinSelectsByIdWithoutCallingAnybody) {
    auto row = addGroup(RadioGroup::kMissionMainLayer, 3);
    row[0]->recoverBtnDisFrame();
    // Forgets the posts recorded so far, so that the sound count below covers the plus message
    // alone.
    posts.clear();
    engine::NotificationCenter::getInstance()->postNotification("MissionMainLayer_Radio_MSG_Plus",
                                                                engine::String::create("2"));
    EXPECT_EQ(target->calls(), 0);
    EXPECT_EQ(row[2]->getImageName(), "tab_on.png");
    EXPECT_EQ(row[0]->getImageName(), "tab.png");
    for (RadioButton* b : row) EXPECT_EQ(b->getSelectedId(), 2);
    EXPECT_EQ(postCount("BASE_BUTTON_SOUND_EFFECT"), 0);

    // recoverBtnDisFrame on one member leaves the others as they are.
    row[1]->recoverBtnDisFrame();
    EXPECT_EQ(row[2]->getImageName(), "tab_on.png");
    EXPECT_EQ(row[1]->getImageName(), "tab_on.png");
}

TEST_F(RadioButtonTest, EveryGroupNameAndItsPlusTwinReachTheMembers) {
    // A set drops duplicates, so equal sizes prove that no two groups share a name. With a shared
    // name, a tap in one group would restyle the members of the other.
    std::set<std::string> names(RadioGroup::kAll.begin(), RadioGroup::kAll.end());
    EXPECT_EQ(names.size(), RadioGroup::kAll.size());
    for (const char* group : RadioGroup::kAll) {
        SCOPED_TRACE(group);
        // Clears out the row of the previous group, so each round starts with just its own two
        // members.
        h.scene()->removeAllChildren();
        auto row = addGroup(group, 2);
        row[0]->recoverBtnDisFrame();
        engine::NotificationCenter::getInstance()->postNotification(RadioGroup::plus(group),
                                                                    engine::String::create("1"));
        EXPECT_EQ(row[1]->getImageName(), "tab_on.png");
        EXPECT_EQ(row[0]->getImageName(), "tab.png");
        // Now the plain group name with a button as its object: selection moves back to row[0],
        // and row[1] has to lose the selected look the plus message gave it.
        engine::NotificationCenter::getInstance()->postNotification(group, row[0]);
        EXPECT_EQ(row[1]->getImageName(), "tab.png");
    }
    // Out of the scene a member hears nothing.
    RadioButton* gone = RadioButton::create("tab.png", "tab_on.png", true, RadioGroup::kGameStore);
    gone->setID(1);
    engine::NotificationCenter::getInstance()->postNotification("GAME_STORE_MSG_Plus", engine::String::create("1"));
    EXPECT_EQ(gone->getImageName(), "tab.png");
}

TEST_F(RadioButtonTest, TwoScreensOnOneGroupRestyleEachOther) {
    auto first = addGroup(RadioGroup::kGameVip, 2);
    // Stands for a second screen: it joins the group by name alone, outside the row that addGroup
    // built. Its id 1 differs from the tapped id 0, so it must lose its selected look.
    RadioButton* other = RadioButton::create("tab.png", "tab_on.png", true, RadioGroup::kGameVip);
    other->setID(1);
    other->setPosition(200, 300);
    h.scene()->addChild(other);
    other->recoverBtnDisFrame();
    h.tap(at(0));
    EXPECT_EQ(other->getImageName(), "tab.png");
    EXPECT_EQ(other->getSelectedId(), 0);
    (void)first;
}

TEST_F(RadioButtonTest, TopImageModeShowsAnOverlayAndRefusesRePress) {
    auto row = addGroup(RadioGroup::kSelectGoods, 2, true);
    // The return value tells whether the setting was taken; in the first test the same call on a
    // normal member returns true.
    EXPECT_FALSE(row[0]->setRePressEnabled(true));
    row[0]->recoverBtnDisFrame();
    ASSERT_NE(row[0]->getTopImg(), nullptr);
    EXPECT_EQ(row[0]->getTopImg()->queryText(), "image:tick.png");
    h.tap(at(1));
    EXPECT_EQ(row[0]->getTopImg(), nullptr);
    ASSERT_NE(row[1]->getTopImg(), nullptr);
    // Here selection shows in the overlay alone, so the button's own picture stays tab.png even
    // when selected.
    EXPECT_EQ(row[1]->getImageName(), "tab.png");
}

TEST_F(RadioButtonTest, PrioritiesAndTheBaseClassDeferredChange) {
    RadioButton* b = RadioButton::create("tab.png", "tab_on.png", true, RadioGroup::kGeneral);
    b->setID(0);
    b->setTouchPriority(-140);
    h.scene()->addChild(b);
    EXPECT_EQ(priorityOf(b), -140);
    // Only stored while in the scene: applied the next time it enters.
    b->setTouchPriority(-150);
    h.stepFrames(1);
    EXPECT_EQ(priorityOf(b), -140);
    // Removing the button drops the scene's reference to it. The extra retain keeps it alive until
    // the scene holds it again, and the release below gives that reference back.
    b->retain();
    b->removeFromParentAndCleanup(false);
    h.scene()->addChild(b);
    b->release();
    EXPECT_EQ(priorityOf(b), -150);

    // Through the base class the change is deferred and shows the normal
    // image whatever the selection.
    b->recoverBtnDisFrame();
    // The cast decides which setTouchPriority runs. The call through RadioButton above only stored
    // the value, whereas this one takes effect a frame later with the button still in the scene.
    static_cast<BaseButton*>(b)->setTouchPriority(-160);
    h.stepFrames(1);
    EXPECT_EQ(priorityOf(b), -160);
    EXPECT_EQ(b->getImageName(), "tab.png");
}

} // namespace
