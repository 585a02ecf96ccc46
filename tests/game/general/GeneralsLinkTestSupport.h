#pragma once
// The generals screens over the real link: the fake game server answers
// every command from the devserver's fixtures.

#include <vector>

#include "support/GameScreenFixture.h"

namespace generaltest {

class GeneralsLinkTest : public testsupport::GameScreenTest {
protected:
    bool answersFromFixtures() const override { return true; }
    // The commands of one id the server has received so far.
    std::vector<testsupport::ReceivedCommand> received(long long id) const {
        std::vector<testsupport::ReceivedCommand> out;
        for (const auto& c : server.commands())
            if (c.id == id) out.push_back(c);
        return out;
    }
    bool unlocked() const { return link()->getLockedId() == -1; }
};

} // namespace generaltest
