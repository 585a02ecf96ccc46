#pragma once
// Screen walks over the devserver's fixtures: the hub comes up as in the
// desktop run (the server answers every command from the fixtures), the
// notice board that its 10997 opens is closed by its own button unless
// startsOnNoticeBoard() says no, and `walk` drives the taps.
//
//   class BagWalkTest : public testsupport::ScreenWalkTest,
//                       public ::testing::WithParamInterface<testsupport::Route> {};
//   TEST_P(BagWalkTest, Walks) { runRoute(*walk, GetParam()); }
//   INSTANTIATE_TEST_SUITE_P(Bag, BagWalkTest, ::testing::ValuesIn(kRoutes), testsupport::routeName);

#include <optional>
#include <string>

#include <sys/ioctl.h>

#include <gtest/gtest.h>

#include "support/GameScreenFixture.h"
#include "support/ScreenWalk.h"

namespace testsupport {

class ScreenWalkTest : public GameScreenTest {
protected:
    bool answersFromFixtures() const override { return true; }
    virtual bool startsOnNoticeBoard() const { return false; }

    void SetUp() override {
        GameScreenTest::SetUp();
        if (HasFatalFailure()) return;
        const int linkFd = clientSocketTo(server.port());
        walk.emplace(harness(), server, [this] { tick(); }, [linkFd] {
            int unread = 0;
            return linkFd >= 0 && ::ioctl(linkFd, FIONREAD, &unread) == 0 && unread > 0;
        });
        ASSERT_TRUE(walk->settle());
        if (!startsOnNoticeBoard()) {
            ASSERT_TRUE(walk->tap(noticeBoardClose()));
            ASSERT_EQ(walk->shot().top(), "GameMainLayer") << walk->shot().describe();
        }
    }
    void TearDown() override {
        walk.reset();
        GameScreenTest::TearDown();
    }

    // The notice board's close button.
    static Tap noticeBoardClose() { return Tap::at(260, 435); }

    std::optional<ScreenWalk> walk;
};

// A route's name as the test's name.
inline std::string routeName(const ::testing::TestParamInfo<Route>& info) { return info.param.name; }

} // namespace testsupport
