// Walks from the head bar and the notice board: the avatar opens the role
// card, the money the recharge screen and its first-recharge offer; the
// notice board that the first 10997 opens closes by its button, and each
// of its banners jumps to its screen, which its own close (or the bottom
// menu's home entry) takes away again, back to the home screen.
#include <gtest/gtest.h>

#include <json/json.h>

#include "GameButtonLayer.h"
#include "support/WalkTaps.h"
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

// ---- the back key -------------------------------------------------------------------------

// The back key closes no screen: the start-up's key layer asks whether to
// quit, and the question's "取  消" gives the scene back.
class BackKeyWalkTest : public testsupport::ScreenWalkTest {
protected:
    void SetUp() override {
        testsupport::ScreenWalkTest::SetUp();
        if (HasFatalFailure()) return;
        link()->addChild(GameButtonLayer::create(), 0);
        harness().stepFrames(1);
    }
};

TEST_F(BackKeyWalkTest, OnTheHomeScreenItAsksWhetherToQuit) {
    runRoute(*walk, {.name = "QuitQuestion", .taps = {Tap::back()}, .top = "GeneralNotioceDialog",
                     .close = Tap::text("取  消")});
}

TEST_F(BackKeyWalkTest, OverAScreenItAsksAndTheScreenStays) {
    runRoute(*walk, {.name = "QuitQuestionOverTheBag", .taps = {feature(1), Tap::back()},
                     .top = "GeneralNotioceDialog", .close = Tap::text("取  消")});
}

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
    std::vector<std::string> open;
    for (const testsupport::SceneShot::Layer& l : after.layers) open.push_back(l.type);
    EXPECT_EQ(open, (std::vector<std::string>{"MainMenuLayer", "GameMainLayer"}));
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
// A dialog that a button of the jump's page opens; its close gives the page
// back.
Route onPage(const char* name, std::initializer_list<Tap> taps, const char* top, Tap close) {
    return {.name = name, .taps = then({kBanner}, taps), .top = top, .close = close};
}

// The claim dialog's "确定".
const Tap kWarnOk = Tap::at(160, 195);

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
    // ---- dialogs of the pages ----
    {4, onPage("VipGiftDetails", {Tap::at(76.5, 410), Tap::at(68, 187)}, "GoodsInfoDialog", dialogClose())},
    {4, onPage("VipGiftPurchase", {Tap::at(76.5, 410), Tap::at(226.5, 189)}, "BuyDialog", dialogClose())},
    {5, onPage("LevelRewardClaimed", {Tap::at(270, 241)}, "WarnDialog", kWarnOk)},
    {6, onPage("LoginRewardClaimed", {Tap::at(270, 191)}, "WarnDialog", kWarnOk)},
    {7, onPage("RechargeRewardClaimed", {Tap::at(270, 201)}, "WarnDialog", kWarnOk)},
    {8, onPage("SpendingRewardClaimed", {Tap::at(270, 337)}, "WarnDialog", kWarnOk)},
    {14, onPage("BeautyTreasureHelp", {Tap::at(168, 373)}, "BaseDialogLayer", dialogClose())},
    {18, onPage("GodlyGeneralInfo", {Tap::at(65, 330)}, "PopUpInfoLayer", frameClose())},
    {18, onPage("GodlyGeneralsHelp", {Tap::at(35, 362)}, "ServiceShowFAQInfoDialog", helpClose())},
    {23, onPage("GoddessConfirm", {Tap::at(240, 115)}, "SecondSureDialog", Tap::text("取  消"))},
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
