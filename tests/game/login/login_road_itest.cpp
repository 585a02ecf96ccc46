// The login road end to end: server list, start button, channel login in the
// shell, the platform's checks, the game server's 10100 and 11090, and each
// of the three ways 11090 leads; every failure on the way gives the start
// button back.
#include <gtest/gtest.h>

#include <ctime>

#include "GameLayerManager.h"
#include "MainMenuLayer.h"
#include "base/GlobalData.h"
#include "engine/base/Values.h"
#include "engine/director/Director.h"
#include "engine/nodes/Layer.h"
#include "engine/platform/UserDefault.h"
#include "login/LoginBackLayer.h"
#include "login/PlayerName.h"
#include "login/SelectFirstGeneralLayer.h"
#include "login/SelectServerLayer.h"
#include "social/ChatBtn.h"
#include "socket/SocketDataAndLoad.h"
#include "support/FakePlatformRoad.h"
#include "support/NodeQuery.h"
#include "support/RefMd5.h"
#include "ui/BaseButton.h"
#include "ui/ConnectResultDialog.h"

using testsupport::FakePlatform;
using testsupport::FakePlatformRoadTest;
using testsupport::refMd5Hex;

namespace {

// Runs the login against a fake platform and a fake game server. The road goes from the server
// list to the start button, the channel login, falMe/checkLogin and login/getPlayerId, and then
// over the game link with 10100 and 11090. The start button is blocked while the road is under
// way, and a failure must close the link, post one login-failed message and unblock the button.
// The failure tests rely on that: they run case after case on the same login screen.
class LoginRoadTest : public FakePlatformRoadTest {};

using Mode = FakePlatform::Mode;

} // namespace

TEST_F(LoginRoadTest, TheServerListRequestIsSignedAndTheLastServerIsTheDefault) {
    ASSERT_TRUE(waitForList());
    auto lists = platform().requests("login/login");
    ASSERT_EQ(lists.size(), 1u);
    const auto& r = lists[0];
    EXPECT_EQ(r.status, 200);
    EXPECT_TRUE(r.orderOk);
    EXPECT_TRUE(r.contentTypeOk);
    // The field is optional, so comparing with a filled true also fails when no signature was
    // checked at all.
    EXPECT_EQ(r.signatureOk, std::optional<bool>(true));
    EXPECT_EQ(r.field("appId"), "10000");
    EXPECT_EQ(r.field("source"), "an14");
    EXPECT_EQ(r.field("login_type"), "112");
    EXPECT_EQ(r.field("mac"), "aa:bb:cc:dd:ee:ff");
    EXPECT_EQ(r.field("name"), "");
    // The signed text is name, login type, timestamp and key. The name is still empty here, so the
    // text starts with 112.
    EXPECT_EQ(r.field("sign"), refMd5Hex("112" + r.field("timestamp") + platform().loginKey()));
    // The timestamp is in seconds; the margin of 5 allows for the time the test itself takes.
    EXPECT_NEAR(std::stol(r.field("timestamp")), static_cast<long>(std::time(nullptr)), 5);

    auto versions = platform().requests("version/checkVersion");
    ASSERT_EQ(versions.size(), 1u);
    EXPECT_TRUE(versions[0].orderOk);
    EXPECT_EQ(versions[0].field("version"), "1.0.0");
    EXPECT_EQ(versions[0].field("source"), "an14");

    // The last server entered is chosen and stored.
    engine::UserDefault* defaults = engine::UserDefault::getInstance();
    // These entries are written as soon as the list is in, before anything is pressed.
    EXPECT_EQ(defaults->getStringForKey("serverName"), "本地一服");
    EXPECT_EQ(defaults->getStringForKey("serverID"), "1");
    EXPECT_EQ(defaults->getStringForKey("url"), platform().httpBase());
    EXPECT_EQ(defaults->getStringForKey("DefaultUserID"), "aa:bb:cc:dd:ee:ff");
    EXPECT_EQ(loginBack()->getServerAddress(), "127.0.0.1");
    EXPECT_EQ(loginBack()->getServerPort(), std::to_string(game.port()));
    engine::Dictionary* data = loginBack()->getHttpLoginData();
    ASSERT_NE(data, nullptr);
    // One dictionary holds values of the user (uid, login_type, name) next to those of the chosen
    // server (id, status). The name is the user's, not the server's.
    EXPECT_EQ(data->valueForKey("uid"), "5001");
    EXPECT_EQ(data->valueForKey("login_type"), "112");
    EXPECT_EQ(data->valueForKey("name"), "devplayer");
    EXPECT_EQ(data->valueForKey("id"), "1");
    EXPECT_EQ(data->valueForKey("status"), "0");
    EXPECT_TRUE(startTouchable());
}

TEST_F(LoginRoadTest, FromTheStartButtonToEachWayOf11090) {
    struct Way {
        int status;
        const char* name;
    } ways[] = {{0, "hub"}, {1, "role creation"}, {2, "first general"}};
    // The order matters: the hub is reached from the first login screen, and the other two ways
    // start by going back, once from the hub and once from role creation.
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        if (way.status != 0) {
            // A fresh road: back to the login screen first.
            LoginBackLayer::goBackLogin();
        }
        ASSERT_TRUE(waitForList());
        ASSERT_TRUE(pressStart());
        // Blocked from the press on, so a second press cannot start a second login.
        EXPECT_FALSE(startTouchable());
        channelLogin("u-7", "sess-123", "刘备");
        // The lock is already held when the channel login returns, before any platform reply has
        // been handled.
        EXPECT_EQ(link()->getLockedId(), SocketDataAndLoad::kLoginLockId);

        auto command = waitForCommand(10100);
        ASSERT_TRUE(command);
        EXPECT_TRUE(command->signatureValid);
        // The player id from login/getPlayerId, which the game commands carry from here on.
        EXPECT_EQ(command->userId, "1024");
        EXPECT_EQ(command->args, (std::vector<std::string>{"Pixel 7", "13"}));
        // 11090 follows the answer to 10100, so this reply has to come first.
        reply(10100, R"({"m": {}})");
        command = waitForCommand(11090);
        ASSERT_TRUE(command);
        EXPECT_TRUE(command->args.empty() || command->args == std::vector<std::string>{""});
        // The status is spliced in as a bare number, giving for example {"m": {"status": 2}}. As
        // text it would be refused.
        reply(11090, R"({"m": {"status": )" + std::to_string(way.status) + "}}");

        if (way.status == 0) {
            // Status 0 removes the login layer altogether, whereas the other two keep it as the
            // parent of the next screen.
            ASSERT_TRUE(stepUntil([] { return !LoginBackLayer::isExistInstance(); }));
            engine::Layer* main = GameLayerManager::getMainLayer();
            ASSERT_EQ(main->getChildrenCount(), 1u);
            EXPECT_EQ(main->getChildren()[0], MainMenuLayer::existing());
            // The floating chat button came with the hub, on the scene itself.
            EXPECT_NE(dynamic_cast<ChatBtnLayer*>(harness().scene()->getChildByTag(ChatBtnLayer::kTag)), nullptr);
        } else {
            // The server list going away is the sign that 11090 has been handled.
            ASSERT_TRUE(stepUntil([this] { return !servers(); }));
            LoginBackLayer* back = loginBack();
            ASSERT_NE(back, nullptr);
            // Only the next screen of the road: role creation or the first general.
            ASSERT_EQ(back->getChildrenCount(), 1u);
            engine::Node* next = back->getChildren()[0];
            if (way.status == 1) {
                EXPECT_NE(dynamic_cast<PlayerName*>(next), nullptr);
            } else {
                EXPECT_NE(dynamic_cast<SelectFirstGeneralLayer*>(next), nullptr);
            }
            EXPECT_EQ(back->getBackgroundA(), nullptr);
            EXPECT_EQ(GameLayerManager::getMainLayer()->getChildrenCount(), 1u);
            EXPECT_EQ(GameLayerManager::getMainLayer()->getChildren()[0], back);
            EXPECT_TRUE(back->isRunning());
        }

        // The platform saw the channel check, then the signed game login.
        auto checks = platform().requests("falMe/checkLogin");
        // Requests pile up over the three rounds, so the last one belongs to this round.
        ASSERT_FALSE(checks.empty());
        // Comparing the whole list fixes the order of the fields and rules out any extra one.
        EXPECT_EQ(checks.back().fields,
                  (std::vector<std::pair<std::string, std::string>>{{"sessionid", "sess-123"}, {"userId", "u-7"}}));
        auto logins = platform().requests("login/getPlayerId");
        ASSERT_FALSE(logins.empty());
        const auto& g = logins.back();
        EXPECT_TRUE(g.orderOk);
        EXPECT_EQ(g.signatureOk, std::optional<bool>(true));
        // Two identities travel together: uid comes from the server list reply, name is the
        // channel's user id.
        EXPECT_EQ(g.field("uid"), "5001");
        EXPECT_EQ(g.field("serverid"), "1");
        EXPECT_EQ(g.field("name"), "u-7");
        EXPECT_EQ(g.field("login_type"), "112");
        EXPECT_EQ(g.field("source"), "an14");
        EXPECT_EQ(g.field("mac"), "aa:bb:cc:dd:ee:ff");
        // Same rule as for the list, now with a name: "u-7" and "112" join to "u-7112" before the
        // timestamp and the key.
        EXPECT_EQ(g.field("sign"), refMd5Hex("u-7112" + g.field("timestamp") + platform().loginKey()));
        EXPECT_EQ(GlobalData::getUserId(), "1024");
        // The channel's user id and the display name are stored under separate keys, "nameid" and
        // "uname".
        EXPECT_EQ(engine::UserDefault::getInstance()->getStringForKey("nameid"), "u-7");
        EXPECT_EQ(engine::UserDefault::getInstance()->getStringForKey("uname"), "刘备");
    }
    // The session token never reached the log.
    EXPECT_FALSE(harness().logContains("sess-123"));
    // In place of the token the line has <8>; "sess-123" is eight characters long.
    EXPECT_TRUE(harness().logContains("开始游戏....u-7,<8>,刘备"));
}

TEST_F(LoginRoadTest, EachPlatformFailureToastsAndGivesTheStartButtonBack) {
    // The same four faults at both platform steps; the toast tells which step failed.
    struct Case {
        const char* route;
        Mode mode;
        const char* toast;
    } cases[] = {
        {"falMe/checkLogin", Mode::ServerError, "登陆失败！"},
        {"falMe/checkLogin", Mode::Close, "登陆失败！"},
        {"falMe/checkLogin", Mode::NotJson, "登陆失败！"},
        {"falMe/checkLogin", Mode::Refuse, "登陆失败！"},
        {"login/getPlayerId", Mode::ServerError, "登陆未知错误"},
        {"login/getPlayerId", Mode::Close, "登陆未知错误"},
        {"login/getPlayerId", Mode::NotJson, "登陆未知错误"},
        {"login/getPlayerId", Mode::Refuse, "登陆未知错误"},
    };
    ASSERT_TRUE(waitForList());
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.route) + " mode " + std::to_string(static_cast<int>(c.mode)));
        // Set before the press and put back to Ok at the end of the round, since the next case may
        // need this route to work.
        platform().setMode(c.route, c.mode);
        clearToasts();
        const int failed = postCount(LoginBackLayer::kLoginFailedMsg);
        ASSERT_TRUE(pressStart());
        EXPECT_FALSE(startTouchable());
        channelLogin();
        ASSERT_TRUE(waitForStartBack());
        EXPECT_TRUE(toasted(c.toast));
        // Exactly one message per failure; a second one would mean the failure was handled twice.
        EXPECT_EQ(postCount(LoginBackLayer::kLoginFailedMsg), failed + 1);
        EXPECT_EQ(loginBack()->getRoad(), LoginBackLayer::Road::Idle);
        EXPECT_FALSE(link()->isConnecting() || link()->isConnected());
        platform().setMode(c.route, Mode::Ok);
    }
    // The game server is not contacted until login/getPlayerId has succeeded, so none of these
    // cases may reach it.
    EXPECT_EQ(game.connectionCount(), 0);
}

TEST_F(LoginRoadTest, AGameLoginWithoutAUsablePlayerIdOpensNoConnection) {
    // The id must be a positive whole number in range. These replies leave it out or give text,
    // zero, a negative, a fraction, an array, null, or 4294967296, which is 2 to the power 32 and
    // would become 0 if cut to 32 bits. The status is 1 throughout, so it alone does not make a
    // login valid.
    const char* replies[] = {
        R"({"status": 1})",
        R"({"playerId": "1024", "status": 1})",
        R"({"playerId": 0, "status": 1})",
        R"({"playerId": -5, "status": 1})",
        R"({"playerId": 1024.5, "status": 1})",
        R"({"playerId": [1024], "status": 1})",
        R"({"playerId": 4294967296, "status": 1})",
        R"({"playerId": null, "status": 1})",
    };
    // Kept to show that a refused id is not stored on the way to the failure.
    const std::string before = GlobalData::getUserId();
    ASSERT_TRUE(waitForList());
    for (const char* reply : replies) {
        SCOPED_TRACE(reply);
        platform().setReply("login/getPlayerId", std::string(reply));
        clearToasts();
        const int failed = postCount(LoginBackLayer::kLoginFailedMsg);
        ASSERT_TRUE(pressStart());
        channelLogin();
        ASSERT_TRUE(waitForStartBack());
        EXPECT_TRUE(toasted("登陆未知错误"));
        EXPECT_EQ(postCount(LoginBackLayer::kLoginFailedMsg), failed + 1);
        EXPECT_EQ(loginBack()->getRoad(), LoginBackLayer::Road::Idle);
        EXPECT_FALSE(link()->isConnecting() || link()->isConnected());
        EXPECT_EQ(GlobalData::getUserId(), before);
    }
    // Gives a connection that starts late the time to show up before the count is read.
    settle(10);
    EXPECT_EQ(game.connectionCount(), 0);
    EXPECT_TRUE(harness().logContains("LoginBackLayer: the game login gave no usable player id"));
}

TEST_F(LoginRoadTest, AnErrorReplyOrNoReplyFromTheGameServerGivesTheStartButtonBack) {
    struct Case {
        const char* name;
        int id;          // the command answered wrongly
        int isCode;      // 1: error reply; 0 with status: a plain reply
        std::string body;
        const char* toast;  // what the link toasts, or null
    } cases[] = {
        {"10100 refused", 10100, 1, R"({"m": {"message": "服务器繁忙"}})", "服务器繁忙"},
        {"11090 refused", 11090, 1, R"({"m": {"message": "账号已封停"}})", "账号已封停"},
        {"11090 unknown status", 11090, 0, R"({"m": {"status": 7}})", nullptr},
        // 0 is the hub: only a real integer 0 may take the player there.
        {"11090 without a status", 11090, 0, R"({"m": {}})", nullptr},
        {"11090 status as text", 11090, 0, R"({"m": {"status": "0"}})", nullptr},
        {"11090 status as an array", 11090, 0, R"({"m": {"status": [0]}})", nullptr},
        {"11090 status as a real", 11090, 0, R"({"m": {"status": 0.0}})", nullptr},
        {"11090 status null", 11090, 0, R"({"m": {"status": null}})", nullptr},
        {"11090 m as text", 11090, 0, R"({"m": "0"})", nullptr},
    };
    ASSERT_TRUE(waitForList());
    // Carried through the loop and raised by one per case, so a message that is missing or doubled
    // shows up in the case that caused it.
    int failed = postCount(LoginBackLayer::kLoginFailedMsg);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clearToasts();
        ASSERT_TRUE(pressStart());
        channelLogin();
        ASSERT_TRUE(waitForCommand(10100));
        // To fail at 11090 the road must first get past 10100, which is therefore answered
        // normally.
        if (c.id == 11090) {
            reply(10100, R"({"m": {}})");
            ASSERT_TRUE(waitForCommand(11090));
        }
        reply(c.id, c.body, c.isCode);
        ASSERT_TRUE(waitForStartBack());
        // Null means that the case makes no claim about toasts, not that none may appear.
        if (c.toast) {
            EXPECT_TRUE(toasted(c.toast));
        }
        // Still the server list, the link closed, the road's handlers ready.
        EXPECT_NE(servers(), nullptr);
        EXPECT_FALSE(MainMenuLayer::existing());
        EXPECT_EQ(postCount(LoginBackLayer::kLoginFailedMsg), ++failed);
        EXPECT_FALSE(link()->isConnected());
        // Both commands must still lead to this login screen, because the next case runs on it
        // without a new one.
        EXPECT_EQ(SocketDataAndLoad::findMsgObj(10100), loginBack());
        EXPECT_EQ(SocketDataAndLoad::findMsgObj(11090), loginBack());
        // A refusal by a server that was reached opens no dialog; that is for a failed connection,
        // as in the next test.
        EXPECT_TRUE(dialogs().empty());
    }

    // No reply at all: the busy lock runs out (10 s of connected time).
    clearToasts();
    ASSERT_TRUE(pressStart());
    channelLogin();
    ASSERT_TRUE(waitForCommand(10100));
    // Just beyond the 10 seconds of the busy lock.
    harness().step(10.5f);
    ASSERT_TRUE(waitForStartBack());
    EXPECT_TRUE(toasted("网络延迟，请稍后再试"));
    EXPECT_FALSE(link()->isConnected());
}

TEST_F(LoginRoadTest, AnUnreachableGameServerOpensTheDialogWhoseButtonGoesBackToLogin) {
    // Must come before the list is fetched, because the login screen takes the game port from the
    // list.
    platform().setGamePort(testsupport::FakeGameServer::closedPort());
    ASSERT_TRUE(waitForList());
    // The object id is compared instead of the pointer, since a new screen could be given the
    // address of the old one.
    const uint64_t first = loginBack()->objectId();
    ASSERT_TRUE(pressStart());
    channelLogin();
    ASSERT_TRUE(stepUntil([this] { return !dialogs().empty(); }));
    EXPECT_EQ(dialogs(), std::vector<std::string>{"无法连接服务器,请检查网络!"});
    // The start button is already back while the dialog is still open, before its button is
    // tapped.
    ASSERT_TRUE(waitForStartBack());
    auto* dialog = testsupport::findFirstOf<ConnectResultDialog>(harness().scene());
    ASSERT_NE(dialog, nullptr);
    harness().stepFrames(1);
    ASSERT_TRUE(harness().tapNode(dialog->getSureButton()));
    harness().stepFrames(1);
    EXPECT_EQ(testsupport::findFirstOf<ConnectResultDialog>(harness().scene()), nullptr);
    // A fresh login screen, which asks for the list again.
    ASSERT_NE(loginBack(), nullptr);
    EXPECT_NE(loginBack()->objectId(), first);
    ASSERT_TRUE(waitForList());
    // One request from the first screen and one from the fresh screen.
    EXPECT_EQ(platform().count("login/login"), 2u);
}

TEST_F(LoginRoadTest, StartWithoutAServerOrOnOneUnderMaintenanceToastsAndStaysTouchable) {
    struct Case {
        const char* name;
        const char* list;
        const char* toast;
    } cases[] = {
        {"no server", R"({"lastServerId": 0, "user": {"login_type": 112, "name": "p", "uid": 1}, "servers": []})",
         "服务器正在维护中，请稍后再试！"},
        {"maintenance",
         R"({"lastServerId": 2, "user": {"login_type": 112, "name": "p", "uid": 1}, "servers": [
            {"id": 2, "detail": "0", "name": "二服", "status": 3, "ip": "$gameHost", "port": "$gamePort", "url": ""}]})",
         "当前服务器正在维护中，请稍后再试！"},
    };
    // The first list has no servers, so nothing can be chosen; the second has one, whose status 3
    // stands for maintenance. The two toasts differ in their opening words.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform().setReply("login/login", std::string(c.list));
        // The reply is set first, as the new login screen asks for the list by itself.
        LoginBackLayer::goBackLogin();
        ASSERT_TRUE(waitForList());
        clearToasts();
        harness().stepFrames(1);
        ASSERT_TRUE(harness().tapNode(startButton()));
        EXPECT_TRUE(toasted(c.toast));
        EXPECT_TRUE(startTouchable());
        // The shell was never asked to log in, so the press was refused before the channel login.
        EXPECT_EQ(javaCalls().find("accountLogin"), std::string::npos);
    }
}

TEST_F(LoginRoadTest, TheLoginTimeOutReleasesTheLockAndGivesTheStartButtonBack) {
    ASSERT_TRUE(waitForList());
    ASSERT_TRUE(pressStart());
    // This test calls the account login directly, so it takes the lock that a channel login would
    // already hold at this point.
    SocketDataAndLoad::lockMsg(SocketDataAndLoad::kLoginLockId, true);
    loginBack()->startAccountLogin("someone@example.com");
    // The two steps enclose the limit: nothing at 19.9 seconds, the toast by 20.1.
    harness().step(19.9f);
    EXPECT_FALSE(toasted("登陆延迟"));
    harness().step(0.2f);
    EXPECT_TRUE(toasted("登陆延迟"));
    // -1 means that no lock is held.
    EXPECT_EQ(link()->getLockedId(), -1);
    EXPECT_TRUE(startTouchable());

    // A successful game login disarms it.
    loginBack()->startLoginTimeOutCheck();
    loginBack()->stopLoginTimeOutCheck();
    // The toast from the first part would otherwise still be found below.
    clearToasts();
    // Longer than the limit, so a check that was still armed would have raised its toast.
    harness().step(21);
    EXPECT_FALSE(toasted("登陆延迟"));
}
