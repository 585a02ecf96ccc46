// Walks from the home screen: each feature of the row, the formation
// slots, the new-mail, welfare, gift-pack and chat buttons open their
// screens, and each sub-screen and dialog that a button there opens; each
// is closed by its own button (the feature screens without one by the
// bottom menu's home entry) and gives back the scene it was opened from.
// The generals screen, covered by a general's detail and uncovered, holds
// every route it held.
#include <gtest/gtest.h>

#include <map>

#include "engine/platform/MessageBox.h"
#include "engine/platform/NotificationCenter.h"
#include "support/WalkTaps.h"
#include "general/General.h"
#include "general/GeneralEquipmentLayer.h"
#include "socket/SocketDataAndLoad.h"
#include "support/NodeQuery.h"
#include "support/ScreenWalkFixture.h"

namespace {

using testsupport::Route;
using testsupport::Tap;
using namespace walktaps;

// Where the screens of this table put their buttons (stand-in pictures).
// The formation list's second row, a formation detail's middle seat.
const Tap kFormationRow = Tap::at(65, 173);
const Tap kDetailClose = Tap::at(292, 425);
const Tap kMiddleSeat = Tap::at(160, 221);
// The bag: the filter, slot purchase, the top row's picture, the props
// tab and its first and third "使用".
const Tap kBagFilter = Tap::at(250, 90);
const Tap kBuySlots = Tap::at(175, 90);
const Tap kTopEquipment = Tap::at(45.8f, 349.9f);
const Tap kPropsTab = Tap::at(135, 420);
const Tap kUseChest = Tap::at(250.8f, 375.6f);
const Tap kUseClothes = Tap::at(250.8f, 195.6f);
// The generals list's top row: portrait and formation button.
const Tap kTopGeneral = Tap::at(47, 369.5);
const Tap kTopGeneralFormation = Tap::at(262, 369.5);
// A general's detail: the rank-up (training) button, the book and cloak
// slots (empty), the armour slot (worn), the hat slot (empty) and the
// weapon slot (worn).
const Tap kTraining = Tap::at(160, 390);
const Tap kBookSlot = Tap::at(20, 330);
const Tap kCloakSlot = Tap::at(300, 270);
const Tap kArmourSlot = Tap::at(300, 330);
const Tap kHatSlot = Tap::at(20, 390);
const Tap kWeaponSlot = Tap::at(300, 390);
const Tap kFeedPicker = Tap::at(133, 314);
// Training: the rank-up and break-out tabs, the rank-up's first card slot
// and help, the break-out's help; a picker's first portrait.
const Tap kRankUpTab = Tap::at(74, 421);
const Tap kBreakOutTab = Tap::at(118, 421);
const Tap kRankUpCard = Tap::at(80, 265);
const Tap kRankUpHelp = Tap::at(170, 269.5);
const Tap kBreakOutHelp = Tap::at(40, 400);
const Tap kPickerPortrait = Tap::at(39.125f, 355);
// The weaving lobby: help, more weaving, the top team.
const Tap kWeaveHelp = Tap::at(280, 340);
const Tap kWeaveMore = Tap::at(278, 248);
const Tap kWeaveTopTeam = Tap::at(167.5f, 134.25f);
// Weaving: a new team, its third product, then the room once the second
// member came, and its "组队邀请".
const Tap kNewWeaveTeam = Tap::at(60, 340);
const Tap kThirdProduct = Tap::at(160, 133);
const Tap kSecondWeaver = Tap::waitFor(Tap::text("曹孟德"));
const Tap kWeaveInvite = Tap::at(70, 79.5);
// The friends screen: the top friend's button, the flower garden tab and
// its help.
const Tap kTopFriend = Tap::at(269.75f, 289);
const Tap kFlowerTab = Tap::at(102, 430);
const Tap kFlowerHelp = Tap::at(260, 421);
// The chat screen: a speaker's portrait, the chat and edict buttons.
const Tap kSpeaker = Tap::at(47, 165);
const Tap kChatInput = Tap::at(260, 95);
const Tap kEdict = Tap::at(195, 90);
// The gift packs: the recharge plate (below the buy plate that the stand-in
// pictures lay over most of it), the weapon picture, help.
const Tap kGiftRecharge = Tap::at(160, 189.5);
const Tap kGiftWeapon = Tap::at(172, 240.6);
const Tap kGiftHelp = Tap::at(20, 349.6);

// A chat dialog's close button.
const Tap kChatDialogClose = Tap::at(272, 315);

// Requests a close sends by design: the screen below asks for its list
// again when the one over it leaves.
constexpr long long kBagList = 39100;
constexpr long long kGeneralsList = 23001;
constexpr long long kGeneralDetail = 23004;

const Route kRoutes[] = {
    // ---- the feature row ----
    {.name = "Formations", .taps = toFeature(0), .top = "FormationSelectLayer", .close = frameClose()},
    {.name = "FormationDetail", .taps = then(toFeature(0), {kFormationRow}), .top = "FormationDetailLayer",
     .close = kDetailClose},
    {.name = "FormationSeatPicker", .taps = then(toFeature(0), {kFormationRow, kMiddleSeat}),
     .top = "GeneralUpgradeLayer", .close = frameClose()},
    {.name = "Bag", .taps = toFeature(1), .top = "PackMainLayer", .close = frameClose()},
    {.name = "BagFilter", .taps = then(toFeature(1), {kBagFilter}), .top = "AllEquipmentDialg",
     .close = Tap::at(274, 403)},
    {.name = "BagSlotPurchase", .taps = then(toFeature(1), {kBuySlots}), .top = "BuyPackDialg",
     .close = dialogClose()},
    {.name = "BagEquipmentDetail", .taps = then(toFeature(1), {kTopEquipment}), .top = "EquipmentInfo",
     .close = Tap::at(155, 377.5), .closeMaySend = {kBagList}},
    {.name = "BagUseAProp", .taps = then(toFeature(1), {kPropsTab, kUseChest}), .top = "UsePropDialog",
     .close = dialogClose()},
    {.name = "BagUseAPropTwice", .taps = then(toFeature(1), {kPropsTab, kUseClothes}), .top = "TwiceEnsureDialog",
     .close = dialogClose()},
    {.name = "Generals", .taps = toFeature(2), .top = "General", .close = frameClose()},
    {.name = "GeneralsDetail", .taps = then(toFeature(2), {kTopGeneral}), .top = "GeneralEquipmentLayer",
     .close = frameClose(), .closeMaySend = {kGeneralsList}},
    {.name = "GeneralsFormations", .taps = then(toFeature(2), {kTopGeneralFormation}),
     .top = "FormationSelectLayer", .close = frameClose()},
    {.name = "Guidebook", .taps = toFeature(3), .top = "BibleSettingLayer", .close = frameClose()},
    {.name = "DivineWeapon", .taps = toFeature(4), .top = "WeaponMainLayer", .close = home(),
     .closeMaySend = {kHomeGuideRequest}},
    {.name = "Weaving", .taps = toFeature(5), .top = "WeaveMainLayer", .close = home(),
     .closeMaySend = {kHomeGuideRequest}},
    {.name = "WeavingHelp", .taps = then(toFeature(5), {kWeaveHelp}), .top = "ServiceShowFAQInfoDialog",
     .close = helpClose()},
    {.name = "WeavingMoreTimes", .taps = then(toFeature(5), {kWeaveMore}), .top = "IsAddWeaveCountDialog",
     .close = Tap::text("返 回")},
    {.name = "WeavingJoinATeam", .taps = then(toFeature(5), {kWeaveTopTeam}), .top = "ScanExistTeamDialog",
     .close = Tap::text("返 回")},
    {.name = "WeavingRoomInvitation",
     .taps = then(toFeature(5), {kNewWeaveTeam, kThirdProduct, kSecondWeaver, kWeaveInvite}), .top = "ChatNewLayer",
     .close = Tap::at(275, 433)},
    {.name = "Friends", .taps = toFeature(6), .top = "FriendLayer", .close = frameClose()},
    {.name = "FriendsAFriend", .taps = then(toFeature(6), {kTopFriend}), .top = "FriendPopUpBox",
     .close = tallDialogClose()},
    {.name = "FriendsFlowerHelp", .taps = then(toFeature(6), {kFlowerTab, kFlowerHelp}),
     .top = "ServiceShowFAQInfoDialog", .close = helpClose()},
    {.name = "Settings", .taps = toFeature(7), .top = "SettingLayer", .close = frameClose()},
    // ---- the formation slots ----
    {.name = "SlotWithAGeneral", .taps = {slot(0)}, .top = "GeneralEquipmentLayer", .close = frameClose()},
    // An empty slot opens the formation list and the detail of the formation
    // in use; the detail's close leaves the list.
    {.name = "EmptySlot", .taps = {slot(3)}, .top = "FormationDetailLayer", .close = kDetailClose,
     .leaves = "FormationSelectLayer", .headAfter = false},
    {.name = "DetailTraining", .taps = {slot(0), kTraining}, .top = "GeneralMainLayer", .close = frameClose(),
     .closeMaySend = {kGeneralDetail}},
    {.name = "DetailTrainingFeedPicker", .taps = {slot(0), kTraining, kFeedPicker}, .top = "GeneralUpgradeLayer",
     .close = frameClose()},
    {.name = "DetailTrainingFeedPickerGeneral", .taps = {slot(0), kTraining, kFeedPicker, kPickerPortrait},
     .top = "GeneralInfoFrame", .close = Tap::at(160, 240)},
    {.name = "DetailTrainingRankUpPicker", .taps = {slot(0), kTraining, kRankUpTab, kRankUpCard},
     .top = "GeneralUpgradeLayer", .close = frameClose()},
    {.name = "DetailTrainingRankUpHelp", .taps = {slot(0), kTraining, kRankUpTab, kRankUpHelp},
     .top = "ServiceShowFAQInfoDialog", .close = helpClose()},
    {.name = "DetailTrainingBreakOutHelp", .taps = {slot(0), kTraining, kBreakOutTab, kBreakOutHelp},
     .top = "ServiceShowFAQInfoDialog", .close = helpClose()},
    {.name = "DetailEmptySlot", .taps = {slot(0), kBookSlot}, .top = "EquipmentListLayer", .close = frameClose()},
    {.name = "DetailEmptyCloakSlot", .taps = {slot(0), kCloakSlot}, .top = "EquipmentListLayer",
     .close = frameClose()},
    {.name = "DetailWornSlot", .taps = {slot(0), kArmourSlot}, .top = "EquipmentPopupDialog",
     .close = dialogClose()},
    {.name = "DetailHatSlot", .taps = {slot(0), kHatSlot}, .top = "EquipmentListLayer", .close = frameClose()},
    {.name = "DetailWeaponSlot", .taps = {slot(0), kWeaponSlot}, .top = "EquipmentPopupDialog",
     .close = dialogClose()},
    // ---- the buttons over the home screen ----
    {.name = "NewMail", .taps = {mailButton()}, .top = "MailLayer", .close = frameClose()},
    {.name = "Chat", .taps = {chatButton()}, .top = "ChatNewLayer", .close = Tap::at(275, 433)},
    {.name = "ChatSpeaker", .taps = {chatButton(), kSpeaker}, .top = "AddFriendDialog", .close = kChatDialogClose},
    {.name = "ChatInput", .taps = {chatButton(), kChatInput}, .top = "NormalChatDialog", .close = kChatDialogClose},
    {.name = "ChatEdict", .taps = {chatButton(), kEdict}, .top = "PowerChatDialog", .close = Tap::at(277, 363)},
    {.name = "Welfare", .taps = {welfareButton()}, .top = "BellSysLayer", .close = home(),
     .closeMaySend = {kHomeGuideRequest}},
    {.name = "GiftPacks", .taps = {giftsButton()}, .top = "SecretGiftLayer", .close = home(),
     .closeMaySend = {kHomeGuideRequest}},
    {.name = "GiftPacksHelp", .taps = {giftsButton(), kGiftHelp}, .top = "ServiceShowFAQInfoDialog",
     .close = helpClose()},
    // The gift packs' plates replace the gift packs with their screen.
    {.name = "GiftPacksRecharge", .taps = {giftsButton(), kGiftRecharge}, .top = "RechargeLayer",
     .close = frameClose(), .undoes = 2},
    {.name = "GiftPacksWeapon", .taps = {giftsButton(), kGiftWeapon}, .top = "WeaponMainLayer", .close = home(),
     .undoes = 2, .closeMaySend = {kHomeGuideRequest}},
};

class HomeWalkTest : public testsupport::ScreenWalkTest, public ::testing::WithParamInterface<Route> {};

TEST_P(HomeWalkTest, OpensAndCloses) { runRoute(*walk, GetParam()); }

INSTANTIATE_TEST_SUITE_P(Home, HomeWalkTest, ::testing::ValuesIn(kRoutes), testsupport::routeName);

// ---- a screen covered and uncovered -----------------------------------------------------------

// Who answers each message id now.
std::map<int, engine::Ref*> holders() {
    std::map<int, engine::Ref*> out;
    for (int id : SocketDataAndLoad::registeredIds()) out[id] = SocketDataAndLoad::findMsgObj(id);
    return out;
}

std::size_t assertBoxes() {
    std::size_t n = 0;
    for (const auto& r : engine::MessageBox::records()) n += r.title == "Assert error";
    return n;
}

class CoveredGeneralsTest : public testsupport::ScreenWalkTest {};

// The detail covers the generals screen with routes of its own; its close
// button takes exactly them away: the list is asked for once and answered,
// every id is held as before the cover, and the "Assert error" box never shows.
TEST_F(CoveredGeneralsTest, UncoveredItAnswersEveryRouteOnceWithoutTheAssertBox) {
    for (const Tap& t : toFeature(2)) ASSERT_TRUE(walk->tap(t));
    auto* screen = testsupport::findFirstOf<General>(hub());
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(walk->waitFor([screen] { return screen->getRowCount() == 7; }));
    const std::map<int, engine::Ref*> before = holders();
    for (int id : {General::kListMsg, General::kSoulsMsg, General::kRecruitMsg}) EXPECT_EQ(before.at(id), screen) << id;

    ASSERT_TRUE(walk->tap(kTopGeneral));
    auto* detail = dynamic_cast<GeneralEquipmentLayer*>(MainMenuLayer::getTopLayer());
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(SocketDataAndLoad::findMsgObj(GeneralEquipmentLayer::kDetailMsg), detail);

    walk->mark();
    ASSERT_TRUE(walk->tap(frameClose()));
    ASSERT_EQ(walk->shot().top(), "General") << walk->shot().describe();
    EXPECT_EQ(walk->requestIdsSinceMark(), std::vector<long long>{kGeneralsList});
    EXPECT_EQ(screen->getRowCount(), 7);
    EXPECT_EQ(holders(), before);
    engine::NotificationCenter* nc = engine::NotificationCenter::getInstance();
    for (const char* name : {General::kReloadMsg, General::kUpgradedMsg, General::kCloseMsg})
        EXPECT_TRUE(nc->isObserving(screen, name)) << name;
    EXPECT_EQ(assertBoxes(), 0u);
}

} // namespace
