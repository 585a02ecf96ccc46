// A long session: many replies through the link leave nothing behind.
#include <gtest/gtest.h>

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <string>
#include <thread>

#include "engine/director/Director.h"
#include "socket/InputMessage.h"
#include "socket/SocketDataAndLoad.h"
#include "support/LinkFixture.h"

#if defined(__SANITIZE_ADDRESS__)
// From the address sanitizer's runtime.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

using testsupport::FakeGameServer;
using testsupport::LinkTest;
using testsupport::ServerReply;

namespace {

// Bytes of heap in use now.
long long heapInUse() {
#if defined(__SANITIZE_ADDRESS__)
    return static_cast<long long>(__sanitizer_get_current_allocated_bytes());
#else
    return static_cast<long long>(mallinfo2().uordblks);
#endif
}

struct Screen : engine::Ref {
    long calls = 0;
    long statusSum = 0;
    InputMessage* kept = nullptr;
    void onMsg(InputMessage* m) {
        ++calls;
        statusSum += m->value["m"]["status"].asInt();
        // Keep the latest reply, as screens do, and drop the one before.
        m->retain();
        if (kept) kept->release();
        kept = m;
    }
};

} // namespace

TEST_F(LinkTest, HundredThousandRepliesLeaveNoMessagesOrHeapBehind) {
    FakeGameServer server;
    ASSERT_TRUE(connectTo(server));
    Screen screen;
    SocketDataAndLoad::registerOnMsg(20002, &screen, msg_selector(Screen::onMsg));
    engine::Director* director = harness().director();

    // Replies in batches; each tick of 0.1 s dispatches one.
    auto pump = [&](long count) {
        const long target = screen.calls + count;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (screen.calls < target) {
            std::string batch;
            for (int i = 0; i < 500 && screen.calls + i < target; ++i) {
                ServerReply r;
                r.msgId = 20002;
                r.body = R"({"m":{"status":1,"id":)" + std::to_string(i) +
                         R"(,"name":"关羽","items":[1,2,3,{"k":"v"}]}})";
                r.compress = i % 10 == 0;
                batch += FakeGameServer::encodeReply(r);
            }
            server.sendRaw(batch);
            const long batchEnd = std::min(target, screen.calls + 500);
            while (screen.calls < batchEnd) {
                director->mainLoop(SocketDataAndLoad::kTickSeconds);
                if (std::chrono::steady_clock::now() > deadline) return false;
            }
        }
        return true;
    };

    ASSERT_TRUE(pump(2000));  // warm up: buffers and pools reach their size
    harness().log().clear();
    screen.kept->release();
    screen.kept = nullptr;
    const long messagesBefore = InputMessage::liveCount();
    const long long heapBefore = heapInUse();

    const long kReplies = 100000;
    ASSERT_TRUE(pump(kReplies));
    screen.kept->release();
    screen.kept = nullptr;
    harness().log().clear();
    ASSERT_TRUE(server.waitIdle(std::chrono::seconds(2)));
    engine::AutoreleasePool::getInstance()->drain();

    EXPECT_EQ(screen.statusSum, kReplies + 2000);
    EXPECT_EQ(InputMessage::liveCount(), messagesBefore);
    EXPECT_EQ(messagesBefore, 0);
    // The fake server in this process keeps every command it read (some 170
    // heartbeats); beyond that, a leak of a few bytes per reply would show.
    const long long grown = heapInUse() - heapBefore;
    std::printf("heap grew by %lld bytes over %ld replies\n", grown, kReplies);
    EXPECT_LT(grown, 512 * 1024);
    EXPECT_TRUE(link()->isConnected());
    SocketDataAndLoad::unregisterOnMsg(20002, &screen);
}
