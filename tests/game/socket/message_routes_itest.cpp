// A screen's routes declared once: entering registers them, leaving removes
// exactly them, however often the screen is covered and uncovered.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/nodes/Node.h"
#include "engine/platform/MessageBox.h"
#include "engine/platform/NotificationCenter.h"
#include "socket/InputMessage.h"
#include "socket/MessageRoutes.h"
#include "socket/SocketDataAndLoad.h"
#include "support/LinkFixture.h"

using testsupport::FakeGameServer;
using testsupport::LinkTest;
using testsupport::ServerReply;

namespace {

using Calls = std::vector<std::string>;

constexpr int kList = 23001;
constexpr int kSale = 23013;
constexpr const char* kRefresh = "ROUTES_TEST_REFRESH";

// Stands in for a game screen: it registers its routes on entering, removes them on leaving, and
// writes "name:route" into the shared list for each answer. The name is what lets a test tell
// which of two screens with the same ids replied.
struct Screen : engine::Node {
    Screen(std::string n, Calls* c) : name(std::move(n)), calls(c) {}
    static const MessageRoutes& routes() {
        // One table serves all instances, because it is a function-local static holding only ids,
        // a notice name and member selectors. The instance comes in separately, through
        // enter(this) and leave(this).
        static const MessageRoutes r{{{kList, msg_selector(Screen::onList)}, {kSale, msg_selector(Screen::onSale)}},
                                     {{kRefresh, callfuncO_selector(Screen::onRefresh)}}};
        return r;
    }
    void onEnter() override {
        engine::Node::onEnter();
        routes().enter(this);
    }
    void onExit() override {
        // Leaving mirrors entering: the routes go first and the base class exits last, so they are
        // registered only while the base node is entered.
        routes().leave(this);
        engine::Node::onExit();
    }
    void onList(InputMessage*) { calls->push_back(name + ":list"); }
    void onSale(InputMessage*) { calls->push_back(name + ":sale"); }
    void onRefresh(engine::Ref*) { calls->push_back(name + ":refresh"); }
    std::string name;
    Calls* calls;
};

// Counts the recorded message boxes titled "Assert error". The covering test expects zero after
// its three rounds of registering and removing the same ids.
std::size_t assertBoxes() {
    std::size_t n = 0;
    for (const auto& r : engine::MessageBox::records()) n += r.title == "Assert error" ? 1 : 0;
    return n;
}

class MessageRoutesTest : public LinkTest {
protected:
    void SetUp() override {
        LinkTest::SetUp();
        ASSERT_TRUE(connectTo(server));
    }
    // The server answers both ids and the notification is posted once.
    Calls everyRoute() {
        // Starting from an empty list makes the result cover this pass only, so a route registered
        // twice shows up as a repeated entry.
        calls.clear();
        for (int id : {kList, kSale}) {
            ServerReply r;
            r.msgId = id;
            r.body = R"({"m":{"status":1}})";
            deliver(server, r);
            tick();
        }
        engine::NotificationCenter::getInstance()->postNotification(kRefresh);
        return calls;
    }
    FakeGameServer server;
    Calls calls;
};

} // namespace

TEST_F(MessageRoutesTest, CoveredAndUncoveredEveryRouteAnswersOnceWithoutTheAssertBox) {
    auto* scene = harness().scene();
    Screen* screen = new Screen("screen", &calls);
    screen->autorelease();
    scene->addChild(screen);
    EXPECT_EQ(everyRoute(), (Calls{"screen:list", "screen:sale", "screen:refresh"}));

    // Covered by a screen that takes the same ids, as the root stack covers
    // one, then uncovered: each time every route answers once.
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        Screen* over = new Screen("over", &calls);
        over->autorelease();
        // onExit() is called by hand, without removing the screen from the scene. It stays a child
        // with its routes gone, and the matching onEnter() below brings them back.
        screen->onExit();
        scene->addChild(over);
        EXPECT_EQ(everyRoute(), (Calls{"over:list", "over:sale", "over:refresh"}));
        // The upper screen has to leave before the lower one enters again, since both use the same
        // two ids.
        over->removeFromParentAndCleanup(true);
        screen->onEnter();
        EXPECT_EQ(everyRoute(), (Calls{"screen:list", "screen:sale", "screen:refresh"}));
    }
    EXPECT_EQ(assertBoxes(), 0u);

    // Gone: nothing of it is left anywhere.
    screen->removeFromParentAndCleanup(true);
    EXPECT_EQ(everyRoute(), Calls{});
    EXPECT_EQ(SocketDataAndLoad::findMsgObj(kList), nullptr);
    EXPECT_EQ(SocketDataAndLoad::findMsgObj(kSale), nullptr);
}

TEST_F(MessageRoutesTest, ANoticeOfOneObjectAnswersOnlyThatObjectsPosts) {
    constexpr const char* kChanged = "ROUTES_TEST_CHANGED";
    // This screen is not added to the scene and so does not enter. The local table below is the
    // only one registered for it.
    Screen* screen = new Screen("screen", &calls);
    screen->autorelease();
    engine::Node* mine = engine::Node::create();
    engine::Node* other = engine::Node::create();
    const MessageRoutes routes{{}, {{kChanged, callfuncO_selector(Screen::onRefresh), mine}}};
    routes.enter(screen);
    engine::NotificationCenter* nc = engine::NotificationCenter::getInstance();
    nc->postNotification(kChanged, other);
    // A post that names no object does not match a route bound to one, just as a post for another
    // object does not.
    nc->postNotification(kChanged);
    EXPECT_EQ(calls, Calls{});
    nc->postNotification(kChanged, mine);
    EXPECT_EQ(calls, Calls{"screen:refresh"});

    routes.leave(screen);
    nc->postNotification(kChanged, mine);
    // The list is not cleared after the first answer, so a single entry here means the last post
    // added nothing.
    EXPECT_EQ(calls, Calls{"screen:refresh"});
}
