// The new-mail indicator: polls 12004 every 60 s without the busy lock and
// blinks while mail waits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameHeadLayer.h"
#include "GameLayerManager.h"
#include "GameMainLayer.h"
#include "MainMenuLayer.h"
#include "base/GlobalData.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "engine/base/Values.h"
#include "engine/director/Director.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/platform/UserDefault.h"
#include "social/NewMsgNotice.h"
#include "socket/SocketDataAndLoad.h"
#include "support/GameScreenFixture.h"
#include "ui/BaseButton.h"


namespace {

// Adds the indicator alone to the main layer, without the hub, then steps time to see its polls
// and pushes answers to see it blink. The pointer holds no reference, so the test that removes the
// indicator retains it first.
class NewMailTest : public testsupport::GameScreenTest {
protected:
    bool startsWithHub() const override { return false; }
    void SetUp() override {
        GameScreenTest::SetUp();
        notice = NewMsgNotice::create();
        ASSERT_NE(notice, nullptr);
        mainLayer()->addChild(notice);
    }
    // The 12004 commands sent, other commands (the heartbeat) left out.
    std::size_t polls() {
        std::size_t n = 0;
        for (const auto& c : sent(1)) n += c.id == NewMsgNotice::kMsgNewMail;
        return n;
    }
    NewMsgNotice* notice = nullptr;
};

TEST_F(NewMailTest, FirstPollAfterAMinuteThenEveryMinuteWithoutTheLock) {
    harness().step(59.0f);
    EXPECT_EQ(polls(), 0u);
    // Reaches 60.1 s, just past the first minute. The next 30 s end at 90.1 s without a poll, and
    // the second one comes by 120.1 s.
    harness().step(1.1f);
    EXPECT_EQ(polls(), 1u);
    // An id of -1 means no message holds the lock, so polling does not block the player's own
    // requests.
    EXPECT_EQ(link()->getLockedId(), -1);
    harness().step(30.0f);
    EXPECT_EQ(polls(), 0u);
    // Hidden, it still polls.
    notice->setVisible(false);
    harness().step(30.0f);
    EXPECT_EQ(polls(), 1u);
}

TEST_F(NewMailTest, MailWaitingMakesItBlinkUntilPressed) {
    // Used only before the first push. Afterwards the button is fetched again each time, since the
    // blinking state may use another one.
    BaseButton* start = notice->getButton();
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->getImageName(), "0000_0173.png");
    EXPECT_EQ(start->getPosition(), engine::Point(160 + 130, 240 + 106));
    EXPECT_EQ(start->getTouchPriority(), -126);

    push(NewMsgNotice::kMsgNewMail, R"({"m":{"msg":[{"id":1}]}})");
    ASSERT_TRUE(notice->isBlinking());
    EXPECT_EQ(notice->getButton()->getImageName(), "0000_0170.png");
    EXPECT_EQ(notice->getButton()->getPosition(), engine::Point(160 + 130, 240 + 110));
    EXPECT_GT(notice->getButton()->numberOfRunningActions(), 0u);

    // Gives the button a frame to register for touches before it is tapped.
    harness().stepFrames(1);
    harness().tapNode(notice->getButton());
    EXPECT_FALSE(notice->isBlinking());
    EXPECT_EQ(notice->getButton()->getImageName(), "0000_0173.png");

    // An empty list, no list at all and a "msg" that is not a list each count as no mail. The
    // blinking is started anew before each one, so that stopping it can be seen.
    for (const char* body : {R"({"m":{"msg":[]}})", R"({"m":{}})", R"({"m":{"msg":"x"}})"}) {
        SCOPED_TRACE(body);
        push(NewMsgNotice::kMsgNewMail, R"({"m":{"msg":[1,2]}})");
        EXPECT_TRUE(notice->isBlinking());
        push(NewMsgNotice::kMsgNewMail, body);
        EXPECT_FALSE(notice->isBlinking());
    }
}

TEST_F(NewMailTest, SwitchedOffButtonStaysOffAcrossPolls) {
    harness().stepFrames(1);
    notice->setBtnIsTouch(false);
    // The push changes the button's look while it is switched off; the setting has to carry over
    // to the button now shown.
    push(NewMsgNotice::kMsgNewMail, R"({"m":{"msg":[1]}})");
    harness().stepFrames(1);
    auto* dispatcher = engine::Director::getInstance()->getTouchDispatcher();
    EXPECT_FALSE(dispatcher->isRegistered(notice->getButton()));
    harness().tapNode(notice->getButton());
    // Still blinking, because the tap did not reach the switched-off button. The same tap stops it
    // once touches are back on.
    EXPECT_TRUE(notice->isBlinking());
    notice->setBtnIsTouch(true);
    harness().stepFrames(1);
    harness().tapNode(notice->getButton());
    EXPECT_FALSE(notice->isBlinking());
}

TEST_F(NewMailTest, HandlerOnlyWhileInTheScene) {
    EXPECT_EQ(SocketDataAndLoad::findMsgObj(NewMsgNotice::kMsgNewMail), notice);
    // Keeps the object alive after its removal until the checks are done.
    notice->retain();
    notice->removeFromParent();
    EXPECT_EQ(SocketDataAndLoad::findMsgObj(NewMsgNotice::kMsgNewMail), nullptr);
    // Past the time of the first poll, so a timer still running after the removal would show here.
    harness().step(61.0f);
    EXPECT_EQ(polls(), 0u);
    notice->release();
}

} // namespace
