// The edict roll bar and its pop-up, and the floating chat button, fed by
// the head bar's chat pushes (10104).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <json/json.h>

#include "GameHeadLayer.h"
#include "GameLayerManager.h"
#include "GameMainLayer.h"
#include "MainMenuLayer.h"
#include "base/GlobalData.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "engine/base/Values.h"
#include "engine/director/Director.h"
#include "engine/drawing/ClippingNode.h"
#include "engine/labels/ProgressTimer.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/platform/UserDefault.h"
#include "social/ChatBtn.h"
#include "social/ChatRollBar.h"
#include "social/PowerChatPopUpDialog.h"
#include "socket/SocketDataAndLoad.h"
#include "support/GameScreenFixture.h"
#include "support/NodeQuery.h"
#include "ui/BaseButton.h"
#include "ui/GameLabelTTF.h"


namespace {

using testsupport::chatPush;

// Tests the notices without the hub: the head bar alone is put on the main layer. A pushed chat
// line goes through the head bar into the shared histories in GlobalData, and for an edict
// (category 5) into the roll bar that the head bar owns.
class ChatNoticeTest : public testsupport::GameScreenTest {
protected:
    bool startsWithHub() const override { return false; }
    void SetUp() override {
        // The base set-up has to come first, since the head bar and the main layer are used right
        // after it.
        GameScreenTest::SetUp();
        head = GameHeadLayer::getInstance();
        mainLayer()->addChild(head);
        SocketDataAndLoad::unlockMsg(-1);
        // The player's own id. Lines pushed with uid 1024 count as his own, those with 2048 as
        // another player's.
        GlobalData::Instance()->playerData["playerId"] = 1024;
    }
    // Looks the bar up afresh on each call, because it is removed after the last edict and a later
    // edict makes a new one. The result is null while nothing scrolls, and a kept pointer would go
    // stale.
    ChatRollBar* bar() { return static_cast<ChatRollBar*>(head->getChildByTag(GameHeadLayer::kChatRollBarTag)); }
    // Seconds until the bar's label has left the clip at the left.
    float crossing() {
        // The way left is the label's x plus its width: at x 300 with a width of 120 it has 420
        // points to go, divided by the speed. It depends on the present position, so it must be
        // called again for each edict, and only while there is a bar.
        return (bar()->getLabel()->getPositionX() + bar()->getLabel()->getContentSize().width) / ChatRollBar::kSpeed;
    }
    GameHeadLayer* head = nullptr;
};

// Edicts wait in edictChat and are shown one at a time. POPUP_POWER_CHAT is posted as each one
// starts, and CLOSE_POWER_CHAT only once, after the last.
TEST_F(ChatNoticeTest, EdictsScrollOneAfterAnotherThenTheBarGoes) {
    push(GameHeadLayer::kMsgChat, chatPush(5, "刘备", "edict one"));
    push(GameHeadLayer::kMsgChat, chatPush(5, "关羽", "edict two"));
    ASSERT_NE(bar(), nullptr);
    EXPECT_EQ(bar()->getLabel()->getText(), "［刘备］:edict one");
    EXPECT_EQ(postCount("POPUP_POWER_CHAT"), 1u);
    // Stops 0.1 seconds before the first edict is through; the next step of 0.2 ends 0.1 seconds
    // after it.
    harness().step(crossing() - 0.1f);
    EXPECT_EQ(bar()->getLabel()->getText(), "［刘备］:edict one");
    harness().step(0.2f);
    ASSERT_NE(bar(), nullptr);
    EXPECT_EQ(bar()->getLabel()->getText(), "［关羽］:edict two");
    EXPECT_EQ(postCount("POPUP_POWER_CHAT"), 2u);
    // The edict on show stays in the queue until it has crossed, so one entry is left here and
    // none after the second crossing.
    EXPECT_EQ(GlobalData::Instance()->edictChat->count(), 1u);
    // The second one runs 3 points higher.
    EXPECT_FLOAT_EQ(bar()->getLabel()->getPositionY(), bar()->getContentSize().height / 2 + 3);
    EXPECT_EQ(postCount("CLOSE_POWER_CHAT"), 0u);

    harness().step(crossing() + 0.1f);
    EXPECT_EQ(bar(), nullptr);
    EXPECT_EQ(postCount("CLOSE_POWER_CHAT"), 1u);
    EXPECT_EQ(GlobalData::Instance()->getIsAppearChatBar(), 0);
    EXPECT_EQ(GlobalData::Instance()->edictChat->count(), 0u);
    // The player history keeps both.
    EXPECT_EQ(GlobalData::Instance()->playerChat->count(), 2u);

    // The next edict makes a new bar.
    push(GameHeadLayer::kMsgChat, chatPush(5, "张飞", "three"));
    EXPECT_NE(bar(), nullptr);
}

// Each round waits until the bar has gone, so that the next push starts a new bar instead of
// queueing behind the old text.
TEST_F(ChatNoticeTest, ScrollTimeGrowsWithTheText) {
    for (const char* message : {"short", "a much longer edict that takes a while to cross the bar"}) {
        SCOPED_TRACE(message);
        push(GameHeadLayer::kMsgChat, chatPush(5, "", message));
        ASSERT_NE(bar(), nullptr);
        const float t = crossing();
        // Clipped to the bar, 10 points in from each end.
        EXPECT_EQ(bar()->getClip()->getPositionX(), 10);
        EXPECT_FLOAT_EQ(bar()->getClip()->getContentSize().width, bar()->getContentSize().width - 20);
        // It started at the bar's right end during the last tick.
        EXPECT_NEAR(bar()->getLabel()->getPositionX(), bar()->getContentSize().width, ChatRollBar::kSpeed * 0.11f);
        const float x = bar()->getLabel()->getPositionX();
        harness().step(t / 2);
        EXPECT_NEAR(bar()->getLabel()->getPositionX(), x - ChatRollBar::kSpeed * t / 2, 2.0f);
        // Together with the half already run this makes t - 0.1 seconds, with the bar still up;
        // 0.2 more makes t + 0.1, and it must be gone.
        harness().step(t / 2 - 0.1f);
        EXPECT_NE(bar(), nullptr);
        harness().step(0.2f);
        EXPECT_EQ(bar(), nullptr);
    }
}

// The sender and the message are both escaped, so a player can't bring in tags of his own. The
// emoticon code /@01 has none of the escaped characters and passes unchanged.
TEST_F(ChatNoticeTest, EdictTextIsEscapedForTheMarkUp) {
    push(GameHeadLayer::kMsgChat, chatPush(5, "<font color=\"#ff0000\">x", "a & b </font> /@01"));
    ASSERT_NE(bar(), nullptr);
    EXPECT_EQ(bar()->getLabel()->getText(),
              "［&lt;font color=&quot;#ff0000&quot;&gt;x］:a &amp; b &lt;/font&gt; /@01");
}

TEST_F(ChatNoticeTest, UnreadableEdictIsSkipped) {
    GlobalData* gd = GlobalData::Instance();
    push(GameHeadLayer::kMsgChat, chatPush(5, "刘备", "one"));
    // Put into the queue directly between two good edicts, so that the bar meets it when the first
    // one ends.
    GlobalData::appendBounded(gd->edictChat, engine::String::create("not json"));
    push(GameHeadLayer::kMsgChat, chatPush(5, "关羽", "two"));
    // One crossing is enough to get from "one" to "two": the bad entry takes no scrolling time and
    // does not end the bar.
    harness().step(crossing() + 0.1f);
    ASSERT_NE(bar(), nullptr);
    EXPECT_EQ(bar()->getLabel()->getText(), "［关羽］:two");
    harness().step(crossing() + 0.1f);
    EXPECT_EQ(bar(), nullptr);
}

// The pop-up is given no text and takes the edict from the shared chat data, so the push has to
// come before create(). Unlike the roll bar, it shows the sender without brackets.
TEST_F(ChatNoticeTest, PopUpShowsTheEdictOnItsScroll) {
    push(GameHeadLayer::kMsgChat, chatPush(5, "刘备", "edict"));
    PowerChatPopUpDialog* popup = PowerChatPopUpDialog::create();
    ASSERT_NE(popup, nullptr);
    link()->addChild(popup);
    ASSERT_NE(popup->getLabel(), nullptr);
    EXPECT_EQ(popup->getLabel()->getText(), "刘备:edict");
    EXPECT_EQ(popup->getLabel()->getParent(), popup->getScroll());
    EXPECT_FLOAT_EQ(popup->getLabel()->getPositionX(), 140);
    EXPECT_EQ(popup->getScroll()->getPosition(), engine::Point(160, 240 + 90));
    // The scroll is a progress timer that unrolls from 10 to 100 percent within 0.25 seconds.
    EXPECT_FLOAT_EQ(popup->getScroll()->getPercentage(), 10);
    harness().step(0.25f);
    EXPECT_FLOAT_EQ(popup->getScroll()->getPercentage(), 100);
    harness().step(0.3f);
    const float half = popup->getRoller()->getContentSize().width / 2;
    EXPECT_FLOAT_EQ(popup->getRoller()->getPositionX(), half);
    // The sparkle runs once and the pop-up takes no touches.
    harness().step(1.2f);
    EXPECT_FALSE(popup->isTouchEnabled());
    popup->removeFromParent();
}

class ChatButtonTest : public ChatNoticeTest {
protected:
    void SetUp() override {
        ChatNoticeTest::SetUp();
        ChatBtn::create();
    }
    // Looks only among the direct children of the running scene, where the button's layer lives.
    // Null when there is none or when the tagged node has another type.
    ChatBtnLayer* layer() {
        return dynamic_cast<ChatBtnLayer*>(engine::Director::getInstance()->getRunningScene()->getChildByTag(
            ChatBtnLayer::kTag));
    }
};

TEST_F(ChatButtonTest, OneButtonHoweverOftenItIsMade) {
    ChatBtn::create();
    ChatBtn::create();
    auto all = testsupport::findAllByTag(link(), ChatBtnLayer::kTag);
    // SetUp has already made one button, so this is the result of three calls.
    ASSERT_EQ(all.size(), 1u);
    ASSERT_NE(layer(), nullptr);
    EXPECT_TRUE(layer()->isVisible());
    EXPECT_EQ(layer()->getButton()->getPosition(), engine::Point(160 - 145, 240 - 175));
    EXPECT_EQ(layer()->getButton()->getTouchPriority(), -128);
}

// Neither a system notice nor the player's own line starts the blinking. The press at the end of
// each round stops it, so each category has to start it anew.
TEST_F(ChatButtonTest, OtherPlayersLinesMakeItBlinkUntilPressed) {
    push(GameHeadLayer::kMsgChat, chatPush(3, "系统", "sys", 0));
    EXPECT_FALSE(layer()->isBlinking());
    push(GameHeadLayer::kMsgChat, chatPush(2, "我", "mine", 1024));
    EXPECT_FALSE(layer()->isBlinking());
    for (int category : {2, 5, 6}) {
        SCOPED_TRACE(category);
        push(GameHeadLayer::kMsgChat, chatPush(category, "他", "theirs", 2048));
        ASSERT_TRUE(layer()->isBlinking());
        // The picture changes with the state: 0000_0175.png while blinking, 0000_0174.png at rest.
        EXPECT_EQ(layer()->getButton()->getImageName(), "0000_0175.png");
        EXPECT_GT(layer()->getButton()->numberOfRunningActions(), 0u);
        // The player's own line leaves it blinking.
        push(GameHeadLayer::kMsgChat, chatPush(2, "我", "mine", 1024));
        EXPECT_TRUE(layer()->isBlinking());
        harness().stepFrames(1);
        harness().tapNode(layer()->getButton());
        EXPECT_FALSE(layer()->isBlinking());
        EXPECT_EQ(layer()->getButton()->getImageName(), "0000_0174.png");
        harness().stepFrames(1);
    }
}

// The state must not depend on being visible, so a line that arrives while the button is hidden is
// still signalled when it comes back.
TEST_F(ChatButtonTest, HiddenButtonStillTurnsToBlinking) {
    layer()->setVisible(false);
    push(GameHeadLayer::kMsgChat, chatPush(2, "他", "theirs", 2048));
    EXPECT_TRUE(layer()->isBlinking());
}

} // namespace
