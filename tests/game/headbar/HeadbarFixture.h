#pragma once
// Tests of the head bar, the home screen and their notices: the connection
// scene running under the harness, connected to a fake game server, with
// helpers to push server messages and to record notifications.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "engine/platform/NotificationCenter.h"
#include "support/FakeGameServer.h"
#include "support/LinkFixture.h"

namespace headbartest {

class HeadbarTest : public testsupport::LinkTest {
protected:
    void SetUp() override {
        LinkTest::SetUp();
        ASSERT_TRUE(connectTo(server));
        engine::NotificationCenter::getInstance()->setPostObserver(
            [this](const std::string& name, engine::Ref*) { posts.push_back(name); });
    }
    void TearDown() override {
        engine::NotificationCenter::getInstance()->setPostObserver(nullptr);
        LinkTest::TearDown();
    }

    // The server pushes a message with this JSON body; one tick dispatches it.
    void push(int id, const std::string& body) {
        testsupport::ServerReply r;
        r.msgId = id;
        r.body = body;
        deliver(server, r);
        tick();
    }
    // Commands the client sent since the last call (waits a little for the
    // first one when wait is set).
    std::vector<testsupport::ReceivedCommand> sent(std::chrono::milliseconds wait = std::chrono::milliseconds(300)) {
        std::vector<testsupport::ReceivedCommand> out;
        while (auto c = server.waitForCommand(out.empty() ? wait : std::chrono::milliseconds(20))) out.push_back(*c);
        return out;
    }
    std::size_t postCount(const std::string& name) const {
        std::size_t n = 0;
        for (const auto& p : posts) n += p == name;
        return n;
    }

    testsupport::FakeGameServer server;
    std::vector<std::string> posts;
};

} // namespace headbartest
