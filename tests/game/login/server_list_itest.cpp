// The server list against the fake platform: the default choice, the modal
// list and what choosing in it stores, the resend while no reply comes,
// at most one request on its way (a held, a hanging and a trickling
// platform), a failed reply and the test platform's extra entry.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <set>
#include <thread>

#include <json/json.h>

#include "engine/base/Values.h"
#include "engine/labels/LabelTTF.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/platform/UserDefault.h"
#include "engine/views/TableView.h"
#include "login/LoginBackLayer.h"
#include "login/SelectServerLayer.h"
#include "login/ServerListBar.h"
#include "login/ServerListLayer.h"
#include "socket/LoginHttp.h"
#include "support/FakePlatformRoad.h"
#include "support/NodeQuery.h"
#include "ui/BaseButton.h"
#include "ui/VariableLabelTTF.h"

using testsupport::FakePlatform;
using testsupport::FakePlatformConfig;
using testsupport::FakePlatformRoadTest;
using Mode = FakePlatform::Mode;

namespace {

// A list reply: n servers "S<i>" with ids 1..n on the fake game server.
std::string serverList(int n, int lastServerId, const std::set<int>& recommended, bool detailAsNumber = false,
                       const std::map<int, int>& statuses = {}) {
    // Server ids start at 1, so a lastServerId of 0 stands for no last server. The game host and
    // port are written as placeholders that the client receives filled in: the default-choice test
    // compares the stored port with the real one.
    Json::Value root;
    root["lastServerId"] = lastServerId;
    root["user"]["login_type"] = 112;
    root["user"]["name"] = "p";
    root["user"]["uid"] = 77;
    root["servers"] = Json::Value(Json::arrayValue);
    for (int i = 1; i <= n; ++i) {
        Json::Value s;
        s["id"] = i;
        // A detail of 1 marks a recommended server. It can be written as text or as a number, so
        // both forms can be tested.
        const bool rec = recommended.count(i) > 0;
        if (detailAsNumber) {
            s["detail"] = rec ? 1 : 0;
        } else {
            s["detail"] = rec ? "1" : "0";
        }
        s["name"] = "S" + std::to_string(i);
        // Servers not named in the map get status 0.
        s["status"] = statuses.count(i) ? statuses.at(i) : 0;
        s["ip"] = "$gameHost";
        s["port"] = "$gamePort";
        // The address differs by id, so a test can tell whose address was stored.
        s["url"] = "http://127.0.0.1:1/cs" + std::to_string(i) + "/";
        root["servers"].append(s);
    }
    return Json::writeString(Json::StreamWriterBuilder(), root);
}

// Tests set the platform's reply or mode, let the login road ask for the list, and then look at
// the server screen, the modal list and the user defaults. relist() starts a further round within
// the same test.
class ServerListTest : public FakePlatformRoadTest {
protected:
    engine::UserDefault* defaults() { return engine::UserDefault::getInstance(); }
    // Null when the screen has no name row.
    engine::LabelTTF* nameLabel() {
        VariableLabelTTF* row = servers()->getServerNameLabel();
        return row ? row->getLabelByID(0) : nullptr;
    }
    // Shows the list again with this reply.
    void relist(const std::string& reply) {
        // The reply has to be in place before the login starts over, or the request could still
        // get the old one.
        platform().setReply("login/login", reply);
        LoginBackLayer::goBackLogin();
        // A failed assert here leaves this helper, not the calling test, so the test goes on and
        // fails at its own checks.
        ASSERT_TRUE(waitForList());
    }
    // Taps the server bar and returns the modal list, or null when none opened. Some tests expect
    // that null: with no servers loaded, the bar asks for the list again instead of opening it.
    ServerListLayer* openList() {
        harness().stepFrames(1);
        harness().tapNode(servers()->getServerBarButton());
        harness().stepFrames(2);
        return testsupport::findFirstOf<ServerListLayer>(harness().scene());
    }
    // The bars are picked by type name, which is what makes the cast valid.
    std::vector<ServerListBar*> bars() {
        std::vector<ServerListBar*> out;
        for (engine::Node* n : testsupport::findAllByType(harness().scene(), "ServerListBar"))
            out.push_back(static_cast<ServerListBar*>(n));
        return out;
    }
    // The same server can appear in several sections, and the first match is returned. The type is
    // compared before the record is read, so rows of another type are never asked for a record.
    ServerListBar* barNamed(const std::string& name, int type) {
        for (ServerListBar* b : bars()) {
            if (b->getType() == type && b->getRecord()->valueForKey("name") == name) return b;
        }
        return nullptr;
    }
};

} // namespace

TEST_F(ServerListTest, TheDefaultIsTheLastServerElseTheFirstRecommendedElseNone) {
    // The last server wins over a recommended one (3 over 2). Without a last server, the first
    // recommended one is taken (2 out of 2 and 4), and an id missing from the list, such as 9,
    // counts as no last server. The font differs between a recommended default and the other
    // outcomes.
    struct Case {
        const char* name;
        std::string reply;
        std::string server;   // chosen name, "" for none
        const char* font;
    } cases[] = {
        {"last entered", serverList(4, 3, {2}), "S3", "Helvetica-Bold"},
        {"no last entered", serverList(4, 0, {2, 4}), "S2", "Thonburi"},
        {"detail as a number", serverList(4, 0, {4}, true), "S4", "Thonburi"},
        {"last entered not in the list", serverList(4, 9, {1}), "S1", "Thonburi"},
        {"nothing recommended", serverList(4, 0, {}), "", "Helvetica-Bold"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The stored choice is cleared so that a value left by the case before cannot pass for
        // this one's.
        defaults()->setStringForKey("serverName", "");
        defaults()->setStringForKey("serverID", "");
        relist(c.reply);
        ASSERT_NE(nameLabel(), nullptr);
        EXPECT_EQ(nameLabel()->getFontName(), c.font);
        EXPECT_EQ(servers()->getFullList()->count(), 4u);
        if (c.server.empty()) {
            EXPECT_EQ(nameLabel()->getString(), "         无服务器");
            EXPECT_EQ(nameLabel()->getColor(), engine::Color3B(255, 152, 24));
            EXPECT_EQ(defaults()->getStringForKey("serverName"), "");
            // With no server chosen, the login data has no server fields at all.
            EXPECT_EQ(servers()->getLoginData()->objectForKey("status"), nullptr);
            continue;
        }
        // The names are S followed by the id, so S3 gives 3.
        const std::string id = c.server.substr(1);
        EXPECT_EQ(nameLabel()->getString(), c.server);
        EXPECT_EQ(defaults()->getStringForKey("serverName"), c.server);
        EXPECT_EQ(defaults()->getStringForKey("serverID"), id);
        EXPECT_EQ(defaults()->getStringForKey("url"), "http://127.0.0.1:1/cs" + id + "/");
        EXPECT_EQ(servers()->getLoginData()->valueForKey("id"), id);
        EXPECT_EQ(loginBack()->getServerPort(), std::to_string(game.port()));
    }
}

TEST_F(ServerListTest, TheModalListHasASectionPerListAndScrollsOnlyWhenLong) {
    // Rows are the section headers plus their entries. Twelve servers with a last and one
    // recommended give 3 + 1 + 1 + 12 = 17, too long to fit. Four servers without a last give 2 +
    // 1 + 4 = 7, and the section for the last server is left out with its header.
    struct Case {
        std::string reply;
        int rows;
        bool scrolls;
        std::vector<std::string> headers;
    } cases[] = {
        {serverList(12, 5, {2}), 17, true, {"最近登陆过", "推荐服务器", "全部服务器"}},
        {serverList(4, 0, {3}), 7, false, {"推荐服务器", "全部服务器"}},
    };
    for (const Case& c : cases) {
        relist(c.reply);
        ServerListLayer* list = openList();
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->getZOrder(), SelectServerLayer::kListZ);
        EXPECT_EQ(list->getRowCount(), c.rows);
        ASSERT_NE(list->getTable(), nullptr);
        EXPECT_EQ(list->getTable()->isTouchEnabled(), c.scrolls);
        // The top rows, as the table shows them from the top.
        std::vector<std::string> headers;
        for (ServerListBar* b : bars()) {
            if (b->getType() == ServerListBar::kHeader) {
                // A header's text is its first child. The check for no children comes first
                // because indexing an empty list would be out of range.
                auto* label = dynamic_cast<engine::LabelTTF*>(b->getChildren().empty() ? nullptr : b->getChildren()[0]);
                if (label) headers.push_back(label->getString());
            }
        }
        EXPECT_EQ(headers, c.headers);
        // Closes the list without choosing a server. The frame after it lets the removal take
        // effect.
        list->pressBarBtn(nullptr);
        harness().stepFrames(1);
        EXPECT_EQ(testsupport::findFirstOf<ServerListLayer>(harness().scene()), nullptr);
    }
}

TEST_F(ServerListTest, ChoosingInTheListStoresTheServerAtOnceAndAFullOneCannotBeTapped) {
    // S1 is the last server and so the default, S3 has status 2, S4 status 3, and S2 falls back to
    // status 0.
    relist(serverList(4, 1, {1}, false, {{3, 2}, {4, 3}}));
    ServerListLayer* list = openList();
    ASSERT_NE(list, nullptr);
    harness().stepFrames(2);
    ServerListBar* full = barNamed("S3", ServerListBar::kServer);
    ServerListBar* closed = barNamed("S4", ServerListBar::kServer);
    ServerListBar* open = barNamed("S2", ServerListBar::kServer);
    ASSERT_TRUE(full && closed && open);
    EXPECT_FALSE(full->isTakingTouches());
    EXPECT_FALSE(closed->isTakingTouches());
    EXPECT_EQ(full->getOpacity(), 100);
    EXPECT_TRUE(open->isTakingTouches());
    EXPECT_TRUE(testsupport::findByTextContaining(full, "已满"));
    EXPECT_TRUE(testsupport::findByTextContaining(closed, "维护"));
    EXPECT_TRUE(testsupport::findByTextContaining(open, "流畅"));

    // The tap must change nothing: the list stays open and the stored id is still that of the
    // default, S1.
    harness().tapNode(full);
    harness().stepFrames(1);
    EXPECT_NE(testsupport::findFirstOf<ServerListLayer>(harness().scene()), nullptr);
    EXPECT_EQ(defaults()->getStringForKey("serverID"), "1");

    harness().tapNode(open);
    harness().stepFrames(1);
    EXPECT_EQ(testsupport::findFirstOf<ServerListLayer>(harness().scene()), nullptr);
    // The defaults are written by the tap itself, before the start button is pressed.
    EXPECT_EQ(defaults()->getStringForKey("serverName"), "S2");
    EXPECT_EQ(defaults()->getStringForKey("serverID"), "2");
    EXPECT_EQ(defaults()->getStringForKey("url"), "http://127.0.0.1:1/cs2/");
    EXPECT_EQ(nameLabel()->getString(), "S2");
    // A server chosen by hand gets the same font as a last entered one, not that of a recommended
    // default.
    EXPECT_EQ(nameLabel()->getFontName(), "Helvetica-Bold");
    EXPECT_EQ(servers()->getLoginData()->valueForKey("id"), "2");
    // Pointers are compared: the background and the server screen must share one dictionary, not
    // hold equal copies.
    EXPECT_EQ(loginBack()->getHttpLoginData(), servers()->getLoginData());
    // Two rows were tapped, but the full one sent no message.
    EXPECT_EQ(postCount(SelectServerLayer::kBarMsg), 1);

    // A drag is no choice.
    list = openList();
    ASSERT_NE(list, nullptr);
    harness().stepFrames(2);
    // S1 is not the current choice, so a drag wrongly taken for a tap would change the stored id
    // from 2 to 1.
    ServerListBar* first = barNamed("S1", ServerListBar::kServer);
    ASSERT_NE(first, nullptr);
    const engine::Point at = testsupport::Harness::worldCentre(first);
    harness().drag(at, engine::Point(at.x + 30, at.y));
    harness().stepFrames(1);
    EXPECT_EQ(defaults()->getStringForKey("serverID"), "2");

    // A server under maintenance chosen by default still starts; the list
    // only keeps it from being tapped.
    list->pressBarBtn(nullptr);
    // Status 2 is the value that kept S3 from being tapped above. Here the default S1 has it, and
    // the start still goes through.
    relist(serverList(2, 1, {}, false, {{1, 2}}));
    EXPECT_TRUE(pressStart());
}

TEST_F(ServerListTest, WhileARequestIsOnItsWayNoResendGoesOut) {
    // The hold is set before any frame is stepped, so the first request is already caught by it.
    platform().hold("login/login");
    ASSERT_TRUE(stepUntil([this] { return platform().count("login/login") == 1; }));
    // Two resend times pass with the request still held: no second request.
    harness().step(10.2f);
    // step() moves the virtual clock, while requests travel in real time. The pause gives an
    // unwanted second request the chance to arrive before the count is read.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(platform().count("login/login"), 1u);
    EXPECT_TRUE(servers()->isAwaitingReply());
    EXPECT_TRUE(servers()->isRequestPending());
    EXPECT_FALSE(servers()->isListShown());
    // The log line proves that the resend time came and was passed over. The count alone would
    // also be 1 if the timer had never run.
    EXPECT_TRUE(harness().logContains("SelectServerLayer: the server list is still asked for, no resend"));
    platform().release("login/login");
    ASSERT_TRUE(waitForList());
    EXPECT_EQ(servers()->getFullList()->count(), 2u);
    EXPECT_FALSE(servers()->isAwaitingReply());
    EXPECT_FALSE(servers()->isRequestPending());
    // No more resends once a reply came.
    harness().step(11);
    settle(10);
    EXPECT_EQ(platform().count("login/login"), 1u);
}

TEST_F(ServerListTest, APlatformThatNeverAnswersGetsOneRequestAndTheTimeOutEndsIt) {
    platform().setMode("login/login", Mode::Hang);
    ASSERT_TRUE(stepUntil([this] { return platform().count("login/login") == 1; }));
    // The request's time-out runs in real time, so it is measured with the steady clock and not
    // the harness's.
    const auto sent = std::chrono::steady_clock::now();
    // Every resend time of the next half minute passes while it hangs.
    for (int i = 0; i < 6; ++i) {
        harness().step(5.0f);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_EQ(platform().count("login/login"), 1u);
    EXPECT_TRUE(servers()->isRequestPending());

    // The request's own time-out (not the client's minute-long default) ends it.
    ASSERT_TRUE(stepUntil([this] { return servers()->isListShown(); }, std::chrono::seconds(40)));
    const auto waited = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - sent);
    // One second of slack below: the cast cuts off fractions, and the clock was read slightly
    // after the request had left.
    EXPECT_GE(waited.count(), LoginHttp::kTimeoutSeconds - 1);
    EXPECT_LT(waited.count(), LoginHttp::kTimeoutSeconds + 10);
    EXPECT_TRUE(toasted("获取服务器列表数据失败，请检查你的网络！"));
    // The failure must also free the link, or the screen would stay blocked.
    EXPECT_EQ(link()->getLockedId(), -1);
    EXPECT_EQ(platform().count("login/login"), 1u);

    // The platform back: the server bar asks again and gets the list.
    platform().setMode("login/login", Mode::Ok);
    // Long enough for the failure toast to go, since the tap on the bar would otherwise be taken
    // by it.
    harness().step(2.6f);
    // The list is empty after the failure, so the tap opens nothing and sends the second request
    // counted below.
    EXPECT_EQ(openList(), nullptr);
    ASSERT_TRUE(stepUntil([this] { return servers()->getFullList()->count() == 2; }));
    EXPECT_EQ(platform().count("login/login"), 2u);
}

TEST_F(ServerListTest, AReplyThatTricklesInStillBuildsTheListWithNoResend) {
    platform().setTrickle(12, std::chrono::milliseconds(60));
    platform().setMode("login/login", Mode::Trickle);
    // About 2 s on the wall; the virtual clock runs far past the resend time meanwhile.
    ASSERT_TRUE(stepUntil([this] { return servers() && servers()->isListShown(); }, std::chrono::seconds(20)));
    EXPECT_EQ(servers()->getFullList()->count(), 2u);
    EXPECT_EQ(nameLabel()->getString(), "本地一服");
    EXPECT_EQ(platform().count("login/login"), 1u);
    // A slow reply must not be reported as a failed one.
    EXPECT_FALSE(toasted("获取服务器列表数据失败，请检查你的网络！"));
}

TEST_F(ServerListTest, AServerStatusThatIsNotAnIntegerShowsNoStatus) {
    // One way of missing an integer per server: S1 has no status, S2 has it as text, S3 as an
    // array. S4 has a plain 0 for comparison.
    relist(R"({"lastServerId": 1, "user": {"login_type": 112, "name": "p", "uid": 1}, "servers": [
        {"id": 1, "detail": "1", "name": "S1", "ip": "$gameHost", "port": "$gamePort", "url": ""},
        {"id": 2, "detail": "0", "name": "S2", "status": "0", "ip": "$gameHost", "port": "$gamePort", "url": ""},
        {"id": 3, "detail": "0", "name": "S3", "status": [0], "ip": "$gameHost", "port": "$gamePort", "url": ""},
        {"id": 4, "detail": "0", "name": "S4", "status": 0, "ip": "$gameHost", "port": "$gamePort", "url": ""}]})");
    engine::Array* full = servers()->getFullList();
    ASSERT_EQ(full->count(), 4u);
    // All three are stored as -1, even the text "0", which is not read as a number. It therefore
    // stays distinct from S4's real 0.
    for (unsigned i = 0; i < 3; ++i)
        EXPECT_EQ(full->objectAt<engine::Dictionary>(i)->valueForKey("status"), "-1") << i;
    EXPECT_EQ(full->objectAt<engine::Dictionary>(3)->valueForKey("status"), "0");
    ServerListLayer* list = openList();
    ASSERT_NE(list, nullptr);
    harness().stepFrames(2);
    for (const char* name : {"S1", "S2", "S3"}) {
        SCOPED_TRACE(name);
        ServerListBar* bar = barNamed(name, ServerListBar::kServer);
        ASSERT_NE(bar, nullptr);
        // The label that goes with status 0 must not appear for an unknown one.
        EXPECT_FALSE(testsupport::findByTextContaining(bar, "流畅"));
        // Unlike status 2 or 3, an unknown status leaves the row open to taps.
        EXPECT_TRUE(bar->isTakingTouches());
    }
    EXPECT_TRUE(testsupport::findByTextContaining(barNamed("S4", ServerListBar::kServer), "流畅"));
    // A server of unknown status can still be started.
    list->pressBarBtn(nullptr);
    EXPECT_TRUE(pressStart());
}

TEST_F(ServerListTest, AFailedListShowsNoServerAndTheServerBarAsksAgain) {
    // Each pass fails the list in another way (an error status, a closed connection, a body that
    // is not JSON) and must look the same to the player. The pass ends with the mode back at Ok,
    // so the mode has to be set again before each new login.
    for (Mode mode : {Mode::ServerError, Mode::Close, Mode::NotJson}) {
        platform().setMode("login/login", mode);
        clearToasts();
        LoginBackLayer::goBackLogin();
        ASSERT_TRUE(waitForList());
        EXPECT_TRUE(toasted("获取服务器列表数据失败，请检查你的网络！"));
        EXPECT_EQ(nameLabel()->getString(), "         无服务器");
        EXPECT_FALSE(servers()->isAwaitingReply());

        // The start button works and says there is no server.
        clearToasts();
        harness().stepFrames(1);
        harness().tapNode(startButton());
        EXPECT_TRUE(toasted("服务器正在维护中，请稍后再试！"));
        EXPECT_TRUE(startTouchable());

        // The server bar asks again (once the toast that takes every touch
        // while it is up has gone); this time the platform answers.
        harness().step(2.6f);
        platform().setMode("login/login", Mode::Ok);
        clearToasts();
        // Requests add up over the passes, so the check below asks for one more than now.
        const std::size_t sent = platform().count("login/login");
        // No list opens because there are no servers to show. The toast belongs to this tap and is
        // worded differently from the one for the failed reply.
        EXPECT_EQ(openList(), nullptr);
        EXPECT_TRUE(toasted("获取服务器列表失败，请检查你的网络！"));
        // First the request has to reach the platform, then frames have to be stepped until the
        // reply has been handled.
        ASSERT_TRUE(platform().waitForRequests("login/login", sent + 1));
        ASSERT_TRUE(stepUntil([this] { return servers()->getFullList()->count() == 2; }));
        EXPECT_EQ(nameLabel()->getString(), "本地一服");
    }
}

TEST_F(ServerListTest, TheTestPlatformAddsItsLocalServer) {
    // The setting has to be made before the list is asked for, because the extra entry is added
    // while the list is built.
    config().setSetting(FakePlatformConfig::Setting::Test);
    relist(serverList(3, 0, {1}));
    engine::Array* full = servers()->getFullList();
    ASSERT_EQ(full->count(), 4u);
    auto* extra = full->objectAt<engine::Dictionary>(3);
    // The id and the address are those of the second server in the reply, so id 2 is in the list
    // twice. Name, host and port are the entry's own.
    EXPECT_EQ(extra->valueForKey("id"), "2");
    EXPECT_EQ(extra->valueForKey("url"), "http://127.0.0.1:1/cs2/");
    EXPECT_EQ(extra->valueForKey("detail"), "1");
    EXPECT_EQ(extra->valueForKey("status"), "0");
    EXPECT_EQ(extra->valueForKey("port"), "6006");
    EXPECT_EQ(extra->valueForKey("name"), "127.0.0.1");
    EXPECT_EQ(extra->valueForKey("ip"), "127.0.0.1");
    // The extra entry has detail 1 but goes into the full list alone, so S1 remains the one
    // recommended server.
    EXPECT_EQ(servers()->getRecommendList()->count(), 1u);

    // A list of one server has no second entry to copy from: no extra entry.
    relist(serverList(1, 0, {1}));
    EXPECT_EQ(servers()->getFullList()->count(), 1u);
}

TEST_F(ServerListTest, ALoginOnThePublishersSiteMakesAFreshServerScreen) {
    ASSERT_TRUE(waitForList());
    // Ids are compared instead of pointers, as a new screen could be given the address of the one
    // just freed.
    const uint64_t before = servers()->objectId();
    const std::size_t lists = platform().count("login/login");
    engine::NotificationCenter::getInstance()->postNotification(LoginBackLayer::kLoginSuccessMsg);
    // No frame is stepped in between: the old screen must already be replaced when the post
    // returns.
    ASSERT_NE(servers(), nullptr);
    EXPECT_NE(servers()->objectId(), before);
    EXPECT_EQ(servers()->getParent(), loginBack());
    ASSERT_TRUE(waitForList());
    // The fresh screen asks for its own list, exactly once, and does not take over the one already
    // loaded.
    EXPECT_EQ(platform().count("login/login"), lists + 1);
}
