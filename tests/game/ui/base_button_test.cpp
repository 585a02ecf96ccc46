/*
 * Drives real buttons through simulated touches and checks when they fire, how they look, and when
 * they are registered with the touch dispatcher. Buttons sit under a screen node and report to a
 * shared target that records their ids in order, so most checks compare those records. Enabling,
 * disabling and priority changes reach the dispatcher on the next frame, which is why the tests
 * step a frame between changing a button and checking its registration. Cooling windows depend on
 * the harness clock. Overlap tests build several buttons and check which of them took the touch.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "WidgetTestSupport.h"
#include "base/GameLayer.h"
#include "engine/base/Ref.h"
#include "engine/labels/LabelTTF.h"
#include "engine/nodes/Node.h"
#include "ui/BaseButton.h"

using engine::Point;
using widgettest::WidgetTest;

namespace {

// Counts the deferred re-registrations.
class CountingButton : public BaseButton {
public:
    // The button joins the autorelease pool only after a successful init, so a failed one has to
    // be deleted by hand.
    static CountingButton* create(const char* normal, const char* pressed, const char* disabled) {
        auto* b = new CountingButton();
        if (!b->initWithTarget(normal, pressed, disabled, true)) {
            delete b;
            return nullptr;
        }
        b->autorelease();
        return b;
    }
    // Counts the call and then does the real work, so registration behaves as in a plain button.
    void resetTouch() override {
        ++resets;
        BaseButton::resetTouch();
    }
    int resets = 0;
};

class BaseButtonTest : public WidgetTest {
protected:
    // The screen is an intermediate parent: tests can hide it, detach it or empty it while the
    // scene and the target stay in place.
    void SetUp() override {
        WidgetTest::SetUp();
        screen = engine::Node::create();
        h.scene()->addChild(screen);
    }
    // A 40 x 40 button centred at (100, 100), calling the target.
    BaseButton* addButton(BaseButton* b = nullptr) {
        // The id is left alone, so a button that gets none reports 0. Position and callback are
        // set before the button enters the scene, which registers it for touches.
        if (!b) b = BaseButton::create("btn.png", true);
        b->setPosition(100, 100);
        b->setTouchEvent(target, target->selector());
        screen->addChild(b);
        return b;
    }
    void touch(Point from, Point to) {
        int id = h.press(from);
        h.release(id, to);
    }

    engine::Node* screen = nullptr;
};

TEST_F(BaseButtonTest, TouchWaysFireAsTheirTablesSay) {
    struct Case {
        _ButtonTouchWay way;
        Point from, to;
        float tolerance;
        int fires;
    };
    // The button covers x and y from 80 to 120, so `off` at x 60 and `farOff` at x 150 both lie
    // outside it.
    const Point on(100, 100), onMoved8(108, 100), off(60, 100), farOff(150, 100);
    // A tap needs press and release inside the button and a move below the tolerance on either
    // axis: from 85 to 110 is 25 and fails, to 109 is 24 and fires. Press mode looks at the press
    // point alone. Release mode looks at the release point alone and ignores the tolerance, so the
    // same move of 25 fires.
    const Case cases[] = {
        {kButtonTouchTap, on, on, BaseButton::kNoLimit, 1},
        {kButtonTouchTap, on, onMoved8, BaseButton::kNoLimit, 1},
        {kButtonTouchTap, off, on, BaseButton::kNoLimit, 0},
        {kButtonTouchTap, on, farOff, BaseButton::kNoLimit, 0},
        {kButtonTouchTap, {85, 100}, {110, 100}, 25, 0},
        {kButtonTouchTap, {85, 100}, {109, 100}, 25, 1},
        {kButtonTouchTap, {100, 85}, {100, 110}, 25, 0},
        {kButtonTouchPress, on, on, BaseButton::kNoLimit, 1},
        {kButtonTouchPress, off, on, BaseButton::kNoLimit, 0},
        {kButtonTouchPress, on, farOff, BaseButton::kNoLimit, 1},
        {kButtonTouchRelease, on, on, BaseButton::kNoLimit, 1},
        {kButtonTouchRelease, off, on, BaseButton::kNoLimit, 1},
        {kButtonTouchRelease, on, farOff, BaseButton::kNoLimit, 0},
        {kButtonTouchRelease, {85, 100}, {110, 100}, 25, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "way " << c.way << " from " << c.from.x << "," << c.from.y << " to "
                                        << c.to.x << "," << c.to.y << " tolerance " << c.tolerance);
        // Each case starts with a new button, so no touch way or tolerance carries over, and with
        // an empty id list, which is what calls() counts.
        screen->removeAllChildren();
        target->ids.clear();
        BaseButton* b = addButton();
        b->setBtnTouchWay(c.way);
        b->setXYTouch(c.tolerance, c.tolerance);
        int id = h.press(c.from);
        // Press mode fires at the press.
        EXPECT_EQ(target->calls(), c.way == kButtonTouchPress ? c.fires : 0);
        h.release(id, c.to);
        EXPECT_EQ(target->calls(), c.fires);
        EXPECT_FALSE(b->isPressed());
    }
}

// A panel's close button that fires on the press shows the page under it;
// that page's release button, asked first, was hidden when the touch began
// and stays quiet at its release, while a touch that begins once the page
// shows fires it.
TEST_F(BaseButtonTest, AReleaseButtonThatThePressShowedDoesNotFire) {
    engine::Node* panel = engine::Node::create();
    h.scene()->addChild(panel);
    BaseButton* close = BaseButton::create("btn.png", true);
    close->setID(1);
    close->setPosition(100, 100);
    close->setBtnTouchWay(kButtonTouchPress);
    close->setTouchEvent(target, target->selector());
    panel->addChild(close);
    screen->setVisible(false);
    BaseButton* below = addButton();
    below->setID(2);
    below->setBtnTouchWay(kButtonTouchRelease);
    // The callback runs while the press is still being handled. It reveals the page and removes
    // the panel, so the release of the same touch arrives when only the page's button remains.
    target->action = [this, panel](engine::Ref* sender) {
        if (static_cast<BaseButton*>(sender)->getID() != 1) return;
        screen->setVisible(true);
        panel->removeFromParent();
    };
    h.stepFrames(1);

    h.tap(Point(100, 100));
    EXPECT_EQ(target->ids, std::vector<int>{1});
    h.stepFrames(1);
    // This touch begins with the page already visible, so the release button accepts it.
    h.tap(Point(100, 100));
    EXPECT_EQ(target->ids, (std::vector<int>{1, 2}));
    // The action holds pointers to this test's nodes, so it is cleared before they go.
    target->action = nullptr;
}

TEST_F(BaseButtonTest, FiringPassesTheButtonAndEvent32AndPostsTheClickSound) {
    BaseButton* b = addButton();
    b->setID(7);
    h.tap(Point(100, 100));
    ASSERT_EQ(target->calls(), 1);
    EXPECT_EQ(target->ids[0], 7);
    EXPECT_EQ(target->events[0], 32u);
    EXPECT_EQ(postCount("BASE_BUTTON_SOUND_EFFECT"), 1);
    EXPECT_EQ(lastPost("BASE_BUTTON_SOUND_EFFECT")->object, nullptr);

    // Turning the sound off affects the notification only. The callback still runs, so the calls
    // go to 2 while the post count stays at 1.
    b->setIsPlayDefaultEffect(false);
    h.tap(Point(100, 100));
    EXPECT_EQ(target->calls(), 2);
    EXPECT_EQ(postCount("BASE_BUTTON_SOUND_EFFECT"), 1);

    // Without a callback nothing fires and nothing is posted.
    b->setIsPlayDefaultEffect(true);
    b->setTouchEvent(nullptr, nullptr);
    h.tap(Point(100, 100));
    EXPECT_EQ(target->calls(), 2);
    EXPECT_EQ(postCount("BASE_BUTTON_SOUND_EFFECT"), 1);
}

TEST_F(BaseButtonTest, HitBoxClipRectangleAndVisibility) {
    BaseButton* b = addButton();
    // Edges count: the box is (80, 80)-(120, 120).
    h.tap(Point(120, 120));
    EXPECT_EQ(target->calls(), 1);
    h.tap(Point(121, 100));
    EXPECT_EQ(target->calls(), 1);

    // The expansion grows the box: (80 - 10, 80, 40 + 30, 40).
    b->expansionTouchRect(-10, 0, 30, 0);
    h.tap(Point(72, 100));
    h.tap(Point(139, 100));
    EXPECT_EQ(target->calls(), 3);

    // Outside the clip rectangle a hit is ignored.
    b->setTouchRect(engine::Rect(0, 0, 100, 480));
    h.tap(Point(110, 100));
    EXPECT_EQ(target->calls(), 3);
    h.tap(Point(95, 100));
    EXPECT_EQ(target->calls(), 4);

    // An invisible ancestor: never fires, no pressed look, yet the touch is claimed.
    screen->setVisible(false);
    // The screen is hidden, not the button itself, so visibility has to be checked up the chain of
    // parents.
    int id = h.press(Point(95, 100));
    EXPECT_FALSE(b->isPressed());
    h.release(id, Point(95, 100));
    EXPECT_EQ(target->calls(), 4);
}

TEST_F(BaseButtonTest, PressedAndReleasedLooks) {
    // This button has one image, so it shows the press by a grey tint and a fainter label. The
    // label sits at (20, 20), the centre of the 40 x 40 button.
    BaseButton* tinted = addButton();
    tinted->setBtnName("OK", "Thonburi", 12);
    ASSERT_NE(tinted->getBtnName(), nullptr);
    EXPECT_EQ(tinted->getBtnName()->getPosition(), Point(20, 20));
    int id = h.press(Point(100, 100));
    EXPECT_EQ(tinted->getColor(), engine::Color3B(166, 166, 166));
    EXPECT_EQ(tinted->getBtnName()->getOpacity(), 150);
    // The release lies far outside the button and does not count as a tap, yet the normal look has
    // to return.
    h.release(id, Point(300, 300));
    EXPECT_EQ(tinted->getColor(), engine::colors::white);
    EXPECT_EQ(tinted->getBtnName()->getOpacity(), 255);

    screen->removeAllChildren();
    // With a pressed image the button swaps pictures and stays untinted.
    BaseButton* imaged = addButton(BaseButton::create("up.png", "down.png", true));
    id = h.press(Point(100, 100));
    EXPECT_EQ(imaged->getImageName(), "down.png");
    EXPECT_EQ(imaged->getColor(), engine::colors::white);
    h.release(id, Point(100, 100));
    EXPECT_EQ(imaged->getImageName(), "up.png");

    // The label and overlay are replaced, not stacked; null only removes.
    imaged->setBtnName("A", "Thonburi", 12);
    imaged->setBtnName("B", "Thonburi", 12);
    engine::Node* top = engine::Node::create();
    imaged->setTopImg(top);
    imaged->setTopImg(engine::Node::create());
    EXPECT_EQ(top->getParent(), nullptr);
    imaged->setTopImg(nullptr);
    EXPECT_EQ(imaged->getTopImg(), nullptr);
    // The one child left is the second label: the first label and both overlays have been removed.
    EXPECT_EQ(imaged->getChildrenCount(), 1u);
    EXPECT_EQ(imaged->getBtnName()->getString(), "B");
}

TEST_F(BaseButtonTest, ChangesInOneFrameApplyTogetherOnTheNextFrame) {
    auto* b = CountingButton::create("btn.png", nullptr, nullptr);
    addButton(b);
    b->setBtnName("OK", "Thonburi", 12);
    h.stepFrames(1);
    ASSERT_TRUE(registered(b));
    EXPECT_EQ(priorityOf(b), -127);

    // Three changes within one frame, two of which cancel out. The old priority must still be in
    // force until the next frame, and then a single re-registration applies the final state.
    b->setIsTouch(false);
    b->setIsTouch(true);
    b->setTouchPriority(-200);
    EXPECT_EQ(priorityOf(b), -127);
    h.stepFrames(1);
    EXPECT_EQ(b->resets, 1);
    EXPECT_TRUE(registered(b));
    EXPECT_EQ(priorityOf(b), -200);
    EXPECT_FALSE(touches()->registrationOf(b)->swallowsTouches);
    // Idle frames must not cause further re-registrations, so the deferred call does not repeat
    // itself.
    h.stepFrames(3);
    EXPECT_EQ(b->resets, 1);

    // Disabled: fires no more at once, leaves the dispatcher on the next frame.
    b->setIsTouch(false);
    h.tap(Point(100, 100));
    EXPECT_EQ(target->calls(), 0);
    EXPECT_TRUE(registered(b));
    h.stepFrames(1);
    EXPECT_FALSE(registered(b));
    EXPECT_EQ(b->getColor(), engine::Color3B(166, 166, 166));
    EXPECT_EQ(b->getBtnName()->getOpacity(), 150);

    b->setIsTouch(true);
    h.stepFrames(1);
    h.tap(Point(100, 100));
    EXPECT_EQ(target->calls(), 1);
    EXPECT_EQ(b->getColor(), engine::colors::white);

    // A disabled image is shown instead of the tint.
    screen->removeAllChildren();
    auto* withImage = CountingButton::create("on.png", nullptr, "off.png");
    addButton(withImage);
    // The disabled picture also arrives with the deferred update, so a frame is stepped before
    // looking.
    withImage->setIsTouch(false);
    h.stepFrames(1);
    EXPECT_EQ(withImage->getImageName(), "off.png");
    EXPECT_EQ(withImage->getColor(), engine::colors::white);
    withImage->setIsTouch(true);
    h.stepFrames(1);
    EXPECT_EQ(withImage->getImageName(), "on.png");
}

TEST_F(BaseButtonTest, CoolingWindowsRunOnTheClock) {
    BaseButton* b = addButton();
    // A negative time is refused and reported by the return value.
    EXPECT_FALSE(b->setCoolingTime(-1));
    // This sets a repeating rule: each firing opens a new window of 1 s.
    ASSERT_TRUE(b->setCoolingTime(1.0f));
    h.stepFrames(1);

    // The first tap fires and disables the button at once. The dispatcher still lists it for the
    // rest of the frame, so the button itself must turn the second tap down.
    h.tap(Point(100, 100));
    // A second touch queued before the next frame does not fire.
    h.tap(Point(100, 100));
    EXPECT_EQ(target->calls(), 1);
    h.step(0.5f);
    EXPECT_FALSE(registered(b));
    h.tap(Point(100, 100));
    EXPECT_EQ(target->calls(), 1);
    // Enabled at 1 s, registered on the frame after.
    h.step(0.5f);
    h.stepFrames(1);
    h.tap(Point(100, 100));
    EXPECT_EQ(target->calls(), 2);

    // setBtnCooling cools once.
    screen->removeAllChildren();
    b = addButton();
    h.stepFrames(1);
    // The window starts here without a firing. The stored cooling time stays 0, so later firings
    // open no window, and the two taps at the end both count: 2 + 2 = 4.
    b->setBtnCooling(1.5f);
    EXPECT_EQ(b->getCoolingTime(), 0.0f);
    // At 1.4 s the window of 1.5 s is still open; the step of 0.1 s closes it, and one more frame
    // registers the button.
    h.step(1.4f);
    h.tap(Point(100, 100));
    EXPECT_EQ(target->calls(), 2);
    h.step(0.1f);
    h.stepFrames(1);
    h.tap(Point(100, 100));
    h.tap(Point(100, 100));
    EXPECT_EQ(target->calls(), 4);
}

TEST_F(BaseButtonTest, DisabledAndCoolingButtonsStayDisabledAcrossLeavingAndEntering) {
    BaseButton* disabled = addButton();
    disabled->setIsTouch(false);
    h.stepFrames(1);
    // The extra reference keeps the button alive between leaving its parent and joining it again.
    disabled->retain();
    // Leaving without clean-up keeps the button's state. Entering again must not register it
    // merely because entering normally does.
    screen->removeChild(disabled, false);
    screen->addChild(disabled);
    disabled->release();
    EXPECT_FALSE(registered(disabled));
    h.stepFrames(2);
    h.tap(Point(100, 100));
    EXPECT_EQ(target->calls(), 0);

    // A button disabled before it ever enters enters unregistered.
    screen->removeAllChildren();
    BaseButton* early = BaseButton::create("btn.png", true);
    // The flag is set before the button has a parent. Registration on entering already respects
    // it, while the grey tint appears a frame later.
    early->setIsTouch(false);
    addButton(early);
    EXPECT_FALSE(registered(early));
    h.stepFrames(1);
    EXPECT_EQ(early->getColor(), engine::Color3B(166, 166, 166));

    // Cooling, the screen leaves for 3 s (timers pause) and comes back:
    // still disabled, then enabled when the rest of the window has passed.
    screen->removeAllChildren();
    BaseButton* cooling = addButton();
    h.stepFrames(1);
    cooling->setBtnCooling(2.0f);
    // One of the two seconds passes here. The 3 s away do not count, so after returning the button
    // is still disabled at 1.5 s and enabled at 2 s.
    h.step(1.0f);
    // Removing the screen would otherwise free it together with the button.
    screen->retain();
    h.scene()->removeChild(screen, false);
    h.step(3.0f);
    h.scene()->addChild(screen);
    screen->release();
    EXPECT_FALSE(registered(cooling));
    h.step(0.5f);
    h.tap(Point(100, 100));
    EXPECT_EQ(target->calls(), 0);
    h.step(0.5f);
    h.stepFrames(1);
    h.tap(Point(100, 100));
    EXPECT_EQ(target->calls(), 1);

    // Removed with clean-up mid-window and added again: the window opens again.
    cooling->setBtnCooling(1.0f);
    cooling->retain();
    // Clean-up drops the button's timers, including the one that would end the window. Without a
    // new timer on entering, the button would stay disabled for good.
    screen->removeChild(cooling, true);
    screen->addChild(cooling);
    cooling->release();
    EXPECT_FALSE(registered(cooling));
    h.step(1.0f);
    h.stepFrames(1);
    EXPECT_TRUE(registered(cooling));
}

TEST_F(BaseButtonTest, AButtonWhoseCallbackRemovesItsScreenLivesUntilTheCallbackReturns) {
    // The baseline is taken before the loop, so a registration left behind by any of the three
    // touch ways shows up as a higher count.
    const std::size_t delegates = touches()->delegateCount();
    for (_ButtonTouchWay way : {kButtonTouchTap, kButtonTouchPress, kButtonTouchRelease}) {
        engine::Node* dialog = engine::Node::create();
        h.scene()->addChild(dialog);
        BaseButton* b = BaseButton::create("btn.png", true);
        b->setPosition(100, 100);
        b->setBtnTouchWay(way);
        // Firing also starts a cooling timer, which could keep a removed button alive; the live
        // count below would reveal that.
        b->setCoolingTime(0.5f);
        b->setTouchEvent(target, target->selector());
        dialog->addChild(b);
        // Counted after the dialog and button exist, so a lower number at the end means they were
        // really freed.
        long before = engine::Ref::liveCount();
        // The removal happens while the button is still in the middle of firing. It has to stay
        // alive until its own code has finished, even though its parent has let go of it.
        target->action = [dialog, b](engine::Ref* sender) {
            EXPECT_EQ(sender, b);
            dialog->removeFromParent();
            // Still whole after its parent went.
            EXPECT_EQ(b->getID(), 0);
        };
        h.tap(Point(100, 100));
        // The captured pointers are about to dangle, so the action goes before the pool is
        // drained; draining releases whatever was kept alive for the rest of the frame.
        target->action = nullptr;
        engine::AutoreleasePool::getInstance()->drain();
        EXPECT_EQ(target->calls(), 1);
        // The dialog and its button are gone, no timer keeps them.
        EXPECT_LT(engine::Ref::liveCount(), before);
        EXPECT_EQ(touches()->delegateCount(), delegates);
        target->ids.clear();
    }
}

// A screen of its own for buttons.
engine::Node* addScreen(engine::Node* parent) {
    auto* screen = new GameLayer();
    screen->init();
    screen->autorelease();
    parent->addChild(screen);
    return screen;
}

TEST_F(BaseButtonTest, WhereButtonsOfAScreenOverlapTheOneDrawnOnTopTakesTheTouch) {
    // Buttons of 40 x 40; `a` at (100, 100), `b` at (110, 100) unless a case
    // moves them. Each case builds, then taps the points in turn; `fired`
    // lists the ids that fired, in any order.
    struct Built {
        BaseButton* a;
        BaseButton* b;
    };
    auto make = [this](engine::Node* parent, int id, Point at, int z = 0) {
        BaseButton* button = BaseButton::create("btn.png", true);
        button->setID(id);
        button->setPosition(at);
        button->setTouchEvent(target, target->selector());
        parent->addChild(button, z);
        return button;
    };
    // Button `a` covers x from 80 to 120 and `b` from 90 to 130. The point `both` lies in the two
    // of them, while 85 hits only `a` and 125 only `b`.
    const Point a(100, 100), b(110, 100), both(105, 100);
    struct Case {
        const char* name;
        std::function<Built(engine::Node*)> build;
        std::vector<Point> taps;
        // Holds every id expected over all the taps of the case, so an extra firing fails the case
        // just as an absent one does.
        std::vector<int> fired;
    };
    const Case cases[] = {
        {"the later sibling", [&](engine::Node* s) { return Built{make(s, 1, a), make(s, 2, b)}; }, {both}, {2}},
        {"outside the overlap each fires alone",
         [&](engine::Node* s) { return Built{make(s, 1, a), make(s, 2, b)}; },
         {Point(85, 100), Point(125, 100)},
         {1, 2}},
        {"the higher z over a later sibling",
         [&](engine::Node* s) { return Built{make(s, 1, a, 1), make(s, 2, b)}; }, {both}, {1}},
        {"a button on a row button, then the row beside it",
         [&](engine::Node* s) {
             BaseButton* row = make(s, 1, a);
             // Positions inside the row count from its lower left corner at (80, 80), so the inner
             // button is centred at (110, 100). At half scale it covers x from 100 to 120, which
             // leaves 85 to the row.
             BaseButton* inner = make(row, 2, Point(30, 20));
             inner->setScale(0.5f);
             return Built{row, inner};
         },
         {Point(110, 100), Point(85, 100)},
         {2, 1}},
        {"a button below its row (z under 0)",
         [&](engine::Node* s) {
             BaseButton* row = make(s, 1, a);
             // A child with a negative z is drawn before its parent, so the row covers it and
             // takes the touch although the child is deeper in the tree.
             return Built{row, make(row, 2, Point(20, 20), -1)};
         },
         {a},
         {1}},
        {"a caption without a callback over a button",
         [&](engine::Node* s) {
             Built built{make(s, 1, a), make(s, 2, b)};
             // A button without a callback cannot fire, so it must not take the touch from the one
             // beneath.
             built.b->setTouchEvent(nullptr, nullptr);
             return built;
         },
         {both},
         {1}},
        {"a disabled button over one",
         [&](engine::Node* s) {
             Built built{make(s, 1, a), make(s, 2, b)};
             // Disabling takes effect in the dispatcher after the frame stepped below, and the
             // button then no longer competes.
             built.b->setIsTouch(false);
             return built;
         },
         {both},
         {1}},
        {"a hidden button over one",
         [&](engine::Node* s) {
             Built built{make(s, 1, a), make(s, 2, b)};
             built.b->setVisible(false);
             return built;
         },
         {both},
         {1}},
        {"buttons of two screens",
         [&](engine::Node* s) { return Built{make(addScreen(s), 1, a), make(addScreen(s), 2, b)}; }, {both}, {1, 2}},
        {"buttons at two priorities",
         [&](engine::Node* s) {
             Built built{make(s, 1, a), make(s, 2, b)};
             // Competition is limited to buttons of equal priority, so here both fire.
             built.b->setTouchPriority(-128);
             return built;
         },
         {both},
         {1, 2}},
        {"a press button that cools itself over another",
         [&](engine::Node* s) {
             Built built{make(s, 1, a), make(s, 2, b)};
             built.a->setBtnTouchWay(kButtonTouchPress);
             built.b->setBtnTouchWay(kButtonTouchPress);
             // Firing disables `b` at once. Should `a` be asked after that, it must still yield,
             // or one touch would fire both buttons.
             built.b->setCoolingTime(1);
             return built;
         },
         {both},
         {2}},
        {"a press button under a tap button",
         [&](engine::Node* s) {
             Built built{make(s, 1, a), make(s, 2, b)};
             // `a` would fire at the press and `b` not before the release, so the choice has to be
             // made when the touch begins.
             built.a->setBtnTouchWay(kButtonTouchPress);
             return built;
         },
         {both},
         {2}},
        {"a release button under a tap button",
         [&](engine::Node* s) {
             Built built{make(s, 1, a), make(s, 2, b)};
             // Both would fire at the release here; the touch still belongs to `b`, so `a` stays
             // quiet.
             built.a->setBtnTouchWay(kButtonTouchRelease);
             return built;
         },
         {both},
         {2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Node* s = addScreen(screen);
        c.build(s);
        // One frame lets the changes made while building, such as a new priority or a disabled
        // state, reach the dispatcher before the first tap.
        h.stepFrames(1);
        for (const Point& p : c.taps) {
            h.tap(p);
            h.stepFrames(1);
        }
        // Both lists are sorted because a case states which buttons fire and not in which order.
        std::vector<int> fired = target->ids;
        std::vector<int> expected = c.fired;
        std::sort(fired.begin(), fired.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(fired, expected);
        target->ids.clear();
        // The case's buttons leave the scene before the next case, or they would compete for the
        // same points.
        s->removeFromParent();
        h.stepFrames(1);
    }
}

TEST_F(BaseButtonTest, AButtonThatYieldsATouchShowsNoPressedLookAndTakesTheNextOne) {
    // This button keeps the default id 0, which is how it appears in the list at the end.
    BaseButton* below = addButton();
    BaseButton* above = BaseButton::create("btn.png", true);
    above->setPosition(110, 100);
    above->setTouchEvent(target, target->selector());
    above->setID(2);
    screen->addChild(above);
    h.stepFrames(1);
    // x 105 lies in both buttons, and the later sibling is drawn on top. The looks are checked
    // before the release, because yielding has to be settled at the press.
    const int id = h.press(Point(105, 100));
    EXPECT_TRUE(above->isPressed());
    EXPECT_FALSE(below->isPressed());
    h.release(id);
    EXPECT_EQ(target->ids, std::vector<int>{2});
    // Outside the one above, the same button takes the next touch.
    touch(Point(85, 100), Point(85, 100));
    EXPECT_EQ(target->ids, (std::vector<int>{2, 0}));
}

} // namespace
