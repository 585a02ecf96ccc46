// Walks from the head bar and the notice board: the avatar opens the role
// card, the money the recharge screen and its first-recharge offer; the
// notice board that the first 10997 opens closes by its button, and each
// of its banners jumps to its screen, which its own close (or the bottom
// menu's home entry) takes away again, back to the home screen.
#include <gtest/gtest.h>

#include <json/json.h>

#include "game/hub/WalkTaps.h"
#include "support/GameFixtures.h"
#include "support/ScreenWalkFixture.h"

namespace {

using testsupport::Route;
using testsupport::Tap;
using namespace walktaps;

const Tap kNoticeClose = Tap::at(260, 435);
// The recharge list's second package: the first-recharge offer.
const Tap kSecondPackage = Tap::at(262, 117.5);

const Route kRoutes[] = {
    {.name = "RoleCard", .taps = {avatar()}, .top = "GameRoleInfoLayer", .close = frameClose()},
    {.name = "Recharge", .taps = {money()}, .top = "RechargeLayer", .close = frameClose()},
    {.name = "FirstRecharge", .taps = {money(), kSecondPackage}, .top = "FirstRechargeLayer",
     .close = Tap::at(284, 315)},
};

class HeadWalkTest : public testsupport::ScreenWalkTest, public ::testing::WithParamInterface<Route> {};

TEST_P(HeadWalkTest, OpensAndCloses) { runRoute(*walk, GetParam()); }

INSTANTIATE_TEST_SUITE_P(Head, HeadWalkTest, ::testing::ValuesIn(kRoutes), testsupport::routeName);

// ---- the notice board ----------------------------------------------------------------

class NoticeBoardWalkTest : public testsupport::ScreenWalkTest {
protected:
    bool startsOnNoticeBoard() const override { return true; }
};

TEST_F(NoticeBoardWalkTest, ItsCloseButtonGivesTheHomeScreenBack) {
    ASSERT_EQ(walk->shot().top(), "NoticeNewLayer");
    walk->mark();
    ASSERT_TRUE(walk->tap(kNoticeClose));
    const testsupport::SceneShot after = walk->shot();
    EXPECT_EQ(after.top(), "GameMainLayer") << after.describe();
    EXPECT_EQ(after.layers.size(), 1u) << after.describe();
    EXPECT_TRUE(after.headSeen());
    EXPECT_EQ(walk->requestIdsSinceMark(), std::vector<long long>{});
}

// A banner's jump: the board shows that one banner (its picture cannot be
// fetched here: it shows the error picture and still jumps).
struct Jump {
    int jumpType;
    Route route;
};

void PrintTo(const Jump& jump, std::ostream* out) { *out << jump.route.name; }

const Tap kBanner = Tap::text("image:error.png");
// Each jump closes the board and opens its screen; the screen's close
// leaves the home screen.
Route jumpTo(const char* name, const char* top, Tap close, std::vector<long long> closeMaySend = {}) {
    return {.name = name, .taps = {kBanner}, .top = top, .close = close, .leaves = "GameMainLayer",
            .headAfter = true, .closeMaySend = std::move(closeMaySend)};
}

const Jump kJumps[] = {
    {1, jumpTo("Recruiting", "StoreMainLayer", home(), {kHomeGuideRequest})},
    {2, jumpTo("Recharge", "RechargeLayer", frameClose())},
    {3, jumpTo("Items", "StoreMainLayer", home(), {kHomeGuideRequest})},
    {4, jumpTo("Vip", "VipMainLayer", frameClose())},
    {5, jumpTo("LevelRewards", "ActivityMainLayer", home(), {kHomeGuideRequest})},
    {6, jumpTo("LoginRewards", "ActivityMainLayer", home(), {kHomeGuideRequest})},
    {7, jumpTo("RechargeTotal", "ActivityMainLayer", home(), {kHomeGuideRequest})},
    {8, jumpTo("SpendingTotal", "ActivityMainLayer", home(), {kHomeGuideRequest})},
    {9, jumpTo("Drink", "ActivityMainLayer", home(), {kHomeGuideRequest})},
    {10, jumpTo("MonthCard", "ActivityMainLayer", home(), {kHomeGuideRequest})},
    {11, jumpTo("CampaignActivity", "ActivityMainLayer", home(), {kHomeGuideRequest})},
    {12, jumpTo("MoneyTree", "ActivityMainLayer", home(), {kHomeGuideRequest})},
    {13, jumpTo("Dungeon", "DuMainLayer", home(), {kHomeGuideRequest})},
    {14, jumpTo("BeautyTreasure", "ActivityMainLayer", home(), {kHomeGuideRequest})},
    {15, jumpTo("RankingChallenge", "ActivityMainLayer", home(), {kHomeGuideRequest})},
    {16, jumpTo("TimedExchange", "ActivityMainLayer", home(), {kHomeGuideRequest})},
    {17, jumpTo("Beauties", "BellSysLayer", home(), {kHomeGuideRequest})},
    {18, jumpTo("GodlyGenerals", "ActivityMainLayer", home(), {kHomeGuideRequest})},
    {19, jumpTo("Exam", "ActivityMainLayer", home(), {kHomeGuideRequest})},
    {20, jumpTo("BeautyGeneralExchange", "ActivityMainLayer", home(), {kHomeGuideRequest})},
    {21, jumpTo("Weaving", "WeaveMainLayer", home(), {kHomeGuideRequest})},
    {22, jumpTo("Friends", "FriendLayer", frameClose())},
    {23, jumpTo("Goddess", "ActivityMainLayer", home(), {kHomeGuideRequest})},
};

class NoticeJumpWalkTest : public testsupport::ScreenWalkTest, public ::testing::WithParamInterface<Jump> {
protected:
    bool startsOnNoticeBoard() const override { return true; }
    void SetUp() override {
        // The board of the fixture, with this one banner.
        Json::Value ad;
        ad["image"] = "missing.png";
        ad["index"] = 1;
        ad["jumpType"] = GetParam().jumpType;
        Json::Value body;
        body["m"]["notice"]["version"] = "1.0.0";
        body["m"]["notice"]["content"] = "";
        body["m"]["ads"].append(ad);
        server.setAnswer(10997, testsupport::jsonText(body));
        testsupport::ScreenWalkTest::SetUp();
    }
};

TEST_P(NoticeJumpWalkTest, JumpsAndCloses) { runRoute(*walk, GetParam().route); }

INSTANTIATE_TEST_SUITE_P(NoticeBoard, NoticeJumpWalkTest, ::testing::ValuesIn(kJumps),
                         [](const ::testing::TestParamInfo<Jump>& info) { return info.param.route.name; });

} // namespace
