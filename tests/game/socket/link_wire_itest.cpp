// The link's tick against the fake game server: frames out, messages in.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "base/GlobalData.h"
#include "engine/base/Log.h"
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

// Records messages in dispatch order; ids[i] and values[i] belong to the same message. The JSON is
// copied during the call, so tests can read it after the message itself is gone.
struct Screen : engine::Ref {
    std::vector<int> ids;
    std::vector<Json::Value> values;
    void onMsg(InputMessage* m) {
        ids.push_back(m->getMsgId());
        values.push_back(m->value);
    }
};

// An empty list gives an empty array, not null.
engine::Array* textArgs(const std::vector<std::string>& args) {
    engine::Array* a = engine::Array::create();
    for (const auto& s : args) a->addObject(engine::String::create(s));
    return a;
}

// Send() puts the frame in the link's queue; a later tick writes it to the socket. With lock left
// false, queueing does not bring up the busy layer.
void queue(int id, const std::vector<std::string>& args, bool lock = false) {
    OutputMessage::CreateOutputMessage(id, lock, textArgs(args))->Send();
}

} // namespace

TEST_F(LinkTest, FramesReachTheServerSignedOnePerTickInOrder) {
    FakeGameServer server;
    ASSERT_TRUE(connectTo(server));
    struct Case {
        int id;
        std::vector<std::string> args, expected;
    };
    // The fourth case shows the cleaning of arguments: the tab and the bytes 1 to 4 are missing
    // from what the server reads, while the Chinese text stays whole. The last one shows that an
    // empty argument keeps its place instead of being skipped.
    const std::vector<Case> cases = {
        {10100, {"HTC One", "4.4.2"}, {"HTC One", "4.4.2"}},
        {11090, {}, {}},
        {20002, {"3"}, {"3"}},
        {10103, {"主公\t你好\x01\x02\x03\x04", "6"}, {"主公你好", "6"}},
        {40001, {"", "x"}, {"", "x"}},
    };
    // Everything is queued before the first tick, so the loop below tests both the order and the
    // rate of one frame per tick.
    for (const Case& c : cases) queue(c.id, c.args);
    EXPECT_EQ(link()->getSendQueueLength(), cases.size());
    for (const Case& c : cases) {
        tick();
        auto cmd = server.waitForCommand(2s);
        ASSERT_TRUE(cmd.has_value()) << c.id;
        EXPECT_EQ(cmd->id, c.id);
        EXPECT_EQ(cmd->userId, "1024");
        EXPECT_EQ(cmd->args, c.expected) << c.id;
        EXPECT_TRUE(cmd->wellFormed) << c.id;
        EXPECT_TRUE(cmd->signatureValid) << c.id;
        // One frame per tick: the next one waits for the next tick.
        EXPECT_FALSE(server.waitForCommand(20ms).has_value());
    }
    EXPECT_EQ(link()->getSendQueueLength(), 0u);
}

// Traces the queue through two ticks. Four frames are waiting; the first tick makes two passes and
// writes a frame in each, leaving 2, and the second tick makes one pass, leaving 1.
TEST_F(LinkTest, TickWithACompletedHeaderWritesOneFrameMore) {
    FakeGameServer server;
    ASSERT_TRUE(connectTo(server));
    for (int id : {1, 2, 3, 4}) queue(id, {});
    deliver(server, reply(9, R"({"m":1})"));
    tick();  // the header completes: a second pass at once
    EXPECT_EQ(link()->getSendQueueLength(), 2u);
    tick();  // nothing received: one frame
    EXPECT_EQ(link()->getSendQueueLength(), 1u);
    std::vector<long long> ids;
    // Three frames have been written by now; the fourth is still in the queue, so waiting for it
    // would time out.
    for (int i = 0; i < 3; ++i) {
        auto cmd = server.waitForCommand(2s);
        ASSERT_TRUE(cmd.has_value());
        ids.push_back(cmd->id);
    }
    EXPECT_EQ(ids, std::vector<long long>({1, 2, 3}));
}

TEST_F(LinkTest, MessageSplitAcrossTicksIsAssembled) {
    FakeGameServer server;
    ASSERT_TRUE(connectTo(server));
    Screen screen;
    SocketDataAndLoad::registerOnMsg(20002, &screen, msg_selector(Screen::onMsg));
    // The name holds multi-byte characters, so the comparison at the end also shows that joining
    // the pieces leaves the text undamaged.
    const std::string wire = FakeGameServer::encodeReply(reply(20002, R"({"m":{"status":1,"name":"关羽"}})"));
    // Header in two pieces, then the body in three.
    const std::vector<std::size_t> cuts = {10, 36, 40, 50, wire.size()};
    // The cuts are absolute offsets: the header ends at 36, so the pieces are 10, 26, 4 and 10
    // bytes and then the rest. The check at the top of the loop runs before a piece is sent, which
    // covers every point up to the last piece.
    std::size_t from = 0;
    for (std::size_t cut : cuts) {
        EXPECT_TRUE(screen.ids.empty()) << "dispatched before byte " << from;
        deliverRaw(server, wire.substr(from, cut - from));
        from = cut;
        tick();
    }
    ASSERT_EQ(screen.ids, std::vector<int>{20002});
    EXPECT_EQ(screen.values[0]["m"]["name"].asString(), "关羽");
    // The screen lives on the test's stack, so its handler has to be removed before it goes out of
    // scope.
    SocketDataAndLoad::unregisterOnMsg(20002, &screen);
}

TEST_F(LinkTest, WholeMessagesDispatchOnePerTick) {
    FakeGameServer server;
    ASSERT_TRUE(connectTo(server));
    Screen screen;
    for (int id : {1, 2, 3}) SocketDataAndLoad::registerOnMsg(id, &screen, msg_selector(Screen::onMsg));
    ServerReply empty = reply(3, "");  // an empty body is dispatched at once, with a null value
    // The three messages go out in one write, so they can arrive together. The tick still stops
    // after one message and leaves the remaining bytes for the next.
    deliverRaw(server, FakeGameServer::encodeReply(reply(1, R"({"m":1})")) +
                           FakeGameServer::encodeReply(reply(2, R"({"m":2})")) + FakeGameServer::encodeReply(empty));
    tick();
    EXPECT_EQ(screen.ids, std::vector<int>({1}));
    tick();
    EXPECT_EQ(screen.ids, std::vector<int>({1, 2}));
    tick();
    EXPECT_EQ(screen.ids, std::vector<int>({1, 2, 3}));
    EXPECT_TRUE(screen.values[2].isNull());
    SocketDataAndLoad::unregisterAllForTarget(&screen);
}

TEST_F(LinkTest, CompressedBodiesAreInflatedAndLoggedOnlyAtDebugLevel) {
    FakeGameServer server;
    ASSERT_TRUE(connectTo(server));
    Screen screen;
    SocketDataAndLoad::registerOnMsg(11102, &screen, msg_selector(Screen::onMsg));
    // Builds a list of the numbers 0 to 199. Its size of 200 after parsing shows that the inflated
    // body arrived complete.
    std::string body = R"({"m":{"playerName":"刘备","general":[)";
    for (int i = 0; i < 200; ++i) {
        if (i) body += ',';
        body += std::to_string(i);
    }
    body += "]}}";
    ServerReply r = reply(11102, body);
    r.compress = true;
    r.trailing = 1;

    deliver(server, r);
    tick();
    // An ASSERT, because the lines below index values[0].
    ASSERT_EQ(screen.ids.size(), 1u);
    EXPECT_EQ(screen.values[0]["m"]["general"].size(), 200u);
    EXPECT_EQ(screen.values[0]["m"]["playerName"].asString(), "刘备");
    EXPECT_TRUE(harness().logContains("serverAndisBelow!"));  // trailing flag: still dispatched
    // At the normal level neither the inflated body nor the parsed text may appear in the log; the
    // second delivery shows that both do with debug on.
    EXPECT_FALSE(harness().logContains("gzipConten:"));
    EXPECT_FALSE(harness().logContains("JsonText:"));

    engine::Log::setDebugEnabled(true);
    deliver(server, r);
    tick();
    // The debug switch is global, so it goes off right after the tick, before any check can end
    // the test.
    engine::Log::setDebugEnabled(false);
    EXPECT_EQ(screen.ids.size(), 2u);
    EXPECT_TRUE(harness().logContains("gzipConten:" + body));
    EXPECT_TRUE(harness().logContains("JsonText:"));
    SocketDataAndLoad::unregisterOnMsg(11102);
}

TEST_F(LinkTest, HeartbeatAfterSixtySecondsConnectedTakesNoLock) {
    FakeGameServer server;
    ASSERT_TRUE(connectTo(server));
    // A tick is 0.1 s of link time. 590 ticks make 59 s, too early for a heartbeat; 20 more make
    // 61 s, just past it.
    tick(590);
    EXPECT_FALSE(server.waitForCommand(50ms).has_value());
    tick(20);
    auto cmd = server.waitForCommand(2s);
    ASSERT_TRUE(cmd.has_value());
    EXPECT_EQ(cmd->id, 11104);
    EXPECT_TRUE(cmd->args.empty());
    EXPECT_TRUE(cmd->signatureValid);
    EXPECT_EQ(link()->getLockedId(), -1);
    EXPECT_EQ(lockLayer(), nullptr);  // no spinner ever
    // And again 60 s later.
    tick(601);
    cmd = server.waitForCommand(2s);
    ASSERT_TRUE(cmd.has_value());
    EXPECT_EQ(cmd->id, 11104);
}

// Checks that a frame the socket accepts in part is resumed at the right byte, with nothing lost,
// repeated or overtaken by a later frame.
TEST_F(LinkTest, PeerThatStopsReadingGetsEveryByteInOrderLater) {
    FakeGameServer::Options options;
    options.receiveBufferSize = 4096;
    FakeGameServer server(options);
    ASSERT_TRUE(connectTo(server));
    // Small buffers on both ends, so that the socket soon takes frames only in part.
    ASSERT_TRUE(shrinkSendBuffer(server.port()));
    server.setReading(false);
    // 60 frames of more than 9000 bytes come to over 540,000 bytes, far more than the shrunken
    // buffers are meant to hold. The fill letter changes with i, so swapped neighbours would show
    // in the comparison.
    const int kFrames = 60;
    std::string expected;
    for (int i = 0; i < kFrames; ++i) {
        OutputMessage* m = OutputMessage::CreateOutputMessage(30000 + i, false,
                                                              textArgs({std::string(9000, 'a' + i % 26), "x"}));
        ASSERT_FALSE(m->isRefused());
        // A frame takes one byte more on the wire than getMegLenght() reports, hence the + 1. The
        // bytes are copied before Send() hands the message to the queue.
        expected.append(m->getMsgCont(), m->getMegLenght() + 1);
        m->Send();
    }
    // At one frame per tick, 70 ticks would empty a queue of 60 if the peer were reading, so
    // whatever remains was held back by the full socket.
    tick(kFrames + 10);
    // The socket took part and the rest waits in the queue.
    EXPECT_GT(link()->getSendQueueLength(), 0u);
    EXPECT_TRUE(link()->isConnected());

    server.setReading(true);
    ASSERT_TRUE(tickUntil([&] { return link()->getSendQueueLength() == 0; }, 400));
    ASSERT_TRUE(server.waitForBytes(expected.size(), 3s));
    // EXPECT_TRUE on the comparison, not EXPECT_EQ, keeps a failure from printing two strings of
    // half a megabyte.
    EXPECT_TRUE(server.receivedBytes() == expected);
    auto commands = server.commands();
    ASSERT_EQ(commands.size(), static_cast<std::size_t>(kFrames));
    for (int i = 0; i < kFrames; ++i) {
        EXPECT_EQ(commands[i].id, 30000 + i);
        EXPECT_TRUE(commands[i].signatureValid) << i;
    }
}

// Three replies with an intact header and an unusable body. The link has to consume each body
// whole, or the valid reply at the end would be read from the wrong offset.
TEST_F(LinkTest, BadDataIsToastedAndTheStreamGoesOn) {
    FakeGameServer server;
    ASSERT_TRUE(connectTo(server));
    Screen screen;
    SocketDataAndLoad::registerOnMsg(20002, &screen, msg_selector(Screen::onMsg));
    queue(20002, {"1"}, true);
    tick();

    ServerReply notJson = reply(20002, "{not json");
    ServerReply badInflate = reply(20002, R"({"m":1})");
    badInflate.compressedFlag = 1;  // flagged, but the body is plain text
    ServerReply shortInflate = reply(20002, R"({"m":1})");
    shortInflate.compress = true;
    shortInflate.uncompressedLength = 100;  // more than inflation gives
    for (const ServerReply& bad : {notJson, badInflate, shortInflate}) {
        // Cleared in each round, so the check below demands exactly one toast for this reply.
        presenter.toasts.clear();
        deliver(server, bad);
        tick();
        EXPECT_EQ(presenter.toasts, std::vector<std::string>{"数据异常，请稍后再试。"});
        EXPECT_TRUE(screen.ids.empty());
        EXPECT_EQ(link()->getLockedId(), 20002);  // left to its countdown
        EXPECT_TRUE(link()->isConnected());
    }
    deliver(server, reply(20002, R"({"m":{"status":1}})"));
    tick();
    // The first reply to reach the screen is the valid one, and it also frees the lock that the
    // bad ones left alone.
    EXPECT_EQ(screen.ids, std::vector<int>{20002});
    EXPECT_EQ(link()->getLockedId(), -1);
    SocketDataAndLoad::unregisterOnMsg(20002);
}

// Lengths up to 16 MiB, 16777216 bytes, are accepted, so 16777217 is the smallest that is refused.
// The third reply has a tiny body on the wire and is refused for its announced inflated size
// alone.
TEST_F(LinkTest, BadHeaderLengthsTakeTheLinkDown) {
    ServerReply negative = reply(1, "{}");
    negative.bodyLength = -1;
    ServerReply huge = reply(1, "{}");
    huge.bodyLength = 16 * 1024 * 1024 + 1;
    ServerReply hugeInflated = reply(1, "{}");
    hugeInflated.compress = true;
    hugeInflated.uncompressedLength = 16 * 1024 * 1024 + 1;
    for (const ServerReply& bad : {negative, huge, hugeInflated}) {
        // The previous round ended with the link down, so a new server and connection are needed
        // for the next header.
        FakeGameServer server;
        presenter.dialogs.clear();
        ASSERT_TRUE(connectTo(server));
        // Taken by hand with no request behind it, so its release below comes from the link going
        // down and not from a reply.
        SocketDataAndLoad::lockMsg(5, false);
        deliver(server, bad);
        tick();
        EXPECT_FALSE(link()->isConnected());
        EXPECT_EQ(link()->getLockedId(), -1);
        EXPECT_FALSE(touchesBlocked());
        EXPECT_EQ(presenter.dialogs, std::vector<std::string>{"您的网络被敌人破坏，请重新运行游戏！"});
        EXPECT_TRUE(harness().logContains("网络异常"));
    }
}
