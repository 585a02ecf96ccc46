// The handler registry: a stack of (target, handler) per message id.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "engine/nodes/Node.h"
#include "engine/platform/MessageBox.h"
#include "engine/platform/NotificationCenter.h"
#include "socket/InputMessage.h"
#include "socket/SocketDataAndLoad.h"
#include "support/LinkFixture.h"

using testsupport::FakeGameServer;
using testsupport::LinkTest;
using testsupport::ServerReply;

namespace {

using Calls = std::vector<std::string>;

// Writes "name:id" into a shared list, so a test can compare who was called. onOther adds a mark
// of its own, which tells a replaced handler from the first one.
struct Target : engine::Ref {
    Target(std::string n, Calls* c) : name(std::move(n)), calls(c) {}
    std::string name;
    // Borrowed from the fixture, whose list outlives the targets declared inside a test.
    Calls* calls;
    InputMessage* kept = nullptr;
    void onMsg(InputMessage* m) { calls->push_back(name + ":" + std::to_string(m->getMsgId())); }
    void onOther(InputMessage* m) { calls->push_back(name + ".other:" + std::to_string(m->getMsgId())); }
    void onKeep(InputMessage* m) {
        onMsg(m);
        // The link drops its own reference after the dispatch, so the handler needs one to keep
        // the message; the test releases it.
        m->retain();
        kept = m;
    }
    // Leaves during its own call and registers something else.
    void onLeave(InputMessage* m) {
        onMsg(m);
        // Removes the entry whose handler is running right now and then adds one for the next id,
        // 101 after 100. The dispatch must therefore not depend on the registry staying unchanged
        // during the call.
        SocketDataAndLoad::unregisterOnMsg(m->getMsgId(), this);
        SocketDataAndLoad::registerOnMsg(m->getMsgId() + 1, this, msg_selector(Target::onMsg));
    }
};

// A node that registers for messages and a notification and never removes
// them itself.
struct NodeScreen : engine::Node {
    explicit NodeScreen(Calls* c) : calls(c) {}
    Calls* calls;
    void onMsg(InputMessage* m) { calls->push_back("screen:" + std::to_string(m->getMsgId())); }
    void onNote(engine::Ref*) { calls->push_back("screen:note"); }
};

ServerReply reply(int id) {
    ServerReply r;
    r.msgId = id;
    r.body = R"({"m":{"status":1}})";
    return r;
}

// Counts the recorded assert boxes and checks the text of each on the way. Boxes with another
// title are skipped.
std::size_t assertBoxes() {
    std::size_t n = 0;
    for (const auto& r : engine::MessageBox::records()) {
        if (r.title != "Assert error") continue;
        EXPECT_EQ(r.message, "jni/../../../Classes/socket/SocketDataAndLoad function:registerOnMsg line:220");
        ++n;
    }
    return n;
}

class LinkRegistryTest : public LinkTest {
protected:
    void SetUp() override {
        LinkTest::SetUp();
        // If this fails, gtest skips the test body, so the tests can rely on a live link.
        ASSERT_TRUE(connectTo(server));
    }
    // The server answers id; returns who got it.
    Calls answer(int id) {
        // Cleared first, so the result holds the calls for this reply alone; an empty list means
        // that nobody got it.
        calls.clear();
        deliver(server, reply(id));
        tick();
        return calls;
    }
    FakeGameServer server;
    Calls calls;
};

} // namespace

TEST_F(LinkRegistryTest, DialogOverAScreenTakesTheIdAndGivesItBack) {
    Target screen("screen", &calls), dialog("dialog", &calls);
    SocketDataAndLoad::registerOnMsg(39302, &screen, msg_selector(Target::onMsg));
    EXPECT_EQ(answer(39302), Calls{"screen:39302"});

    // The newest entry alone receives the reply, while the screen's entry stays beneath it and
    // needs no new registration later.
    SocketDataAndLoad::registerOnMsg(39302, &dialog, msg_selector(Target::onMsg));
    EXPECT_EQ(assertBoxes(), 0u);  // another target on the same id is no error
    EXPECT_EQ(SocketDataAndLoad::findMsgObj(39302), &dialog);
    EXPECT_EQ(answer(39302), Calls{"dialog:39302"});

    SocketDataAndLoad::unregisterOnMsg(39302, &dialog);  // the dialog closes
    EXPECT_EQ(SocketDataAndLoad::findMsgObj(39302), &screen);
    EXPECT_EQ(answer(39302), Calls{"screen:39302"});

    SocketDataAndLoad::unregisterOnMsg(39302, &screen);
    EXPECT_EQ(SocketDataAndLoad::findMsgObj(39302), nullptr);
    EXPECT_EQ(answer(39302), Calls{});
}

TEST_F(LinkRegistryTest, UnregisterByTargetWorksAnywhereInTheStack) {
    Target a("a", &calls), b("b", &calls), c("c", &calls);
    // From oldest to newest the stack is now a, b, c.
    for (Target* t : {&a, &b, &c}) SocketDataAndLoad::registerOnMsg(40003, t, msg_selector(Target::onMsg));
    SocketDataAndLoad::unregisterOnMsg(40003, &b);  // the middle one
    EXPECT_EQ(answer(40003), Calls{"c:40003"});
    SocketDataAndLoad::unregisterOnMsg(40003, &b);  // not there any more: nothing
    EXPECT_EQ(answer(40003), Calls{"c:40003"});
    // Without a target the newest entry goes. That is c, and since b has already left, a is next
    // to receive.
    SocketDataAndLoad::unregisterOnMsg(40003);  // the newest
    EXPECT_EQ(answer(40003), Calls{"a:40003"});
    SocketDataAndLoad::unregisterOnMsg(40003);
    SocketDataAndLoad::unregisterOnMsg(40003);  // empty: ignored
    EXPECT_EQ(answer(40003), Calls{});
}

TEST_F(LinkRegistryTest, SameTargetTwiceReplacesItsEntryWithTheAssertBox) {
    Target screen("screen", &calls), dialog("dialog", &calls);
    SocketDataAndLoad::registerOnMsg(60101, &screen, msg_selector(Target::onMsg));
    SocketDataAndLoad::registerOnMsg(60101, &dialog, msg_selector(Target::onMsg));
    // The screen's entry keeps its place below the dialog and only its handler changes. Moving it
    // to the top would take the id away from the dialog.
    SocketDataAndLoad::registerOnMsg(60101, &screen, msg_selector(Target::onOther));
    EXPECT_EQ(assertBoxes(), 1u);
    // Replaced in place: the dialog still receives.
    EXPECT_EQ(answer(60101), Calls{"dialog:60101"});
    SocketDataAndLoad::unregisterOnMsg(60101, &dialog);
    EXPECT_EQ(answer(60101), Calls{"screen.other:60101"});
    SocketDataAndLoad::unregisterOnMsg(60101, &screen);  // one entry only
    EXPECT_EQ(answer(60101), Calls{});

    // A null target or a null handler creates no entry, so the id stays free.
    SocketDataAndLoad::registerOnMsg(60101, nullptr, msg_selector(Target::onMsg));
    SocketDataAndLoad::registerOnMsg(60101, &screen, nullptr);
    EXPECT_EQ(SocketDataAndLoad::findMsgObj(60101), nullptr);
}

TEST_F(LinkRegistryTest, ADestroyedNodeIsNeverCalledAgainAndLeavesNothing) {
    Target hub("hub", &calls);
    SocketDataAndLoad::registerOnMsg(20013, &hub, msg_selector(Target::onMsg));
    // Allocated with a single reference, so that release() below destroys it while its
    // registrations are still in place.
    auto* screen = new NodeScreen(&calls);
    for (int id : {20013, 39302, 39303})
        SocketDataAndLoad::registerOnMsg(id, screen, msg_selector(NodeScreen::onMsg));
    engine::NotificationCenter* centre = engine::NotificationCenter::getInstance();
    centre->addObserver(screen, callfuncO_selector(NodeScreen::onNote), "LinkRegistryNote");
    EXPECT_EQ(answer(20013), Calls{"screen:20013"});
    // Drained before the count is read, so that objects waiting in the pool cannot blur the
    // difference of four.
    engine::AutoreleasePool::getInstance()->drain();
    const long live = engine::Ref::liveCount();

    screen->release();
    // The node and its three registry entries are gone.
    EXPECT_EQ(engine::Ref::liveCount(), live - 4);
    // The hub registered 20013 before the screen did, so it is the newest entry again once the
    // node is gone.
    EXPECT_EQ(answer(20013), Calls{"hub:20013"});
    EXPECT_EQ(answer(39302), Calls{});
    EXPECT_EQ(answer(39303), Calls{});
    calls.clear();
    // The notification must find no observer either, or it would call into the destroyed node.
    centre->postNotification("LinkRegistryNote");
    EXPECT_EQ(calls, Calls{});
    SocketDataAndLoad::unregisterAllForTarget(&hub);
    EXPECT_EQ(answer(20013), Calls{});
}

TEST_F(LinkRegistryTest, HandlersMayChangeTheRegistryAndKeepMessages) {
    Target leaver("leaver", &calls), keeper("keeper", &calls);
    SocketDataAndLoad::registerOnMsg(100, &leaver, msg_selector(Target::onLeave));
    EXPECT_EQ(answer(100), Calls{"leaver:100"});
    // The handler removed itself during the first reply, so a second one for the same id finds
    // nobody.
    EXPECT_EQ(answer(100), Calls{});
    EXPECT_EQ(answer(101), Calls{"leaver:101"});  // registered during its call

    const long before = InputMessage::liveCount();
    SocketDataAndLoad::registerOnMsg(200, &keeper, msg_selector(Target::onKeep));
    EXPECT_EQ(answer(200), Calls{"keeper:200"});
    ASSERT_NE(keeper.kept, nullptr);
    EXPECT_EQ(keeper.kept->retainCount(), 1u);  // the link has let go; the handler's reference remains
    EXPECT_EQ(InputMessage::liveCount(), before + 1);
    EXPECT_EQ(keeper.kept->value["m"]["status"].asInt(), 1);
    keeper.kept->release();
    EXPECT_EQ(InputMessage::liveCount(), before);
    // By now the leaver is registered under 101, not 100. Removing by target spares the test from
    // naming the id.
    SocketDataAndLoad::unregisterAllForTarget(&leaver);
    SocketDataAndLoad::unregisterAllForTarget(&keeper);
}
