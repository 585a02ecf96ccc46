// The busy lock through real requests and replies.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "engine/base/Values.h"
#include "socket/InputMessage.h"
#include "socket/OutputMessage.h"
#include "socket/SocketDataAndLoad.h"
#include "support/LinkFixture.h"

using namespace std::chrono_literals;
using testsupport::FakeGameServer;
using testsupport::LinkTest;
using testsupport::ServerReply;

namespace {

// Asks for the lock every time; whether it is taken depends on the state of the link, as the last
// test shows.
void request(int id) { OutputMessage::CreateOutputMessage(id, true, nullptr)->Send(); }

ServerReply reply(int id) {
    ServerReply r;
    r.msgId = id;
    r.body = R"({"m":{"status":1}})";
    return r;
}

// Records the ids it receives and, with followUp set, sends another request while the reply is
// still being handled.
struct Screen : engine::Ref {
    std::vector<int> ids;
    int followUp = 0;  // sent, locked, from inside the handler
    void onMsg(InputMessage* m) {
        ids.push_back(m->getMsgId());
        if (followUp) request(followUp);
    }
};

} // namespace

TEST_F(LinkTest, ReplyWithoutHandlerReleasesItsLock) {
    FakeGameServer server;
    ASSERT_TRUE(connectTo(server));
    // No handler is registered for 20002, so the link itself has to release the lock when the
    // reply comes.
    request(20002);
    EXPECT_EQ(link()->getLockedId(), 20002);
    EXPECT_TRUE(touchesBlocked());
    EXPECT_TRUE(spinnerShown());
    // A scene dump tells the state too.
    EXPECT_EQ(lockLayer()->queryText(), "lock:on");
    // The lock was taken by Send() already; the command goes onto the wire only with this tick.
    tick();
    ASSERT_TRUE(server.waitForCommand(2s).has_value());
    deliver(server, reply(20002));
    tick();
    EXPECT_EQ(link()->getLockedId(), -1);
    EXPECT_FALSE(spinnerShown());
    EXPECT_FALSE(touchesBlocked());
    EXPECT_EQ(lockLayer()->queryText(), "lock:off");
}

TEST_F(LinkTest, NewerLockReplacesTheOlder) {
    FakeGameServer server;
    ASSERT_TRUE(connectTo(server));
    request(100);
    request(200);
    // One command leaves per tick, so two ticks are needed to send both.
    tick(2);
    deliver(server, reply(100));
    tick();
    EXPECT_EQ(link()->getLockedId(), 200);  // the reply to A leaves the spinner up
    EXPECT_TRUE(spinnerShown());
    EXPECT_TRUE(touchesBlocked());
    deliver(server, reply(200));
    tick();
    EXPECT_EQ(link()->getLockedId(), -1);
    EXPECT_FALSE(spinnerShown());
}

TEST_F(LinkTest, HandlerSendingANewLockedRequestKeepsTheSpinner) {
    FakeGameServer server;
    ASSERT_TRUE(connectTo(server));
    Screen screen;
    screen.followUp = 300;
    SocketDataAndLoad::registerOnMsg(100, &screen, msg_selector(Screen::onMsg));
    request(100);
    tick();
    deliver(server, reply(100));
    tick();
    EXPECT_EQ(screen.ids, std::vector<int>{100});
    // The handler took lock 300 during the dispatch of 100. Releasing whatever is held after the
    // handler returns would wipe it out, so the release must concern id 100 alone.
    EXPECT_EQ(link()->getLockedId(), 300);
    EXPECT_TRUE(touchesBlocked());
    SocketDataAndLoad::unregisterOnMsg(100, &screen);
}

TEST_F(LinkTest, UnlockReleasesOnlyTheLockedIdOrAny) {
    SocketDataAndLoad::lockMsg(7, true);
    // An id that is not the held one changes nothing, whereas -1 below releases whichever id is
    // held.
    SocketDataAndLoad::unlockMsg(8);
    EXPECT_EQ(link()->getLockedId(), 7);
    EXPECT_TRUE(spinnerShown());
    EXPECT_TRUE(touchesBlocked());
    SocketDataAndLoad::unlockMsg(-1);
    EXPECT_EQ(link()->getLockedId(), -1);
    EXPECT_FALSE(spinnerShown());
    EXPECT_FALSE(touchesBlocked());
    SocketDataAndLoad::unlockMsg(-1);  // nothing held: harmless
    EXPECT_EQ(link()->getLockedId(), -1);
}

TEST_F(LinkTest, CountdownRunsOnlyWhileConnected) {
    SocketDataAndLoad::lockMsg(SocketDataAndLoad::kLoginLockId, false);
    tick(300);  // 30 s before any connection: the login lock stays
    EXPECT_EQ(link()->getLockedId(), SocketDataAndLoad::kLoginLockId);
    EXPECT_TRUE(touchesBlocked());
    EXPECT_TRUE(presenter.toasts.empty());

    FakeGameServer server;
    ASSERT_TRUE(connectTo(server));
    Screen screen;
    SocketDataAndLoad::registerOnMsg(20002, &screen, msg_selector(Screen::onMsg));
    // Replaces the login lock, and with the link up the countdown now applies.
    request(20002);
    // 95 ticks make 9.5 s and the next 10 bring it to 10.5 s, so the lock must expire between the
    // two, with one toast.
    tick(95);
    EXPECT_EQ(link()->getLockedId(), 20002);
    EXPECT_TRUE(presenter.toasts.empty());
    tick(10);
    EXPECT_EQ(link()->getLockedId(), -1);
    EXPECT_FALSE(spinnerShown());
    EXPECT_FALSE(touchesBlocked());
    EXPECT_EQ(presenter.toasts, std::vector<std::string>{"网络延迟，请稍后再试"});
    tick(20);
    EXPECT_EQ(presenter.toasts.size(), 1u);  // once

    // A late reply is still dispatched.
    deliver(server, reply(20002));
    tick();
    // The timeout gives up the lock but not the registration, so the handler still gets the reply.
    EXPECT_EQ(screen.ids, std::vector<int>{20002});
    SocketDataAndLoad::unregisterOnMsg(20002, &screen);
}

TEST_F(LinkTest, SpinnerOfAQuietLockShowsWithinOneTick) {
    FakeGameServer server;
    ASSERT_TRUE(connectTo(server));
    // Showing a lock once creates the layer. The test can then tell a hidden spinner from a layer
    // that does not exist yet.
    SocketDataAndLoad::lockMsg(1, true);
    SocketDataAndLoad::unlockMsg(1);  // the layer exists now, hidden
    ASSERT_NE(lockLayer(), nullptr);
    request(20002);  // locks without showing
    EXPECT_FALSE(spinnerShown());
    EXPECT_TRUE(touchesBlocked());  // input is blocked at once
    // The spinner appears with the tick, not with the request, although touches are blocked from
    // the start.
    tick();
    EXPECT_TRUE(spinnerShown());
}

TEST_F(LinkTest, ACommandThatCannotBeSentTakesNoLock) {
    // Down: the command waits in the queue, the screen stays touchable, and
    // a held login lock is not replaced by one that no reply would release.
    request(20002);
    EXPECT_EQ(link()->getLockedId(), -1);
    EXPECT_FALSE(touchesBlocked());
    EXPECT_EQ(link()->getSendQueueLength(), 1u);
    SocketDataAndLoad::lockMsg(SocketDataAndLoad::kLoginLockId, true);
    request(20003);
    // Had 20003 taken over, the login lock would be gone and the screen would wait for a reply to
    // a command that was not sent.
    EXPECT_EQ(link()->getLockedId(), SocketDataAndLoad::kLoginLockId);

    // Connecting: the reply will come, so the command locks (the login road's 10100).
    FakeGameServer server;
    link()->connect("127.0.0.1", server.port());
    // Unlike the two commands above, this one does replace the login lock, because a connect is
    // under way.
    request(10100);
    EXPECT_EQ(link()->getLockedId(), 10100);
    ASSERT_TRUE(tickUntil([&] { return link()->getSendQueueLength() == 0; }, 50));
    std::vector<long long> ids;
    while (auto cmd = server.waitForCommand(2s)) {
        ids.push_back(cmd->id);
        if (cmd->id == 10100) break;
    }
    // Commands queued while the link was down go out first, in the order they were requested.
    EXPECT_EQ(ids, std::vector<long long>({20002, 20003, 10100}));
    deliver(server, reply(10100));
    tick();
    // 20002 and 20003 are not answered here, yet nothing stays locked, because neither of them
    // took the lock.
    EXPECT_EQ(link()->getLockedId(), -1);
}
