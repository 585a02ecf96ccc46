#pragma once
// The hub's link to a loopback game server for screen tests: connects the
// connection scene, runs its 0.1 s tick on the harness clock, sends replies
// and reads the commands the screens send.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <thread>

#include "base/GlobalData.h"
#include "socket/SocketDataAndLoad.h"
#include "support/FakeGameServer.h"
#include "support/Harness.h"

namespace testsupport {

class ServerLink {
public:
    explicit ServerLink(Harness& harness) : m_harness(harness) {}
    ~ServerLink() { GlobalData::g_userId.clear(); }

    // Connects as player 1024 and waits for the server to see the connection.
    void connect() {
        GlobalData::setUserId(1024);
        SocketDataAndLoad::Instance()->connect("127.0.0.1", server.port());
        ASSERT_TRUE(tickUntil([] { return SocketDataAndLoad::Instance()->isConnected(); }));
        ASSERT_TRUE(server.waitForConnection(std::chrono::seconds(2)));
    }
    void tick() { m_harness.stepFrames(6); }
    // Ticks until pred holds, letting the server thread move bytes between ticks.
    bool tickUntil(const std::function<bool()>& pred, int maxTicks = 200) {
        for (int i = 0; i < maxTicks; ++i) {
            if (pred()) return true;
            tick();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return pred();
    }
    // Sends the reply and ticks until done holds.
    void deliver(const ServerReply& r, const std::function<bool()>& done) {
        server.send(r);
        ASSERT_TRUE(server.waitIdle(std::chrono::seconds(3)));
        EXPECT_TRUE(tickUntil(done));
    }
    // The next command with this id that the server reads, within `ticks` ticks.
    std::optional<ReceivedCommand> commandWithId(long long id, int ticks = 50) {
        for (int i = 0; i < ticks; ++i) {
            tick();
            while (auto cmd = server.waitForCommand(std::chrono::milliseconds(10))) {
                if (cmd->id == id) return cmd;
            }
        }
        return std::nullopt;
    }

    FakeGameServer server;

private:
    Harness& m_harness;
};

} // namespace testsupport
