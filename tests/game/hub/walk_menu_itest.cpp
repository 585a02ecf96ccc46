// Walks from the bottom menu: the campaign, the assault arena, the team
// dungeon, the activity centre and the store open their screens, and each
// sub-screen and dialog that a button there opens is closed by its own
// button and gives back the scene it was opened from. The menu's screens
// have no close button: the home entry takes them away.
#include <gtest/gtest.h>

#include "support/WalkTaps.h"
#include "support/GameFixtures.h"
#include "support/ScreenWalkFixture.h"

namespace {

using testsupport::Route;
using testsupport::Tap;
using namespace walktaps;

// The campaign: the current stage's fight button, and on the battle's
// result once the copper has counted up its "返 回" and the ways to the
// generals and the bag; the level-up window's "关闭窗口".
const Tap kFight = Tap::at(100, 90);
const Tap kResultCounted = Tap::waitFor(Tap::text("3500"));
const Tap kResultReturn = Tap::at(205, 30);
const Tap kResultGenerals = Tap::at(90, 140);
const Tap kResultBag = Tap::at(230, 140);
const Tap kLevelUpClose = Tap::at(160, 287);
// The first stage, brought to the middle of the carousel, can be swept.
const Tap kFirstStageToMiddle = Tap::drag(130, 230, 200, 230);
const Tap kSweep = Tap::at(220, 90);
// The campaign: the chapter's reward chest and the extra challenge.
const Tap kStageChest = Tap::at(288, 188);
const Tap kExtraChallenge = Tap::at(220, 90);
const Tap kFirstChief = Tap::at(198, 372);
const Tap kExtraHelp = Tap::at(270, 380);
// The arena's help; the dungeon's help, treasure shop, second boss, and
// on its team list "创  建".
const Tap kArenaHelp = Tap::at(295, 345);
const Tap kDungeonHelp = Tap::at(293, 348);
const Tap kTreasureShop = Tap::at(40, 350);
const Tap kSecondBoss = Tap::at(241.5, 233);
const Tap kCreateTeam = Tap::at(160, 92);
// In the team room: "队伍设置", "邀请好友", the second member's row button,
// portrait and "更换武将" (the own row); on the formation its first seat's
// "邀请好友"; on the invitations the chat button.
const Tap kRoomFormation = Tap::at(112, 385);
const Tap kRoomInvite = Tap::at(190, 385);
const Tap kMemberButton = Tap::at(283, 195);
const Tap kMemberPortrait = Tap::at(40, 248);
const Tap kChangeGeneral = Tap::at(230, 311);
const Tap kSeatInvite = Tap::at(87, 221);
const Tap kInviteChat = Tap::at(160, 100);
// The member list dragged to its end shows the empty fifth slot and its
// "队伍分配"; on the allotment the first member's row.
const Tap kMembersToTheEnd = Tap::drag(160, 180, 160, 360);
const Tap kAllot = Tap::text("队伍分配");
const Tap kAllotteeRow = Tap::at(160, 215);
// The treasure shop: the first treasure's picture and "购  买".
const Tap kFirstTreasure = Tap::at(60, 332.2f);
const Tap kBuyFirstTreasure = Tap::at(60, 282.2f);
// The store: ten recruits, its first general, help, recharge, the item
// page and its first item's picture and buy button.
const Tap kTenRecruits = Tap::at(182, 255);
const Tap kFirstOfTen = Tap::at(60, 380);
const Tap kStoreHelp = Tap::at(30, 125);
const Tap kStoreRecharge = Tap::at(275, 393);
const Tap kItemPage = Tap::at(45, 393);
const Tap kFirstItem = Tap::at(58.5, 109);
const Tap kBuyFirstItem = Tap::at(217, 111);
// The third item, a chest, and its details' "使用": the chest wants its key.
const Tap kChest = Tap::at(58.5, 255);
const Tap kUseChest = Tap::at(160, 185.5);

// By design: the boss list comes back with its request when the shop
// closes; the recruiting page asks for its kinds when the item page closes.
constexpr long long kBossList = 60001;
constexpr long long kRecruitKinds = 70104;

std::vector<Tap> from(Tap entry, std::initializer_list<Tap> more) { return then({entry}, more); }
// A new team for the second boss: the room.
std::vector<Tap> room(std::initializer_list<Tap> more) { return then({dungeon(), kSecondBoss, kCreateTeam}, more); }

const Route kRoutes[] = {
    // ---- the campaign ----
    {.name = "Campaign", .taps = {campaign()}, .top = "MissionMainLayer", .close = home(),
     .closeMaySend = {kHomeGuideRequest}},
    // The battle's result goes on to the level-up window, the generals or the
    // bag; each of them closes back to the campaign.
    {.name = "CampaignBattleLevelUp", .taps = from(campaign(), {kFight, kResultCounted, kResultReturn}),
     .top = "GiftLayer", .close = kLevelUpClose, .undoes = 3},
    {.name = "CampaignBattleToGenerals", .taps = from(campaign(), {kFight, kResultCounted, kResultGenerals}),
     .top = "General", .close = frameClose(), .undoes = 3},
    {.name = "CampaignBattleToBag", .taps = from(campaign(), {kFight, kResultCounted, kResultBag}),
     .top = "PackMainLayer", .close = frameClose(), .undoes = 3},
    {.name = "CampaignSweep", .taps = from(campaign(), {kFirstStageToMiddle, kSweep}), .top = "BatchLayer",
     .close = Tap::at(295, 458), .closeMaySend = {20003}},
    {.name = "CampaignChapterReward", .taps = from(campaign(), {kStageChest}), .top = "MissionAwardDialog",
     .close = Tap::at(269, 285)},
    {.name = "CampaignExtraChallenge", .taps = from(campaign(), {kExtraChallenge}), .top = "MagicalLayer",
     .close = frameClose()},
    {.name = "ExtraChallengeChief", .taps = from(campaign(), {kExtraChallenge, kFirstChief}),
     .top = "MagicalInfoLayer", .close = Tap::at(275, 390)},
    // The card's frame close closes the extra challenge too.
    {.name = "ExtraChallengeChiefFrameClose", .taps = from(campaign(), {kExtraChallenge, kFirstChief}),
     .top = "MagicalInfoLayer", .close = Tap::at(297, 456), .undoes = 2},
    {.name = "ExtraChallengeHelp", .taps = from(campaign(), {kExtraChallenge, kExtraHelp}),
     .top = "ServiceShowFAQInfoDialog", .close = helpClose()},
    // ---- the assault arena ----
    {.name = "Arena", .taps = {arena()}, .top = "AssaultMainLayer", .close = home(),
     .closeMaySend = {kHomeGuideRequest}},
    {.name = "ArenaHelp", .taps = from(arena(), {kArenaHelp}), .top = "ServiceShowFAQInfoDialog",
     .close = helpClose()},
    // ---- the team dungeon ----
    {.name = "Dungeon", .taps = {dungeon()}, .top = "DuMainLayer", .close = home(),
     .closeMaySend = {kHomeGuideRequest}},
    {.name = "DungeonHelp", .taps = from(dungeon(), {kDungeonHelp}), .top = "ServiceShowFAQInfoDialog",
     .close = helpClose()},
    // The shop is a page of the dungeon screen: its close gives the boss
    // list back.
    {.name = "DungeonTreasureShop", .taps = from(dungeon(), {kTreasureShop}), .top = "DuMainLayer",
     .close = Tap::at(287, 365), .closeMaySend = {kBossList}},
    {.name = "TreasureInformation", .taps = from(dungeon(), {kTreasureShop, kFirstTreasure}),
     .top = "DuTreasureInfoFrame", .close = Tap::at(160, 240)},
    {.name = "TreasurePurchase", .taps = from(dungeon(), {kTreasureShop, kBuyFirstTreasure}),
     .top = "DuTreasureDialog", .close = dialogClose()},
    {.name = "TeamRoomLeaveDialog", .taps = room({frameClose()}), .top = "TeamLeaveDialog", .close = dialogClose()},
    // Its "确定" is the room's way out: the leave request, and the team list
    // asks for its teams again.
    {.name = "TeamRoomLeave", .taps = room({frameClose()}), .top = "TeamLeaveDialog", .close = Tap::text("确定"),
     .undoes = 2, .closeMaySend = {60005, 60000}},
    {.name = "TeamRoomFormation", .taps = room({kRoomFormation}), .top = "TeamFormationLayer",
     .close = frameClose()},
    {.name = "TeamRoomFormationInvite", .taps = room({kRoomFormation, kSeatInvite}), .top = "TeamInviteLayer",
     .close = frameClose()},
    {.name = "TeamRoomInvitations", .taps = room({kRoomInvite}), .top = "TeamInviteLayer", .close = frameClose()},
    {.name = "TeamRoomInvitationsChat", .taps = room({kRoomInvite, kInviteChat}), .top = "ChatNewLayer",
     .close = Tap::at(275, 433)},
    {.name = "TeamRoomMember", .taps = room({kMemberButton}), .top = "TeamListBarDialog", .close = dialogClose()},
    {.name = "TeamRoomMemberGeneral", .taps = room({kMemberPortrait}), .top = "GeneralInfoFrame",
     .close = Tap::at(160, 240)},
    {.name = "TeamRoomAllotment", .taps = room({kMembersToTheEnd, kAllot}), .top = "TeamAllocateLayer",
     .close = Tap::at(282, 365)},
    // The member's formation hides the allotment; its close shows it again.
    {.name = "TeamRoomAllotmentMember", .taps = room({kMembersToTheEnd, kAllot, kAllotteeRow}),
     .top = "TeamDetailInfoDialog", .close = Tap::at(287, 303)},
    {.name = "TeamRoomGeneralPicker", .taps = room({kChangeGeneral}), .top = "GeneralUpgradeLayer",
     .close = frameClose()},
    // ---- the activity centre ----
    {.name = "Activities", .taps = {activities()}, .top = "ActivityMainLayer", .close = home(),
     .closeMaySend = {kHomeGuideRequest}},
    // ---- the store ----
    {.name = "Store", .taps = {store()}, .top = "StoreMainLayer", .close = home(),
     .closeMaySend = {kHomeGuideRequest}},
    {.name = "StoreTenRecruits", .taps = from(store(), {kTenRecruits}), .top = "BugTenGeneralDialog",
     .close = Tap::at(300, 460)},
    {.name = "StoreTenRecruitsGeneral", .taps = from(store(), {kTenRecruits, kFirstOfTen}),
     .top = "TenGeneralInfoDialog", .close = Tap::at(300, 460)},
    {.name = "StoreHelp", .taps = from(store(), {kStoreHelp}), .top = "ServiceShowFAQInfoDialog",
     .close = helpClose()},
    {.name = "StoreRecharge", .taps = from(store(), {kStoreRecharge}), .top = "RechargeLayer",
     .close = frameClose()},
    // The item page is a page of the store: its close gives the recruiting
    // page back.
    {.name = "StoreItemPage", .taps = from(store(), {kItemPage}), .top = "StoreMainLayer",
     .close = Tap::at(295, 460), .closeMaySend = {kRecruitKinds}},
    {.name = "StoreItemDetails", .taps = from(store(), {kItemPage, kFirstItem}), .top = "GoodsInfoDialog",
     .close = dialogClose()},
    {.name = "StoreChestKey", .taps = from(store(), {kItemPage, kChest, kUseChest}), .top = "BuyKeyDialog",
     .close = dialogClose()},
    {.name = "StoreItemPurchase", .taps = from(store(), {kItemPage, kBuyFirstItem}), .top = "BuyDialog",
     .close = dialogClose()},
};

class MenuWalkTest : public testsupport::ScreenWalkTest, public ::testing::WithParamInterface<Route> {};

TEST_P(MenuWalkTest, OpensAndCloses) { runRoute(*walk, GetParam()); }

INSTANTIATE_TEST_SUITE_P(Menu, MenuWalkTest, ::testing::ValuesIn(kRoutes), testsupport::routeName);

// ---- a fight the server does not play -------------------------------------------------------

// The campaign's fight answered as a fixture variant pushes it when the hub
// opens: a chance encounter, or a refusal for lack of stamina.
struct FightAnswer {
    const char* variant;
    Route route;
};

void PrintTo(const FightAnswer& answer, std::ostream* out) { *out << answer.route.name; }

const FightAnswer kFightAnswers[] = {
    // By design the campaign reloads its lists when the encounter closes,
    // and the panel its pills when the purchase dialog closes.
    {"encounter", {.name = "Encounter", .taps = from(campaign(), {kFight}), .top = "AdventureLayer",
                   .close = Tap::at(295, 315), .closeMaySend = {20002, 20003}}},
    {"out-of-stamina", {.name = "OutOfStamina", .taps = from(campaign(), {kFight}), .top = "WarningLayer",
                        .close = Tap::text("关  闭")}},
    // The last pill used, the main button buys.
    {"out-of-stamina", {.name = "OutOfStaminaPurchase",
                        .taps = from(campaign(), {kFight, Tap::text("体力丹"), Tap::text("购买")}),
                        .top = "WarningLayerDialog", .close = Tap::at(295, 315), .closeMaySend = {39305}}},
};

class FightAnswerWalkTest : public testsupport::ScreenWalkTest,
                            public ::testing::WithParamInterface<FightAnswer> {
protected:
    void SetUp() override {
        // The variant's push after 19021 is the fight's answer.
        testsupport::GameFixtures fixtures({GetParam().variant});
        const std::vector<testsupport::ServerReply> pushed = fixtures.messages(19021, 1024);
        ASSERT_GE(pushed.size(), 2u);
        server.setAnswer(20019, pushed.back().body);
        testsupport::ScreenWalkTest::SetUp();
    }
};

TEST_P(FightAnswerWalkTest, OpensAndCloses) { runRoute(*walk, GetParam().route); }

INSTANTIATE_TEST_SUITE_P(Menu, FightAnswerWalkTest, ::testing::ValuesIn(kFightAnswers),
                         [](const ::testing::TestParamInfo<FightAnswer>& info) { return info.param.route.name; });

} // namespace
