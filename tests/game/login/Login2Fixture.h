#pragma once
// Tests of role creation, the first-general choice and the settings page:
// the login road of the game (fake platform, fake game server, the Java
// test activity) taken up to the reply to 11090.

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/nodes/Scene.h"
#include "login/LoginBackLayer.h"
#include "socket/SocketDataAndLoad.h"
#include "support/FakePlatformRoad.h"
#include "support/NodeQuery.h"

namespace login2test {

class Login2Test : public testsupport::FakePlatformRoadTest {
protected:
    engine::Scene* scene() const { return engine::Director::getInstance()->getRunningScene(); }

    template <class T>
    T* find() const {
        return testsupport::findFirstOf<T>(scene());
    }

    // The road up to 11090, answered with status; false when it stalled.
    bool enterRoad(int status) {
        if (!reachCheckUser()) return false;
        reply(11090, R"({"m": {"status": )" + std::to_string(status) + "}}");
        return stepUntil([this] { return link()->getLockedId() != 11090; });
    }

    // The next command with this id; others on the way are dropped.
    std::optional<testsupport::ReceivedCommand> expectCommand(long long id) { return waitForCommand(id); }

    // The commands that arrive within the wait.
    std::vector<testsupport::ReceivedCommand> drainCommands(
        std::chrono::milliseconds wait = std::chrono::milliseconds(150)) {
        std::vector<testsupport::ReceivedCommand> out;
        auto deadline = std::chrono::steady_clock::now() + wait;
        while (std::chrono::steady_clock::now() < deadline) {
            harness().stepFrames(1);
            while (auto c = game.waitForCommand(std::chrono::milliseconds(1))) out.push_back(*c);
        }
        return out;
    }

    // Answers a command and runs the link until its lock is gone.
    void answer(int id, const std::string& body, int isCode = 0) {
        reply(id, body, isCode);
        EXPECT_TRUE(stepUntil([this, id] { return link()->getLockedId() != id; })) << "lock " << id;
        harness().stepFrames(2);
    }

    // Toasts swallow every touch while they are up: lets them go.
    void waitToastsGone() { harness().step(3.0f); }

    // A tap on a node once its deferred touch registration applied.
    bool tap(const engine::Node* node) {
        harness().stepFrames(1);
        const bool ok = harness().tapNode(node);
        harness().stepFrames(1);
        return ok;
    }
};

} // namespace login2test
