// The login background itself: the seamless scroll, the button sound, and
// the login checks of the channels this build does not drive.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/audio/SimpleAudioEngine.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/sprites/Sprite.h"
#include "login/LoginBackLayer.h"
#include "platform/SDKNupraJniHelper.h"
#include "support/FakePlatformRoad.h"
#include "ui/BaseButton.h"

using testsupport::FakePlatform;
using testsupport::FakePlatformRoadTest;

namespace {

// The scroll test needs nothing beyond the login background, while the other two first wait for
// the server list. The channel test also fills the SDKNupraJniHelper singleton, so this fixture
// adds the teardown for it.
class LoginScreenTest : public FakePlatformRoadTest {
protected:
    // The helper outlives a single test unless it is destroyed here. Without this, the tokens and
    // user id stored by the nupra case would still be there for the next test in the process.
    void TearDown() override {
        SDKNupraJniHelper::destroy();
        FakePlatformRoadTest::TearDown();
    }
};

} // namespace

TEST_F(LoginScreenTest, TheTwoBackgroundsScrollHalfAPointAFrameWithoutAGap) {
    LoginBackLayer* back = loginBack();
    ASSERT_NE(back, nullptr);
    engine::Sprite* a = back->getBackgroundA();
    engine::Sprite* b = back->getBackgroundB();
    ASSERT_TRUE(a && b);
    const float width = a->getContentSize().width;
    ASSERT_GT(width, 0);
    EXPECT_EQ(a->getPositionX(), 0);
    EXPECT_EQ(b->getPositionX(), width);
    // How many frames pass before the first movement is not fixed, so the test waits for it and
    // works out the frame number from the position afterwards.
    ASSERT_TRUE(stepUntil([a] { return a->getPositionX() < 0; }));
    // At half a point a frame, a position of -1.5 means three frames are done. Rounding instead of
    // truncating keeps a tiny float error from losing a frame.
    const int done = static_cast<int>(std::lround(-a->getPositionX() / 0.5f));
    // The frames one background needs to travel its own width: a width of 960 would give 1920.
    const int swap = static_cast<int>(width / 0.5f);
    // Two widths of travel bring both backgrounds back to where they started, which the checks
    // after the loop rely on.
    for (int frame = done; frame < 2 * swap; ++frame) {
        // After one full width, A has left on the left and been put back on the right, while B has
        // arrived at 0. The two have changed places.
        if (frame == swap) {
            EXPECT_EQ(a->getPositionX(), width);
            EXPECT_EQ(b->getPositionX(), 0);
        }
        // The distance must equal the width exactly, whichever of the two is in front: more would
        // be a gap, less an overlap. The assert stops at the first bad frame instead of reporting
        // thousands.
        ASSERT_EQ(std::fabs(a->getPositionX() - b->getPositionX()), width) << "frame " << frame;
        harness().stepFrames(1);
    }
    EXPECT_EQ(a->getPositionX(), 0);
    EXPECT_EQ(b->getPositionX(), width);

    // The extra reference keeps the sprite alive after the layer drops it, so its parent can still
    // be asked for. The release below balances it.
    a->retain();
    back->removeScrollBg();
    EXPECT_EQ(back->getBackgroundA(), nullptr);
    EXPECT_EQ(a->getParent(), nullptr);
    a->release();
}

TEST_F(LoginScreenTest, EveryButtonPressPlaysTheClickOnce) {
    ASSERT_TRUE(waitForList());
    // Sounds played while the list was loading are dropped, so the count below belongs to the one
    // message posted next.
    engine::SimpleAudioEngine::getInstance()->clearCalls();
    // The message is posted directly instead of tapping a button, and no frame is stepped
    // afterwards, so the sound has to be played within the post itself.
    engine::NotificationCenter::getInstance()->postNotification(BaseButton::kSoundEffectMsg);
    std::vector<engine::AudioCall> effects;
    for (const auto& c : engine::SimpleAudioEngine::getInstance()->getCalls()) {
        if (c.name == "playEffect") effects.push_back(c);
    }
    // Exactly one: a second listener for the same message would show up here as two effects.
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_EQ(effects[0].args[0], "Music/BUTTON.ogg");
}

TEST_F(LoginScreenTest, TheOtherChannelsChecksPostTheirFormsAndLogInWithTheirNames) {
    // The fields are compared as a vector, so their order counts as well as their values. The
    // expected name is either the id passed in (vorn: v1) or one taken from the reply (nupra: id
    // n9 instead of code c1, pivet: account acc-6). The refused pelto reply still carries an id,
    // which must not be used.
    struct Case {
        const char* channel;
        std::function<void()> check;
        const char* route;
        std::vector<std::pair<std::string, std::string>> fields;
        const char* reply;
        std::string name;  // the game login's name, "" for a refused check
    } cases[] = {
        {"vorn", [] { LoginBackLayer::checkingVornUin("v1", "s1"); }, "vorn/login",
         {{"uin", "v1"}, {"sessionId", "s1"}}, R"({"status": 1})", "v1"},
        {"jexo", [] { LoginBackLayer::checkingJexoUin("j1", "s2"); }, "jexo/login",
         {{"session", "s2"}, {"uid", "j1"}}, R"({"errcode": 200})", "j1"},
        {"jexo refused", [] { LoginBackLayer::checkingJexoUin("j1", "s2"); }, "jexo/login",
         {{"session", "s2"}, {"uid", "j1"}}, R"({"errcode": 0})", ""},
        {"nupra", [] { LoginBackLayer::checkingNupraUin("c1"); }, "nupra/login", {{"code", "c1"}},
         R"({"status": 1, "access_token": "A1", "refresh_token": "R1", "id": "n9"})", "n9"},
        {"quib", [] { LoginBackLayer::checkingQuibUin("q1", "t1"); }, "quib/login",
         {{"mid", "q1"}, {"token", "t1"}}, R"({"error_code": 0})", "q1"},
        {"quib not json", [] { LoginBackLayer::checkingQuibUin("q1", "t1"); }, "quib/login",
         {{"mid", "q1"}, {"token", "t1"}}, "<html>", ""},
        {"wetch", [] { LoginBackLayer::checkingWetchUin("w1", "s3"); }, "wetch/login", {{"sessionId", "s3"}},
         R"({"errcode": 0})", "w1"},
        {"drumo", [] { LoginBackLayer::checkingDrumoUin("d1", "100", "abc"); }, "drumo/validateLogin",
         {{"userId", "d1"}, {"timestamp", "100"}, {"sign", "abc"}}, R"({"status": 1})", "d1"},
        {"grosti", [] { LoginBackLayer::checkingGrostiUin("g1", "t4", "r4"); }, "grosti/loginCheck",
         {{"lpsust", "t4"}, {"realm", "r4"}}, R"({"status": 1})", "g1"},
        {"yorle", [] { LoginBackLayer::checkingYorleUin("y1", "t5"); }, "yorle/checkLogin",
         {{"token", "t5"}, {"userId", "y1"}}, R"({"status": 1})", "y1"},
        {"pivet", [] { LoginBackLayer::checkingPivetUin("p1", "s6"); }, "pivet/checkLogin",
         {{"sessionid", "s6"}, {"userId", "p1"}}, R"({"status": 1, "account": "acc-6"})", "acc-6"},
        {"hamix", [] { LoginBackLayer::checkingHamixUin("h1"); }, "hamix/checkLogin", {{"userId", "h1"}},
         R"({"status": 1, "id": "h9"})", "h9"},
        {"pelto", [] { LoginBackLayer::checkingPeltoUin("e1"); }, "pelto/checkLogin", {{"userId", "e1"}},
         R"({"status": 1, "id": "e9"})", "e9"},
        {"pelto refused", [] { LoginBackLayer::checkingPeltoUin("e1"); }, "pelto/checkLogin", {{"userId", "e1"}},
         R"({"status": 0, "id": "e9"})", ""},
    };
    ASSERT_TRUE(waitForList());
    // The game login stops at the platform: each case ends back at the list.
    platform().setMode("login/getPlayerId", FakePlatform::Mode::Refuse);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.channel);
        platform().setReply(c.route, std::string(c.reply));
        // Counts are taken before each case and compared as one more, because jexo, quib and pelto
        // use their route twice and the game login route is shared by all accepted cases.
        const std::size_t checks = platform().count(c.route);
        const std::size_t logins = platform().count("login/getPlayerId");
        clearToasts();
        const int failed = postCount(LoginBackLayer::kLoginFailedMsg);
        c.check();
        // The lock must already be held when the check returns, before any frame is stepped.
        EXPECT_EQ(link()->getLockedId(), SocketDataAndLoad::kLoginLockId);
        ASSERT_TRUE(stepUntil([&] { return platform().count(c.route) == checks + 1; }));
        EXPECT_EQ(platform().requests(c.route).back().fields, c.fields);
        // Both outcomes end in this message: a refused check posts it itself, an accepted one gets
        // it when the game login is refused. That makes it a common point to wait for.
        ASSERT_TRUE(stepUntil([&] { return postCount(LoginBackLayer::kLoginFailedMsg) == failed + 1; }));
        EXPECT_EQ(link()->getLockedId(), -1);
        if (c.name.empty()) {
            EXPECT_TRUE(toasted("登陆失败！"));
            EXPECT_EQ(platform().count("login/getPlayerId"), logins);
        } else {
            // An accepted check goes on to exactly one game login. The toast differs from that of
            // a refused check, which shows which of the two steps failed.
            ASSERT_EQ(platform().count("login/getPlayerId"), logins + 1);
            EXPECT_EQ(platform().requests("login/getPlayerId").back().field("name"), c.name);
            EXPECT_TRUE(toasted("登陆未知错误"));
        }
    }
    // The cases after nupra leave these values alone, so they can be read once the loop is over.
    SDKNupraJniHelper* nupra = SDKNupraJniHelper::shareInstance();
    EXPECT_EQ(nupra->accessToken(), "A1");
    EXPECT_EQ(nupra->refreshToken(), "R1");
    EXPECT_EQ(nupra->userId(), "n9");
}
