#pragma once
// The arena and weaving screen tests: the hub with the fake game server
// answering from the devserver's fixtures (the notice board it opens closed),
// and waits for a screen's replies.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/GameScreenFixture.h"

namespace teamtest {

class TeamScreenTest : public testsupport::GameScreenTest {
protected:
    bool answersFromFixtures() const override { return true; }
    void SetUp() override {
        GameScreenTest::SetUp();
        // The notice board the hub's first answers open would take the taps.
        static_cast<void>(closeNoticeBoard());
    }

    // Idle for three ticks in a row: replies and the pushes after them are in.
    void settle() {
        int idle = 0;
        EXPECT_TRUE(tickUntil([&] {
            idle = link()->getLockedId() == -1 && link()->getSendQueueLength() == 0 ? idle + 1 : 0;
            return idle >= 3;
        }));
    }
    // The arguments of the next command with this id (empty, and a failure, without one).
    std::vector<std::string> argsOf(long long id) {
        auto c = waitForCommand(id);
        EXPECT_TRUE(c.has_value()) << id;
        return c ? c->args : std::vector<std::string>{};
    }
};

} // namespace teamtest
