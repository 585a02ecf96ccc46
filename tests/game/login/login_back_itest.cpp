// The way back to the login screen: twice in a row from the hub, with a
// channel check still pending, and channel logins that come while no login
// screen is up.
#include <gtest/gtest.h>

#include "GameHeadLayer.h"
#include "GameLayerManager.h"
#include "GameMainLayer.h"
#include "MainMenuLayer.h"
#include "base/GlobalData.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "engine/base/Values.h"
#include "engine/nodes/Layer.h"
#include "engine/platform/MessageBox.h"
#include "engine/platform/UserDefault.h"
#include "login/LoginBackLayer.h"
#include "platform/ShellNatives.h"
#include "socket/SocketDataAndLoad.h"
#include "support/FakePlatformRoad.h"

using testsupport::FakePlatformRoadTest;

namespace {

class LoginBackTest : public FakePlatformRoadTest {
protected:
    // The road up to the hub.
    bool enterGame() {
        if (!reachCheckUser()) return false;
        reply(11090, R"({"m": {"status": 0}})");
        return stepUntil([] { return !LoginBackLayer::isExistInstance() && MainMenuLayer::existing(); });
    }
    static bool has(const std::vector<engine::AudioCall>& calls, const std::string& name) {
        for (const auto& c : calls) {
            if (c.name == name) return true;
        }
        return false;
    }
};

} // namespace

TEST_F(LoginBackTest, TwiceFromTheHubLeavesOneFreshLoginScreenAndNothingElse) {
    ASSERT_TRUE(enterGame());
    GlobalData::appendBounded(GlobalData::Instance()->playerChat, engine::String::create("chat line"));
    GlobalData::Instance()->setMainPage(false);
    engine::Node* chatButton = engine::Node::create();
    harness().scene()->addChild(chatButton, 0, LoginBackLayer::kChatButtonTag);
    engine::SimpleAudioEngine::getInstance()->clearCalls();
    const int closes = postCount("CloseBaseDialogLayerMsg");

    LoginBackLayer::goBackLogin();
    LoginBackLayer::goBackLogin();
    harness().stepFrames(1);

    engine::Layer* main = GameLayerManager::getMainLayer();
    ASSERT_EQ(main->getChildrenCount(), 1u);
    ASSERT_TRUE(LoginBackLayer::isExistInstance());
    LoginBackLayer* back = LoginBackLayer::getInstance();
    EXPECT_EQ(main->getChildren()[0], back);
    EXPECT_TRUE(back->isRunning());
    EXPECT_EQ(MainMenuLayer::existing(), nullptr);
    EXPECT_EQ(GameHeadLayer::m_instance, nullptr);
    EXPECT_EQ(GameMainLayer::m_instance, nullptr);
    EXPECT_EQ(harness().scene()->getChildByTag(LoginBackLayer::kChatButtonTag), nullptr);
    EXPECT_EQ(GlobalData::Instance()->playerChat->count(), 0u);
    EXPECT_TRUE(GlobalData::Instance()->getMainPage());
    EXPECT_EQ(postCount("CloseBaseDialogLayerMsg"), closes + 2);

    // The link is idle: no lock, no queued command, no connection, and the
    // only handlers are the new login screen's.
    EXPECT_EQ(link()->getLockedId(), -1);
    EXPECT_EQ(link()->getSendQueueLength(), 0u);
    EXPECT_FALSE(link()->isConnected());
    EXPECT_FALSE(link()->getIsPopupWarnDialog());
    EXPECT_EQ(SocketDataAndLoad::findMsgObj(LoginBackLayer::kGameLoginMsg), back);
    EXPECT_EQ(SocketDataAndLoad::findMsgObj(LoginBackLayer::kCheckUserMsg), back);
    SocketDataAndLoad::unregisterOnMsg(LoginBackLayer::kGameLoginMsg, back);
    EXPECT_EQ(SocketDataAndLoad::findMsgObj(LoginBackLayer::kGameLoginMsg), nullptr);
    SocketDataAndLoad::registerOnMsg(LoginBackLayer::kGameLoginMsg, back, msg_selector(LoginBackLayer::getGameLoginMsg));

    // Music stopped and started again, and no stack operation missed its stack.
    const auto calls = engine::SimpleAudioEngine::getInstance()->getCalls();
    EXPECT_TRUE(has(calls, "stopBackgroundMusic"));
    EXPECT_TRUE(has(calls, "playBackgroundMusic"));
    for (const auto& box : engine::MessageBox::records()) EXPECT_NE(box.title, "Assert error") << box.message;

    // The fresh screen takes the whole road again.
    ASSERT_TRUE(enterGame());
}

TEST_F(LoginBackTest, AReplyForALoginScreenThatIsGoneChangesNothing) {
    ASSERT_TRUE(waitForList());
    platform().hold("falMe/checkLogin");
    ASSERT_TRUE(pressStart());
    channelLogin();
    ASSERT_TRUE(platform().waitForRequests("falMe/checkLogin", 1));
    LoginBackLayer::goBackLogin();
    const int failed = postCount(LoginBackLayer::kLoginFailedMsg);
    clearToasts();

    // The held check answers "valid" to the screen that is gone; the fresh
    // screen's list comes after it.
    platform().release("falMe/checkLogin");
    ASSERT_TRUE(waitForList());
    settle(30);
    EXPECT_EQ(platform().count("login/getPlayerId"), 0u);
    EXPECT_EQ(postCount(LoginBackLayer::kLoginFailedMsg), failed);
    EXPECT_TRUE(toasts().empty());
    EXPECT_EQ(LoginBackLayer::getInstance()->getRoad(), LoginBackLayer::Road::Idle);
    EXPECT_EQ(game.connectionCount(), 0);
    EXPECT_TRUE(startTouchable());
}

TEST_F(LoginBackTest, AChannelLoginWhileNoLoginScreenIsUpIsDropped) {
    ASSERT_TRUE(enterGame());
    const std::size_t checks = platform().count("falMe/checkLogin");
    const std::size_t logins = platform().count("login/getPlayerId");
    engine::UserDefault::getInstance()->setStringForKey("nameid", "u-7");

    loginAndStartGame("late-user", "late-session", "晚到");
    loginDerector("late-account");
    settle(20);
    EXPECT_FALSE(LoginBackLayer::isExistInstance());
    EXPECT_EQ(platform().count("falMe/checkLogin"), checks);
    EXPECT_EQ(platform().count("login/getPlayerId"), logins);
    EXPECT_NE(link()->getLockedId(), SocketDataAndLoad::kLoginLockId);
    EXPECT_EQ(engine::UserDefault::getInstance()->getStringForKey("nameid"), "u-7");
    EXPECT_TRUE(harness().logContains("channel login without a login screen, dropped"));
    EXPECT_TRUE(harness().logContains("account login without a login screen, dropped"));
    EXPECT_FALSE(harness().logContains("late-session"));

    // Straight to the game login with no server chosen (a login screen whose
    // list has not come): refused, nothing sent.
    LoginBackLayer::goBackLogin();
    clearToasts();
    loginDerector("someone");
    EXPECT_TRUE(toasted("登陆未知错误"));
    EXPECT_EQ(platform().count("login/getPlayerId"), logins);
}
