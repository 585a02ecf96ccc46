// Where the hub opens the social screens: the head bar's chat button and
// notice board handler, the edict roll bar, the floating chat button, the
// new-mail indicator and the home screen's friends entry.
#include <gtest/gtest.h>

#include "GameHeadLayer.h"
#include "GameMainLayer.h"
#include "social/ChatBtn.h"
#include "social/ChatNewLayer.h"
#include "social/ChatRollBar.h"
#include "social/FriendLayer.h"
#include "social/MailLayer.h"
#include "social/NewMsgNotice.h"
#include "social/NoticeNewLayer.h"
#include "ui/BaseButton.h"
#include "game/social/SocialFixture.h"

using socialtest::SocialTest;

namespace {

class SocialWiringTest : public SocialTest {
protected:
    // Finds the first T anywhere under the hub, or null, so the same call serves for checking that
    // a screen is open and that it is not.
    template <class T>
    T* onHub() {
        return testsupport::findFirstOf<T>(hub());
    }
};

TEST_F(SocialWiringTest, EveryChatOpenerPushesTheChatScreenWithTheHeadBarShown) {
    GameHeadLayer* head = GameHeadLayer::m_instance;
    head->openChatLayer(nullptr, 0);
    ASSERT_NE(onHub<ChatNewLayer>(), nullptr);
    EXPECT_TRUE(head->isVisible());
    // Each opener's screen is removed before the next opener is tried; otherwise the old one would
    // satisfy the next check.
    MainMenuLayer::removeLayer(onHub<ChatNewLayer>());

    // A message of category 5 makes the head bar create the roll bar, which is why it is pushed
    // before the lookup by tag.
    push(GameHeadLayer::kMsgChat, socialtest::chatPush(5, "刘备", "edict"));
    auto* bar = dynamic_cast<ChatRollBar*>(head->getChildByTag(GameHeadLayer::kChatRollBarTag));
    ASSERT_NE(bar, nullptr);
    bar->openChatLayer(nullptr, 0);
    ASSERT_NE(onHub<ChatNewLayer>(), nullptr);
    MainMenuLayer::removeLayer(onHub<ChatNewLayer>());

    ChatBtn::create();
    // The button's layer is looked up in the scene by its tag, not under the hub.
    auto* floating = dynamic_cast<ChatBtnLayer*>(harness().scene()->getChildByTag(ChatBtnLayer::kTag));
    ASSERT_NE(floating, nullptr);
    floating->pressBtn(nullptr, 0);
    ChatNewLayer* chat = onHub<ChatNewLayer>();
    ASSERT_NE(chat, nullptr);
    EXPECT_EQ(chat->getZOrder(), 11);
    // The floating button hides itself while the chat is open.
    EXPECT_FALSE(floating->isVisible());
}

TEST_F(SocialWiringTest, TheNoticeBoardOpensOnlyWithoutAGuideStep) {
    // With guide step 3 the reply opens nothing; the same reply opens the board at step 0.
    GlobalData::Instance()->setguideStep(3);
    answer(GameHeadLayer::kMsgNotice, R"({"notice": {"version": "1"}})");
    EXPECT_EQ(onHub<NoticeNewLayer>(), nullptr);
    GlobalData::Instance()->setguideStep(0);
    answer(GameHeadLayer::kMsgNotice, R"({"notice": {"version": "1"}})");
    NoticeNewLayer* board = onHub<NoticeNewLayer>();
    ASSERT_NE(board, nullptr);
    EXPECT_TRUE(GameHeadLayer::m_instance->isVisible());
    // The reply names no banners, so there is no download to wait for and two frames are enough.
    harness().stepFrames(2);
    EXPECT_TRUE(board->isLaidOut());
}

TEST_F(SocialWiringTest, MailAndFriendsOpenWithTheHeadBarHidden) {
    harness().stepFrames(1);
    tap(hub()->getNewMailMsgNotice()->getButton());
    ASSERT_NE(onHub<MailLayer>(), nullptr);
    EXPECT_FALSE(GameHeadLayer::m_instance->isVisible());
    MainMenuLayer::removeLayer(onHub<MailLayer>());
    // Closing the mail screen must bring the head bar back.
    EXPECT_TRUE(GameHeadLayer::m_instance->isVisible());

    BaseButton* six = BaseButton::create();
    ASSERT_NE(six, nullptr);
    // The home screen picks the target by the sender's ID, and 6 leads to the friends screen.
    six->setID(6);
    GameMainLayer::getInstance()->sendUserInit(six, 0);
    ASSERT_NE(onHub<FriendLayer>(), nullptr);
    EXPECT_FALSE(GameHeadLayer::m_instance->isVisible());
}

} // namespace
