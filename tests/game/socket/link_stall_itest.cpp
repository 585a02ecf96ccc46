// A body that stops arriving, against one that is only slow.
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

// A header announcing the largest accepted body, and only 1 KiB of it.
ServerReply stalledBody() {
    ServerReply r;
    r.msgId = 10998;
    r.bodyLength = 16 * 1024 * 1024;
    r.wireBody = std::string(1024, 'x');
    return r;
}

} // namespace

TEST_F(LinkTest, ABodyThatStopsArrivingTakesTheLinkDownWhenTheLockRunsOut) {
    // Whether the server goes on answering (its replies vanish into the
    // body) or falls silent, the link is broken the same way.
    for (bool serverAnswers : {true, false}) {
        SCOPED_TRACE(serverAnswers);
        FakeGameServer server;
        presenter.dialogs.clear();
        presenter.toasts.clear();
        harness().log().clear();
        ASSERT_TRUE(connectTo(server));
        Screen screen;
        SocketDataAndLoad::registerOnMsg(20002, &screen, msg_selector(Screen::onMsg));
        deliver(server, stalledBody());
        deliver(server, reply(10104, R"({"m":{"category":1}})"));
        tick(3);

        request(20002);
        tick();
        ASSERT_TRUE(server.waitForCommand(2s).has_value());
        if (serverAnswers) deliver(server, reply(20002, R"({"m":{"status":1}})"));
        tick(99);
        EXPECT_TRUE(link()->isConnected());
        EXPECT_EQ(link()->getLockedId(), 20002);
        tick(2);
        EXPECT_FALSE(link()->isConnected());
        EXPECT_EQ(link()->getLockedId(), -1);
        EXPECT_FALSE(touchesBlocked());
        EXPECT_EQ(presenter.dialogs, std::vector<std::string>{"与服务器连接已断开，请重新登录游戏！"});
        EXPECT_TRUE(presenter.toasts.empty());  // no "network delay": the dialog says it
        EXPECT_TRUE(harness().logContains("网络断开"));
        EXPECT_TRUE(harness().logContains("body of 16777216 bytes stopped arriving"));
        EXPECT_TRUE(screen.ids.empty());
        for (auto* d : dialogsOnScene()) d->removeFromParent();
        SocketDataAndLoad::unregisterOnMsg(20002, &screen);
    }
}

TEST_F(LinkTest, ASlowBodyThatKeepsArrivingIsNotCut) {
    FakeGameServer server;
    ASSERT_TRUE(connectTo(server));
    Screen screen;
    SocketDataAndLoad::registerOnMsg(20002, &screen, msg_selector(Screen::onMsg));
    SocketDataAndLoad::registerOnMsg(11102, &screen, msg_selector(Screen::onMsg));

    // The reply to the request comes after a 4 KiB push that arrives in
    // pieces 2 s apart, for 20 s.
    std::string body = R"({"m":{"status":1,"text":")" + std::string(4096, 'a') + R"("}})";
    const std::string bytes = FakeGameServer::encodeReply(reply(11102, body));
    request(20002);
    tick();
    ASSERT_TRUE(server.waitForCommand(2s).has_value());
    const std::size_t piece = bytes.size() / 10 + 1;
    for (std::size_t at = 0; at < bytes.size(); at += piece) {
        deliverRaw(server, bytes.substr(at, piece));
        tick(20);
        EXPECT_TRUE(link()->isConnected()) << at;
    }
    EXPECT_EQ(screen.ids, std::vector<int>{11102});
    // The lock ran out on the way, as any slow reply's does.
    EXPECT_EQ(link()->getLockedId(), -1);
    EXPECT_EQ(presenter.toasts, std::vector<std::string>{"网络延迟，请稍后再试"});
    EXPECT_TRUE(presenter.dialogs.empty());

    deliver(server, reply(20002, R"({"m":{"status":1}})"));
    tick();
    EXPECT_EQ(screen.ids, (std::vector<int>{11102, 20002}));
    SocketDataAndLoad::unregisterOnMsg(20002, &screen);
    SocketDataAndLoad::unregisterOnMsg(11102, &screen);
}
