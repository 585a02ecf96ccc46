// The connection scene without a server: construction, toasts, the busy and
// top layers, the statics before the scene exists, device getters.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "engine/base/Values.h"
#include "engine/director/Director.h"
#include "engine/input/KeypadDispatcher.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/nodes/Layer.h"
#include "engine/platform/MessageBox.h"
#include "engine/render/PlaceholderFactory.h"
#include "engine/scheduler/Scheduler.h"
#include "engine/sprites/Sprite.h"
#include "socket/GamePasteboard.h"
#include "socket/InputMessage.h"
#include "socket/LockLayer.h"
#include "socket/OutputMessage.h"
#include "socket/SocketDataAndLoad.h"
#include "socket/TopLayer.h"
#include "support/LinkFixture.h"

using testsupport::LinkTest;
using testsupport::LinkToastNode;

namespace {

// Counts the touches that reach it at the buttons' priority.
class ProbeLayer : public engine::Layer {
public:
    // The probe comes back autoreleased, so the caller has to add it to a parent to keep the
    // pointer valid past the next pool drain.
    static ProbeLayer* create() {
        auto* l = new ProbeLayer();
        l->init();
        l->setTouchPriority(-127);
        l->setTouchEnabled(true);
        l->autorelease();
        return l;
    }
    // Counts before it claims the touch. A tap that leaves began unchanged was therefore taken by
    // a listener ahead of priority -127, and the busy and top layer tests rest on that.
    bool onTouchBegan(engine::Touch*) override {
        ++began;
        return true;
    }
    int began = 0;
};

struct Screen : engine::Ref {
    int calls = 0;
    void onMsg(InputMessage*) { ++calls; }
};

// Stands in for the root screen stack.
struct RootStack : engine::Ref {
    engine::Layer* main = nullptr;
};

} // namespace

// Uses plain TEST rather than the fixture, because these calls have to run while no scene exists.
// The first assertion stops the test if an earlier one left its instance behind.
TEST(LinkWithoutScene, StaticsDoNothing) {
    ASSERT_EQ(SocketDataAndLoad::s_instance, nullptr);
    Screen screen;
    SocketDataAndLoad::registerOnMsg(1, &screen, msg_selector(Screen::onMsg));
    // A registration made without an instance is dropped; it is not kept for a scene created
    // later.
    EXPECT_EQ(SocketDataAndLoad::findMsgObj(1), nullptr);
    SocketDataAndLoad::lockMsg(1, true);
    SocketDataAndLoad::unlockMsg(-1);
    SocketDataAndLoad::popMessage("x", 10);
    // The test holds its own reference to this message and gives it up with release() below, so
    // neither handler call may take that reference over.
    InputMessage* m = InputMessage::CreateInputMessage(1, Json::Value(), 0, 0);
    SocketDataAndLoad::onIntputMssage(m);
    SocketDataAndLoad::onErrMessage(m);
    m->release();
    OutputMessage::CreateOutputMessage(11104, true, nullptr)->Send();  // no link: dropped
    EXPECT_EQ(screen.calls, 0);
    // Checked a second time to show that none of the statics created the instance on demand.
    EXPECT_EQ(SocketDataAndLoad::s_instance, nullptr);
    // No harness runs frames here, so the pool is emptied by hand.
    engine::AutoreleasePool::getInstance()->drain();
}

TEST_F(LinkTest, ConstructionSchedulesTheTickAndAddsTheMainLayer) {
    SocketDataAndLoad* s = link();
    EXPECT_EQ(harness().scene(), s);
    EXPECT_TRUE(s->getScheduler()->isScheduled(schedule_selector(SocketDataAndLoad::updateMsg), s));
    EXPECT_TRUE(harness().keypadDispatcher()->isRegistered(s));
    ASSERT_EQ(s->getChildrenCount(), 1u);
    EXPECT_EQ(s->getChildren()[0], s->getMainLayer());
    EXPECT_EQ(s->getMainLayer()->getZOrder(), 0);
    EXPECT_EQ(s->getMainLayer()->getContentSize().width, 320);
    EXPECT_EQ(s->getLockedId(), -1);
    EXPECT_TRUE(s->getIsPopupWarnDialog());
    EXPECT_FALSE(s->isConnected());
    EXPECT_FALSE(s->isConnecting());
    EXPECT_EQ(s->getRootStack(), nullptr);  // no factory installed
    harness().pressBack();                  // the scene's own keys do nothing
    harness().pressMenu();
    tick(3);  // idle: nothing happens
    // Still the main layer alone: keys and idle ticks have added no dialog, toast or busy layer.
    EXPECT_EQ(s->getChildrenCount(), 1u);
}

// Builds its own harness because the factory must be installed before Instance() constructs the
// scene; setting it afterwards would be too late for this stack.
TEST(LinkRootStack, FactoryGetsTheMainLayerAndTheSceneKeepsTheStack) {
    testsupport::HarnessOptions options;
    options.runScene = false;
    testsupport::Harness h(options);
    // The lock taken inside the factory is a probe of the construction order. Without an instance
    // lockMsg is dropped, so finding kLoginLockId locked afterwards shows that s_instance was
    // already set while the stack was being made.
    SocketDataAndLoad::setRootStackFactory([](engine::Layer* main) -> engine::Ref* {
        auto* stack = new RootStack();
        stack->main = main;
        stack->autorelease();
        // The connection's statics work while the stack is made.
        SocketDataAndLoad::lockMsg(SocketDataAndLoad::kLoginLockId, true);
        return stack;
    });
    SocketDataAndLoad* s = SocketDataAndLoad::Instance();
    // The factory is static and would outlive this test, giving later scenes a RootStack as well.
    SocketDataAndLoad::setRootStackFactory(nullptr);
    // Gives up the pool's reference to the stack. Before the drain the object would be alive
    // whether or not the scene had retained it, and the count below would be 2.
    engine::AutoreleasePool::getInstance()->drain();
    auto* stack = dynamic_cast<RootStack*>(s->getRootStack());
    ASSERT_NE(stack, nullptr);
    EXPECT_EQ(stack->main, s->getMainLayer());
    EXPECT_EQ(stack->retainCount(), 1u);
    EXPECT_EQ(s->getLockedId(), SocketDataAndLoad::kLoginLockId);
    // Leaves s_instance null again, which LinkWithoutScene asserts at its start.
    SocketDataAndLoad::destroyInstance();
}

// A y of 0 is a toast's resting place, and 480 puts it outside the window. A new text toast sends
// the earlier one up over half a second: 240 after 0.25 s, and the next 0.5 s step runs past the
// end, so it stops at 480.
TEST_F(LinkTest, ToastsStackUpwardsAtZ99) {
    SocketDataAndLoad::popMessage("第一", 10);
    auto toasts = toastsOnScene();
    ASSERT_EQ(toasts.size(), 1u);
    EXPECT_EQ(toasts[0]->getZOrder(), 99);
    EXPECT_EQ(toasts[0]->size, 10);
    EXPECT_FALSE(toasts[0]->seconds.has_value());

    // In the three-argument form the duration comes before the size. The two-argument form above
    // hands the presenter no duration at all.
    SocketDataAndLoad::popMessage("第二", 5.0f, 10);
    // The vector is a snapshot of the scene, so it has to be fetched again after a popMessage.
    toasts = toastsOnScene();
    ASSERT_EQ(toasts.size(), 2u);
    EXPECT_EQ(toasts[1]->text, "第二");
    EXPECT_EQ(toasts[1]->seconds, 5.0f);
    harness().step(0.25f);
    EXPECT_NEAR(toasts[0]->getPositionY(), 240, 1);  // half way up
    EXPECT_EQ(toasts[1]->getPositionY(), 0);
    harness().step(0.5f);
    EXPECT_NEAR(toasts[0]->getPositionY(), 480, 0.01);  // out of the window
    EXPECT_EQ(toasts[1]->getPositionY(), 0);

    // A label toast leaves the others where they are.
    engine::Node* label = engine::Node::create();
    SocketDataAndLoad::popMessageWithGameLabel(label);
    // Longer than the half-second slide, so a move wrongly started by the label toast would have
    // finished by now and show in the position check.
    harness().step(0.6f);
    toasts = toastsOnScene();
    ASSERT_EQ(toasts.size(), 3u);
    EXPECT_EQ(toasts[2]->label, label);
    EXPECT_EQ(toasts[2]->getZOrder(), 99);
    EXPECT_EQ(toasts[1]->getPositionY(), 0);
}

TEST_F(LinkTest, TheSameTextAgainRestartsItsToastInsteadOfStackingACopy) {
    // The newest toast again: restarted where it is.
    SocketDataAndLoad::popMessage("第一", 10);
    harness().step(0.6f);
    for (int i = 0; i < 5; ++i) SocketDataAndLoad::popMessage("第一", 10);
    harness().step(0.6f);
    auto toasts = toastsOnScene();
    ASSERT_EQ(toasts.size(), 1u);
    EXPECT_EQ(toasts[0]->getPositionY(), 0);
    // The presenter was asked six times, 1 + 5, although the scene holds a single toast. Repeats
    // are merged on the scene, not before the presenter.
    EXPECT_EQ(presenter.toasts.size(), 6u);

    // An older one again: back at the centre on top, the others move up.
    SocketDataAndLoad::popMessage("第二", 10);
    harness().step(0.6f);
    // toasts is still the list taken before the second text, so its first entry is the older
    // toast, now pushed out of the window.
    ASSERT_NEAR(toasts[0]->getPositionY(), 480, 0.01);
    SocketDataAndLoad::popMessage("第一", 10);
    toasts = toastsOnScene();
    ASSERT_EQ(toasts.size(), 2u);
    // The list runs from oldest to newest. Restarting the first text moves it to the end, behind
    // the second one.
    EXPECT_EQ(toasts[0]->text, "第二");
    EXPECT_EQ(toasts[1]->text, "第一");
    EXPECT_EQ(toasts[1]->getPositionY(), 0);
    harness().step(0.6f);
    EXPECT_EQ(toasts[1]->getPositionY(), 0);
    EXPECT_NEAR(toasts[0]->getPositionY(), 480, 0.01);
}

TEST_F(LinkTest, DefaultPresenterOnlyLogs) {
    LinkPresenter::install(nullptr);
    SocketDataAndLoad::popMessage("无人显示", 10);
    // One child is the main layer alone, so the default presenter put nothing on the scene.
    EXPECT_EQ(link()->getChildrenCount(), 1u);
    EXPECT_TRUE(harness().logContains("无人显示"));
    // Puts the fixture's presenter back, since the installed one is shared by whatever runs next.
    LinkPresenter::install(&presenter);
}

TEST_F(LinkTest, BusyLayerSwallowsEveryTouchWhileLocked) {
    ProbeLayer* probe = ProbeLayer::create();
    link()->getMainLayer()->addChild(probe);
    // A baseline tap: it proves the probe can be reached, so an unchanged count later means the
    // touch was swallowed.
    harness().tap(engine::Point(160, 240));
    EXPECT_EQ(probe->began, 1);

    SocketDataAndLoad::lockMsg(20002, false);
    auto* lock = dynamic_cast<LockLayer*>(lockLayer());
    ASSERT_NE(lock, nullptr);
    EXPECT_EQ(lock->getZOrder(), INT_MAX);
    EXPECT_TRUE(lock->isVisible());  // new: visible from the start
    auto reg = harness().touchDispatcher()->registrationOf(lock);
    ASSERT_TRUE(reg.has_value());
    // Lower numbers are served first, so INT_MIN puts the layer ahead of the probe's -127.
    EXPECT_EQ(reg->priority, INT_MIN);
    EXPECT_TRUE(reg->swallowsTouches);
    harness().tap(engine::Point(160, 240));
    // The corner lies well away from the spinner, which shows that the whole window is blocked and
    // not just the picture.
    harness().tap(engine::Point(1, 1));
    EXPECT_EQ(probe->began, 1);

    // Spinner: its image at the window centre, one turn every 2 s.
    auto* spinner = dynamic_cast<engine::Sprite*>(lock->getSpinner());
    ASSERT_NE(spinner, nullptr);
    EXPECT_EQ(spinner->getImageName(), "Login/0050_0007.png");
    EXPECT_EQ(spinner->getPosition(), engine::Point(160, 240));
    harness().step(0.5f);
    EXPECT_NEAR(spinner->getRotation(), 90, 0.5);
    // One turn in 2 s is 180 degrees a second, so 0.5 s gives 90. Another 2 s is a full turn, 450
    // in total; fmod brings that back to 90 whether or not the engine wraps the angle.
    harness().step(2.0f);
    EXPECT_NEAR(std::fmod(spinner->getRotation(), 360.0f), 90, 0.5);

    SocketDataAndLoad::unlockMsg(20002);
    EXPECT_FALSE(lock->isVisible());
    EXPECT_FALSE(touchesBlocked());
    harness().tap(engine::Point(160, 240));
    EXPECT_EQ(probe->began, 2);

    // The layer is made once and reused.
    SocketDataAndLoad::lockMsg(20003, true);
    EXPECT_EQ(lockLayer(), lock);
    EXPECT_TRUE(lock->isVisible());
    EXPECT_TRUE(touchesBlocked());
}

TEST_F(LinkTest, BusyLayerBlocksInputWithoutItsPicture) {
    engine::PlaceholderFactory::setEnabled(false);
    SocketDataAndLoad::lockMsg(20002, true);
    // Switched back on before the assertions, because a failing ASSERT returns at once and would
    // leave placeholders off for later tests.
    engine::PlaceholderFactory::setEnabled(true);
    auto* lock = dynamic_cast<LockLayer*>(lockLayer());
    ASSERT_NE(lock, nullptr);
    // The spinner node must exist even without a picture, as blocking and the shown state must not
    // depend on the image.
    ASSERT_NE(lock->getSpinner(), nullptr);
    EXPECT_TRUE(touchesBlocked());
    EXPECT_TRUE(spinnerShown());
}

TEST_F(LinkTest, TopLayerSwallowsEveryTouchWhileInTheScene) {
    ProbeLayer* probe = ProbeLayer::create();
    link()->getMainLayer()->addChild(probe);
    TopLayer* top = TopLayer::create();
    ASSERT_NE(top, nullptr);
    // Added at z-order 0, so the blocking comes from the touch priority and not from lying above
    // the main layer.
    link()->addChild(top, 0, 10087);
    auto reg = harness().touchDispatcher()->registrationOf(top);
    ASSERT_TRUE(reg.has_value());
    EXPECT_EQ(reg->priority, INT_MIN);
    EXPECT_TRUE(reg->swallowsTouches);
    harness().tap(engine::Point(100, 100));
    EXPECT_EQ(probe->began, 0);
    // Leaving the scene is enough to end the blocking; the test makes no separate unregister call.
    link()->removeChildByTag(10087);
    harness().tap(engine::Point(100, 100));
    EXPECT_EQ(probe->began, 1);
}

// Without the Java side the getters fall back to fixed values: an empty string for both MAC
// getters, "1" for the other four.
TEST(LinkDevice, GettersWithoutAJavaShell) {
    EXPECT_EQ(SocketDataAndLoad::MACAddress(), "");
    EXPECT_EQ(SocketDataAndLoad::getMac(), "");
    EXPECT_EQ(SocketDataAndLoad::getAPPVersion(), "1");
    EXPECT_EQ(SocketDataAndLoad::getPhoneNum(), "1");
    EXPECT_EQ(SocketDataAndLoad::getModel(), "1");
    EXPECT_EQ(SocketDataAndLoad::getRelease(), "1");
    GamePasteboard::setPastebordString("复制");
    // The text set above is dropped and not cached, so reading gives an empty string.
    EXPECT_EQ(GamePasteboard::getPastebordString(), "");
}
