// Error replies, lost and refused connections, and clean().
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "base/GlobalData.h"
#include "engine/base/Values.h"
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

// Queues a command without arguments. With lock set it also takes the busy lock for its id,
// provided the link is up or connecting.
void request(int id, bool lock = true) { OutputMessage::CreateOutputMessage(id, lock, nullptr)->Send(); }

struct Screen : engine::Ref {
    int calls = 0;
    Json::Value last;
    void onMsg(InputMessage* m) {
        ++calls;
        // Copied, so that the test can read the value after the message itself is gone.
        last = m->value;
    }
};

// A listening socket whose accept queue is full: further connects stay in
// progress (the kernel drops their SYNs) until the listener closes.
class FullBacklog {
public:
    FullBacklog() {
        m_listen = ::socket(AF_INET, SOCK_STREAM, 0);
        // The zeroed port asks the kernel for any free one; getsockname below reads back which it
        // chose.
        sockaddr_in sa{};
        sa.sin_family = AF_INET;
        sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_listen, reinterpret_cast<sockaddr*>(&sa), sizeof sa);
        ::listen(m_listen, 0);
        socklen_t len = sizeof sa;
        ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&sa), &len);
        m_port = ntohs(sa.sin_port);
        // Fill the queue; these are never accepted (and must not block us).
        for (int i = 0; i < 2; ++i) {
            int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
            ::connect(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa);
            // Kept open until the destructor, so that the sockets go on holding their places.
            m_fillers.push_back(fd);
        }
    }
    ~FullBacklog() {
        for (int fd : m_fillers) ::close(fd);
        ::close(m_listen);
    }
    uint16_t port() const { return m_port; }

private:
    int m_listen = -1;
    uint16_t m_port = 0;
    std::vector<int> m_fillers;
};

} // namespace

TEST_F(LinkTest, ErrorRepliesToastTheMessageOrOpenTheCurrencyPrompt) {
    FakeGameServer server;
    ASSERT_TRUE(connectTo(server));
    Screen screen;
    SocketDataAndLoad::registerOnMsg(39302, &screen, msg_selector(Screen::onMsg));
    // One error body, the guide step it arrives under, and what the player should then see.
    struct Case {
        std::string body;
        int guideStep;
        std::vector<std::string> toasts;
        int prompts;
    };
    // The text 元宝不足 opens the currency prompt at guide step 0, but at step 3 the same text is an
    // ordinary toast. A message that is not a string is not converted: the number 5 gives an empty
    // toast, not "5".
    const std::vector<Case> cases = {
        {R"({"m":{"message":"元宝不足"}})", 0, {}, 1},
        {R"({"m":{"message":"元宝不足"}})", 3, {"元宝不足"}, 0},  // the newbie guide is running
        {R"({"m":{"message":"背包已满"}})", 0, {"背包已满"}, 0},
        // Shapes the protocol never sends: an empty text, nothing thrown.
        {R"({"m":{"message":5}})", 0, {""}, 0},
        {R"({"m":"元宝不足"})", 0, {""}, 0},
        {R"({"m":[1,2]})", 0, {""}, 0},
        {R"({"x":1})", 0, {""}, 0},
        {R"([1])", 0, {""}, 0},
        {"", 0, {""}, 0},
    };
    for (const Case& c : cases) {
        // The presenter's records pile up from case to case, so both are reset before each one.
        presenter.toasts.clear();
        presenter.moneyNotices = 0;
        GlobalData::Instance()->setguideStep(c.guideStep);
        // Sent with the lock, so each case also shows that an error reply releases it like a
        // normal reply.
        request(39302);
        // This tick sends the request; the one after deliver() dispatches the reply.
        tick();
        deliver(server, reply(39302, c.body, 1));
        tick();
        EXPECT_EQ(presenter.toasts, c.toasts) << c.body;
        EXPECT_EQ(presenter.moneyNotices, c.prompts) << c.body;
        EXPECT_EQ(link()->getLockedId(), -1) << c.body;
        EXPECT_EQ(screen.calls, 0) << c.body;  // error replies never reach the handler
    }
    EXPECT_TRUE(harness().logContains("錯誤提示"));
    SocketDataAndLoad::unregisterOnMsg(39302, &screen);
}

TEST_F(LinkTest, SocketErrorCodesAreJudgedByTheTable) {
    // A null dialog means that none may open, while a null log only skips the log check.
    struct Case {
        int code;
        bool down;
        const char* log;
        const char* dialog;
    };
    // The first four codes pass silently. ENOENT is a code the table does not know: it is logged
    // with its number, 2, and the link stays up. The last three take the link down, and a reset
    // gets a different text from the other two.
    const Case cases[] = {
        {0, false, nullptr, nullptr},
        {EAGAIN, false, nullptr, nullptr},
        {EINVAL, false, nullptr, nullptr},
        {EISCONN, false, nullptr, nullptr},
        {ENOENT, false, "未知网络状态2", nullptr},
        {ECONNRESET, true, "网络断开", "与服务器连接已断开，请重新登录游戏！"},
        {EPIPE, true, "网络异常", "您的网络被敌人破坏，请重新运行游戏！"},
        {ETIMEDOUT, true, "网络异常", "您的网络被敌人破坏，请重新运行游戏！"},
    };
    FakeGameServer server;
    for (const Case& c : cases) {
        ASSERT_TRUE(connectTo(server));
        // Id 9 is held to show what the code does to the lock: one that takes the link down leaves
        // -1, the others leave 9.
        SocketDataAndLoad::lockMsg(9, true);
        presenter.dialogs.clear();
        harness().log().clear();
        link()->getSocketErr(c.code, "send1");
        EXPECT_EQ(link()->isConnected(), !c.down) << c.code;
        EXPECT_EQ(link()->getLockedId(), c.down ? -1 : 9) << c.code;
        if (c.log) {
            EXPECT_TRUE(harness().logContains(c.log)) << c.code;
        }
        EXPECT_EQ(presenter.dialogs, c.dialog ? std::vector<std::string>{c.dialog} : std::vector<std::string>{})
            << c.code;
        // Cases that keep the link up still hold id 9, which must not leak into the next one.
        SocketDataAndLoad::unlockMsg(-1);
    }
}

TEST_F(LinkTest, ResetAndOrderlyCloseTakeTheLinkDownAndKeepTheQueue) {
    // A reset and an orderly close reach the socket in different ways but must end in the same
    // state, text and dialog.
    for (bool reset : {true, false}) {
        FakeGameServer server;
        presenter.dialogs.clear();
        ASSERT_TRUE(connectTo(server));
        request(20002);
        if (reset) {
            server.resetClient();
        } else {
            server.closeClient();
        }
        ASSERT_TRUE(server.waitIdle(2s));
        request(20003, false);  // the first goes out with this tick, the rest waits
        ASSERT_TRUE(tickUntil([&] { return !link()->isConnected(); }, 20)) << reset;
        EXPECT_EQ(link()->getLockedId(), -1);
        EXPECT_FALSE(spinnerShown());
        EXPECT_FALSE(touchesBlocked());
        EXPECT_TRUE(harness().logContains("网络断开"));
        EXPECT_EQ(presenter.dialogs, std::vector<std::string>{"与服务器连接已断开，请重新登录游戏！"});
        auto dialogs = dialogsOnScene();
        ASSERT_EQ(dialogs.size(), 1u);
        EXPECT_EQ(dialogs[0]->getZOrder(), 0);
        // Removed so that the second round finds exactly one dialog, its own.
        dialogs[0]->removeFromParent();

        // Queued while down; out after the next connect, in order.
        const std::size_t waiting = link()->getSendQueueLength();
        request(20004, false);
        EXPECT_EQ(link()->getSendQueueLength(), waiting + 1);
        // Ticks on a link that is down must leave the queue alone, or 20004 would be lost before
        // the next connect.
        tick(5);
        EXPECT_EQ(link()->getSendQueueLength(), waiting + 1);
        ASSERT_TRUE(connectTo(server));
        ASSERT_TRUE(tickUntil([&] { return link()->getSendQueueLength() == 0; }, 20));
        std::vector<long long> ids;
        while (auto cmd = server.waitForCommand(2s)) {
            ids.push_back(cmd->id);
            // Stops at the last expected id instead of waiting two more seconds for a command that
            // does not come.
            if (cmd->id == 20004) break;
        }
        // 20002 was already written to the old connection and is not repeated; only the two
        // commands that were still waiting arrive.
        EXPECT_EQ(ids, std::vector<long long>({20003, 20004}));
    }
}

TEST_F(LinkTest, NothingHalfDoneCarriesOverToTheNextConnection) {
    FakeGameServer::Options options;
    // A small receive buffer here and the shrunken send buffer below let the socket fill up after
    // little data, so that a frame can be cut in the middle.
    options.receiveBufferSize = 4096;
    FakeGameServer server(options);
    ASSERT_TRUE(connectTo(server));
    Screen screen;
    SocketDataAndLoad::registerOnMsg(20002, &screen, msg_selector(Screen::onMsg));

    ASSERT_TRUE(shrinkSendBuffer(server.port()));
    // Half a reply in and frames half written when the link goes down.
    const std::string wire = FakeGameServer::encodeReply(reply(20002, R"({"m":{"status":1}})"));
    // Only the first 20 bytes go out, so the client is left waiting for the rest of this reply.
    deliverRaw(server, wire.substr(0, 20));
    tick();
    // With the server no longer reading, sent bytes pile up until the socket takes no more.
    server.setReading(false);
    engine::Array* args = engine::Array::create();
    args->addObject(engine::String::create(std::string(9000, 'q')));
    // Eighty commands of 9000 characters each come to some 720,000 bytes, meant to be far more
    // than the small buffers hold.
    for (int i = 0; i < 80; ++i) OutputMessage::CreateOutputMessage(30000 + i, false, args)->Send();
    tick(80);
    // At one command a tick, 80 ticks could have emptied the queue, so a remainder shows that
    // writing has stalled.
    ASSERT_GT(link()->getSendQueueLength(), 0u);
    // Takes the link down from the client's side at a known moment, with both the half reply and
    // the unsent output pending.
    link()->getSocketErr(ECONNRESET, "Recv1");
    ASSERT_FALSE(link()->isConnected());

    ASSERT_TRUE(connectTo(server));
    // Waits for the server's second connection, so that the reply below is not meant for the
    // first.
    ASSERT_TRUE(server.waitForConnection(2s, 2));
    server.setReading(true);
    deliver(server, reply(20002, R"({"m":{"status":1}})"));
    tick();
    EXPECT_EQ(screen.calls, 1);  // the new stream starts with a clean header
    EXPECT_EQ(screen.last["m"]["status"], 1);
    EXPECT_TRUE(link()->isConnected());
    ASSERT_TRUE(tickUntil([&] { return link()->getSendQueueLength() == 0; }, 200));
    // Every frame on the new connection is whole.
    ASSERT_TRUE(tickUntil([&] { return !server.commands().empty(); }));
    // Gives the server a moment to read more frames before they are checked.
    std::this_thread::sleep_for(50ms);
    // The rest of a frame begun on the old connection would put stray bytes into this stream and
    // spoil a signature.
    for (const auto& cmd : server.commands()) EXPECT_TRUE(cmd.signatureValid) << cmd.raw.substr(0, 16);
    SocketDataAndLoad::unregisterOnMsg(20002, &screen);
}

TEST_F(LinkTest, WarnFlagOffChangesTheStateButOpensNoDialog) {
    FakeGameServer server;
    ASSERT_TRUE(connectTo(server));
    // The lock, the touch block and the log must behave as they do with the flag on; only the
    // dialog is left out.
    link()->setIsPopupWarnDialog(false);
    request(20002);
    server.resetClient();
    ASSERT_TRUE(server.waitIdle(2s));
    ASSERT_TRUE(tickUntil([&] { return !link()->isConnected(); }, 20));
    EXPECT_EQ(link()->getLockedId(), -1);
    EXPECT_FALSE(touchesBlocked());
    EXPECT_TRUE(presenter.dialogs.empty());
    EXPECT_TRUE(dialogsOnScene().empty());
    EXPECT_TRUE(harness().logContains("网络断开"));
}

TEST_F(LinkTest, RefusedConnectShowsTheDialogAndReleasesLocks) {
    // The login lock is held so that the failed connect has something to release.
    SocketDataAndLoad::lockMsg(SocketDataAndLoad::kLoginLockId, true);
    link()->connect("127.0.0.1", FakeGameServer::closedPort());
    ASSERT_TRUE(tickUntil([&] { return !link()->isConnecting(); }, 20));
    EXPECT_FALSE(link()->isConnected());
    EXPECT_EQ(link()->getLockedId(), -1);
    EXPECT_FALSE(touchesBlocked());
    EXPECT_EQ(presenter.dialogs, std::vector<std::string>{"无法连接服务器,请检查网络!"});
    auto dialogs = dialogsOnScene();
    ASSERT_EQ(dialogs.size(), 1u);
    // This dialog sits at z-order 1, while the one for a lost connection sits at 0.
    EXPECT_EQ(dialogs[0]->getZOrder(), 1);

    // No address at all: the same at the next tick.
    presenter.dialogs.clear();
    link()->connect("", 80);
    EXPECT_STREQ(link()->getServerAddress(), "");
    tick();
    EXPECT_FALSE(link()->isConnecting());
    EXPECT_EQ(presenter.dialogs, std::vector<std::string>{"无法连接服务器,请检查网络!"});
}

TEST_F(LinkTest, HostNamesResolveToADottedQuad) {
    FakeGameServer server;
    link()->connect("localhost", server.port());
    // The resolved address can be read as soon as connect() returns, before the connection is up.
    EXPECT_STREQ(link()->getServerAddress(), "127.0.0.1");
    EXPECT_EQ(link()->getServerPort(), server.port());
    ASSERT_TRUE(tickUntil([&] { return link()->isConnected(); }, 50));
}

TEST_F(LinkTest, ConnectGivesUpAfterSixtySeconds) {
    FullBacklog listener;
    SocketDataAndLoad::lockMsg(SocketDataAndLoad::kLoginLockId, true);
    int rc = link()->connect("127.0.0.1", listener.port());
    // Both codes mean that the connect is still under way, which the rest of the test depends on.
    ASSERT_TRUE(rc == EINPROGRESS || rc == EALREADY) << rc;
    // A tick is 0.1 s, so 590 of them make 59 s, just under the limit; the 11 further down bring
    // it to 60.1 s.
    tick(590);
    ASSERT_TRUE(link()->isConnecting()) << "the connect was answered; this machine does not drop SYNs";
    EXPECT_EQ(link()->getLockedId(), SocketDataAndLoad::kLoginLockId);  // no countdown while connecting
    EXPECT_TRUE(presenter.dialogs.empty());
    tick(11);
    EXPECT_FALSE(link()->isConnecting());
    EXPECT_FALSE(link()->isConnected());
    EXPECT_EQ(link()->getLockedId(), -1);
    EXPECT_EQ(presenter.dialogs, std::vector<std::string>{"无法连接服务器,请检查网络!"});
}

TEST_F(LinkTest, CleanEmptiesQueueAndRegistryAndResetsTheLink) {
    FakeGameServer server;
    ASSERT_TRUE(connectTo(server));
    Screen screen;
    SocketDataAndLoad::registerOnMsg(20002, &screen, msg_selector(Screen::onMsg));
    // No tick follows these two requests, so both are still in the queue when clean() runs.
    request(11090);
    request(20002);
    EXPECT_EQ(link()->getSendQueueLength(), 2u);
    // Half a message in, then clean().
    std::string wire = FakeGameServer::encodeReply(reply(20002, R"({"m":1})"));
    deliverRaw(server, wire.substr(0, 20));
    link()->clean();
    EXPECT_EQ(link()->getSendQueueLength(), 0u);
    EXPECT_EQ(SocketDataAndLoad::findMsgObj(20002), nullptr);
    EXPECT_FALSE(link()->isConnected());
    EXPECT_FALSE(link()->isConnecting());
    EXPECT_EQ(link()->getLockedId(), -1);

    // A new session: nothing of the old one reaches it.
    SocketDataAndLoad::registerOnMsg(20002, &screen, msg_selector(Screen::onMsg));
    ASSERT_TRUE(connectTo(server));
    // A command that had survived clean() would go out in these ticks and be seen by the server.
    tick(3);
    EXPECT_FALSE(server.waitForCommand(100ms).has_value());
    deliver(server, reply(20002, R"({"m":1})"));
    tick();
    // Had the 20 old bytes been kept, this reply would have been read as their continuation and
    // not dispatched once, as it must be.
    EXPECT_EQ(screen.calls, 1);
    SocketDataAndLoad::unregisterOnMsg(20002, &screen);
}

TEST_F(LinkTest, PauseDropsTheLinkAndResumeReconnects) {
    FakeGameServer server;
    ASSERT_TRUE(connectTo(server));
    link()->pause();
    EXPECT_FALSE(link()->isConnected());
    // While the login screen is shown, resume() must not connect by itself.
    presenter.loginShown = true;
    link()->resume();
    EXPECT_FALSE(link()->isConnected() || link()->isConnecting());
    presenter.loginShown = false;
    link()->resume();
    EXPECT_TRUE(harness().logContains("GameResume"));
    // resume() is given no address: it goes back to the same server and holds the login lock
    // meanwhile.
    EXPECT_EQ(link()->getLockedId(), SocketDataAndLoad::kLoginLockId);
    EXPECT_TRUE(spinnerShown());
    ASSERT_TRUE(tickUntil([&] { return link()->isConnected(); }, 50));
    EXPECT_TRUE(server.waitForConnection(2s, 2));
}
