// Server messages that stop or trickle, against one that is only slow: when
// a busy lock runs out, a stalled message takes the link down; a slow one
// that keeps arriving is delivered.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "socket/InputMessage.h"
#include "socket/OutputMessage.h"
#include "socket/SocketDataAndLoad.h"
#include "support/LinkFixture.h"

using namespace std::chrono_literals;
using testsupport::FakeGameServer;
using testsupport::LinkTest;
using testsupport::reply;
using testsupport::ServerReply;

namespace {

void request(int id) { OutputMessage::CreateOutputMessage(id, true, nullptr)->Send(); }

struct Screen : engine::Ref {
    std::vector<int> ids;
    void onMsg(InputMessage* m) { ids.push_back(m->getMsgId()); }
};

// The wire bytes of a header announcing a body of bodyLength bytes.
std::string headerFor(int bodyLength) {
    ServerReply r;
    r.msgId = 10998;
    r.bodyLength = bodyLength;
    r.wireBody = std::string();
    return FakeGameServer::encodeReply(r);
}

} // namespace

TEST_F(LinkTest, AStalledMessageTakesTheLinkDownWhenTheLockRunsOut) {
    struct Case {
        const char* what;
        std::string start;    // sent before the request
        int dripEveryTicks;   // then one byte every so many ticks; 0: silence
        bool serverAnswers;   // the request's reply vanishes into the message
        std::string logged;
    };
    const std::string big = headerFor(ServerMessageDecoder::kMaxLength);
    const ServerReply answer = reply(20002, R"({"m":{"status":1}})");
    const std::string swallowed = std::to_string(1024 + FakeGameServer::encodeReply(answer).size());
    const Case cases[] = {
        {"20 header bytes, then silence", big.substr(0, 20), 0, false, "a header at 20 of 36 bytes after 10."},
        {"16 MiB announced, 1 KiB, then silence", big + std::string(1024, 'x'), 0, false,
         "message 10998: body at 1024 of 16777216 bytes"},
        {"16 MiB announced, 1 KiB, the reply swallowed", big + std::string(1024, 'x'), 0, true,
         "message 10998: body at " + swallowed + " of 16777216 bytes"},
        {"16 MiB announced, then a byte every 2 s", big, 20, false, "message 10998: body at 4 of 16777216 bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeGameServer server;
        presenter.dialogs.clear();
        presenter.toasts.clear();
        harness().log().clear();
        ASSERT_TRUE(connectTo(server));
        Screen screen;
        SocketDataAndLoad::registerOnMsg(20002, &screen, msg_selector(Screen::onMsg));
        deliverRaw(server, c.start);
        tick(3);

        request(20002);
        tick();
        ASSERT_TRUE(server.waitForCommand(2s).has_value());
        if (c.serverAnswers) deliver(server, answer);
        for (int t = 1; t <= 99; ++t) {
            if (c.dripEveryTicks && t % c.dripEveryTicks == 0) deliverRaw(server, "x");
            tick();
        }
        EXPECT_TRUE(link()->isConnected());
        EXPECT_EQ(link()->getLockedId(), 20002);
        tick(2);
        EXPECT_FALSE(link()->isConnected());
        EXPECT_EQ(link()->getLockedId(), -1);
        EXPECT_FALSE(touchesBlocked());
        EXPECT_EQ(presenter.dialogs, std::vector<std::string>{"与服务器连接已断开，请重新登录游戏！"});
        EXPECT_TRUE(presenter.toasts.empty());  // no "network delay": the dialog says it
        EXPECT_TRUE(harness().logContains("网络断开"));
        EXPECT_TRUE(harness().logContains(c.logged));
        EXPECT_TRUE(harness().logContains("stalled"));
        EXPECT_TRUE(screen.ids.empty());
        for (auto* d : dialogsOnScene()) d->removeFromParent();
        SocketDataAndLoad::unregisterOnMsg(20002, &screen);
    }
}

TEST_F(LinkTest, ASlowMessageAtAUsableRateIsDelivered) {
    FakeGameServer server;
    ASSERT_TRUE(connectTo(server));
    Screen screen;
    SocketDataAndLoad::registerOnMsg(20002, &screen, msg_selector(Screen::onMsg));
    SocketDataAndLoad::registerOnMsg(11102, &screen, msg_selector(Screen::onMsg));

    // A 2 MiB push at 64 KiB/s of link time (6.4 KiB a tick, 32 s), with a
    // locked request sent once it has begun.
    const std::string body = R"({"m":{"status":1,"text":")" + std::string(2 * 1024 * 1024 - 30, 'a') + R"("}})";
    const std::string bytes = FakeGameServer::encodeReply(reply(11102, body));
    const std::size_t perTick = 64 * 1024 / 10;
    for (std::size_t at = 0; at < bytes.size(); at += perTick) {
        deliverRaw(server, bytes.substr(at, perTick));
        tick();
        if (at == 0) {
            request(20002);
            tick();
            ASSERT_TRUE(server.waitForCommand(2s).has_value());
        }
        ASSERT_TRUE(link()->isConnected()) << at;
    }
    deliver(server, reply(20002, R"({"m":{"status":1}})"));
    ASSERT_TRUE(tickUntil([&] { return screen.ids.size() == 2; }));
    EXPECT_EQ(screen.ids, (std::vector<int>{11102, 20002}));
    // The lock ran out on the way, as any slow reply's does.
    EXPECT_EQ(link()->getLockedId(), -1);
    EXPECT_EQ(presenter.toasts, std::vector<std::string>{"网络延迟，请稍后再试"});
    EXPECT_TRUE(presenter.dialogs.empty());
    SocketDataAndLoad::unregisterOnMsg(20002, &screen);
    SocketDataAndLoad::unregisterOnMsg(11102, &screen);
}
