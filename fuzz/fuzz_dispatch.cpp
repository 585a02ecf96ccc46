// Fuzzes the game's message handlers, not only the decoder: a screen starts
// under the headless harness, then a fuzzed body is dispatched, as a plain
// reply or as an error reply, to one of the ids registered at that moment,
// and the clock runs on so that whatever the handler scheduled runs too.
//
// Input: byte 0 bits 0-3 pick the screen with bits 6-7 as its next two
// bits, and byte 1 is the screen number's high byte (kScreens, modulo its
// size); bit 4 makes it an error reply, bit 5 turns placeholder pictures off
// (every picture is missing: the screens' missing-image paths, and a run
// several times faster); bytes 2-4 are the message id, big-endian (an id
// nobody registered picks the registered id at its value modulo their
// count); the rest is the body's JSON text (empty: a zero-length body).
// Byte 1 was once the id's high byte, which no id uses: the seeds from then
// have it 0 and keep their screen.
//
// To add a screen: write a start function that brings it up as the game
// does (on the hub: startHub(), then MainMenuLayer::addLayer(screen, hideHead))
// and append it to kScreens with the classes whose handlers it brings up
// (tests/layout/check_fuzz_screens.py holds every registering class to an
// entry); its singletons' clean() belongs in the test world's reset list,
// tests/support/TestWorld.cpp. Put a few replies of its ids into
// fuzz/corpus/dispatch/ (a seed is the screen byte, the high screen byte, the
// id in three bytes, then the reply's JSON).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "AppDelegate.h"
#include "FuzzScene.h"
#include "GameLayerManager.h"
#include "MainMenuLayer.h"
#include "activity/ActivityMainLayer.h"
#include "activity/SecretGiftLayer.h"
#include "base/GameBackLayer.h"
#include "base/GlobalData.h"
#include "base/JsonRead.h"
#include "base/SharedTags.h"
#include "engine/base/Values.h"
#include "engine/director/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/render/PlaceholderFactory.h"
#include "fight/FormationSelectLayer.h"
#include "fight/WarningLayer.h"
#include "fight/WarningLayerDialog.h"
#include "game/legacy/LegacyTestSupport.h"
#include "general/General.h"
#include "general/GeneralEquipmentLayer.h"
#include "general/GeneralMainLayer.h"
#include "general/GeneralUpgradeLayer.h"
#include "guide/GameHelpMainLayer.h"
#include "guide/GuideLayer.h"
#include "guide/LoginGiftGuideDialog.h"
#include "guide/WeiwangGuideLayer.h"
#include "legacy/CaptureLayer.h"
#include "legacy/ChatLayer.h"
#include "legacy/EXPCardLayer.h"
#include "legacy/GeneralBreakOutLayer.h"
#include "legacy/GeneralInfoLayer.h"
#include "legacy/GeneralPromoteLayer.h"
#include "legacy/GoBattleLayer.h"
#include "legacy/GoUpLayer.h"
#include "legacy/PackageLayer.h"
#include "legacy/RechargeAtOnce.h"
#include "legacy/SelectGeneralLayer.h"
#include "legacy/StoreLayer.h"
#include "legacy/TalentLayer.h"
#include "legacy/UserPackLayer.h"
#include "legacy/VipPowerLayer.h"
#include "login/ExchangeGiftLayer.h"
#include "login/LoginBackLayer.h"
#include "login/SettingLayer.h"
#include "login/SettingLayerPlus.h"
#include "mission/BatchLayer.h"
#include "mission/MagicalLayer.h"
#include "mission/MissionAwardDialog.h"
#include "mission/MissionMainLayer.h"
#include "mission/StageRecords.h"
#include "pack/EquipmentInfo.h"
#include "pack/PackMainLayer.h"
#include "pack/WeaponMainLayer.h"
#include "platform/PlatformSettings.h"
#include "social/ChatNewLayer.h"
#include "social/FriendLayer.h"
#include "social/MailLayer.h"
#include "social/MailReadLayer.h"
#include "social/MailWriteLayer.h"
#include "socket/GameCommand.h"
#include "socket/InputMessage.h"
#include "socket/SocketDataAndLoad.h"
#include "store/GoodsInfoDialog.h"
#include "store/GoodsStoreSprite.h"
#include "store/RechargeLayer.h"
#include "store/SelectGeneralStoreLayer.h"
#include "store/StoreMainLayer.h"
#include "store/VipMainLayer.h"
#include "support/TestWorld.h"
#include "team/AssaultMainLayer.h"
#include "team/BestboardMainLayer.h"
#include "team/BuyTokenDialog.h"
#include "team/DuMainLayer.h"
#include "team/DuTeamLayer.h"
#include "team/DuTreasureDialog.h"
#include "team/DuTreasureLayer.h"
#include "team/TeamAllocateLayer.h"
#include "team/TeamDialogue.h"
#include "team/TeamFormationLayer.h"
#include "team/TeamInviteLayer.h"
#include "team/TeamMainLayer.h"
#include "team/WeaveMainLayer.h"
#include "ui/BaseButton.h"
#include "user/AppointDialog.h"
#include "user/GameDicLayer.h"
#include "user/GameRoleInfoLayer.h"
#include "user/LeaderboardMainLayer.h"
#include "user/ParentLayer.h"

namespace {

// The frames run after the dispatch: the longest timer a handler starts
// (the dropped-general show) fires after 2 s.
constexpr int kFramesAfter = 150;

void stepFrames(int frames) {
    for (int i = 0; i < frames; ++i) engine::Director::getInstance()->mainLoop(1.0f / 60);
}

// What the link does with a decoded message.
void dispatch(int id, const Json::Value& value, bool errorReply) {
    InputMessage* msg = InputMessage::CreateInputMessage(id, value, errorReply ? 1 : 0, 0);
    if (errorReply) {
        SocketDataAndLoad::onErrMessage(msg);
    } else {
        SocketDataAndLoad::onIntputMssage(msg);
    }
    SocketDataAndLoad::unlockMsg(id);
    msg->release();
}

// A record a screen is opened with.
Json::Value json(const char* text) {
    Json::Value v;
    jsonParse(text, v);
    return v;
}

// The same as a dictionary of texts, for the screens that take one.
engine::Dictionary* textRecord(std::initializer_list<std::pair<const char*, const char*>> fields) {
    engine::Dictionary* record = engine::Dictionary::create();
    for (const auto& [key, value] : fields) record->setObject(engine::String::create(value), key);
    return record;
}

// A panel or dialog put up on the running scene as the game puts it up:
// filled first, then added.
template <class T, class Fill>
void showOnScene(T* node, Fill fill) {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!node || !scene) return;
    fill(node);
    scene->addChild(node);
}

// The login screen comes up with the scene, as at launch.
void startLogin() {}

// The hub on the root stack, as the login road leaves it.
void startHub() {
    LoginBackLayer::clean();
    GameLayerManager::addLayer(MainMenuLayer::getInstance());
}

// The newbie guide over the hub at step 3 (12005), as the head bar starts it.
void startNewbieGuide() {
    startHub();
    GlobalData::Instance()->playerData["guideStep"] = 3;
    if (GuideLayer* guide = GuideLayer::getInstance()) GameLayerManager::addTopLayer(guide);
}

// The guide's farewell on the hub (10107, 10108).
void startGiftDialog() {
    startHub();
    MainMenuLayer::addLayer(LoginGiftGuideDialog::create(), false);
}

// The help screen (59000, 59001).
void startHelpScreen() {
    startHub();
    MainMenuLayer::addLayer(GameHelpMainLayer::create(), true);
}

// Soft guide 1003 over the hub, as the hub's 12006 handler starts it (12007).
void startSoftGuide() {
    startHub();
    if (WeiwangGuideLayer* guide = WeiwangGuideLayer::getInstance()) {
        GameLayerManager::addTopLayer(guide, 1);
        guide->setTag(SharedTags::kWideGuideOverlay);
    }
}

// The screen pushed on the hub; null when it could not be made.
template <class T>
T* onHub(T* screen, bool hideHead = true) {
    startHub();
    if (screen) MainMenuLayer::addLayer(screen, hideHead);
    return screen;
}

void startOldStore() { onHub(StoreLayer::create(0)); }
void startOldRecharge() { onHub(RechargeAtOnce::create()); }
void startOldVip() { onHub(VipPowerLayer::create()); }
void startCardFlip() { onHub(legacytest::build<CaptureLayer>()); }
void startOldChat() { onHub(legacytest::build<ChatLayer>()); }
// On the root stack over the login screen, as the first-general choices come.
void startOldFirstGeneral() {
    if (SelectGeneralLayer* screen = legacytest::build<SelectGeneralLayer>()) GameLayerManager::addLayer(screen);
}

// The team dungeon with a boss's team list over its boss list.
void startDungeon() {
    startHub();
    DuMainLayer* dungeon = DuMainLayer::create();
    if (!dungeon) return;
    MainMenuLayer::addLayer(dungeon, false);
    dungeon->openTeamList(1001, DuTeamLayer::kModeFree);
}

// A team room over the dungeon, as "创  建" leaves it.
void startTeamRoom() {
    startDungeon();
    TeamMainLayer::open("t1");
}

// The room's sub-screens over it, and the treasure shop over the boss list.
void startTeamFormation() {
    startTeamRoom();
    if (TeamFormationLayer* screen = TeamFormationLayer::create(10, "t1")) MainMenuLayer::addLayer(screen, true);
}

void startTeamInvite() {
    startTeamRoom();
    TeamInviteLayer* screen = TeamInviteLayer::create();
    if (!screen) return;
    MainMenuLayer::addLayer(screen, true);
    screen->showInfo("t1");
}

void startTeamAllocation() {
    startTeamRoom();
    TeamAllocateLayer* dialog = TeamAllocateLayer::create();
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!dialog || !scene) return;
    scene->addChild(dialog);
    dialog->showInfo("t1", 3);
}

void startTreasureShop() {
    startDungeon();
    DuMainLayer* dungeon = DuMainLayer::getInstance();
    if (DuTreasureLayer* shop = dungeon ? DuTreasureLayer::create() : nullptr) dungeon->addLayer(shop);
}

// The role card over the hub (11105, 11106, 39500).
void startRoleCard() {
    startHub();
    MainMenuLayer::addLayer(GameRoleInfoLayer::getInstance(), true);
}

// The guidebook of generals under the leaderboards (60100, 60101, 60150).
void startGuidebook() {
    startHub();
    MainMenuLayer::addLayer(GameDicLayer::create(), true);
    MainMenuLayer::addLayer(LeaderboardMainLayer::create(), true);
}

// The prestige screen on its posts tab under the appoint dialog (11110 to 11119).
void startPrestige() {
    startHub();
    ParentLayer* prestige = ParentLayer::create();
    MainMenuLayer::addLayer(prestige, true);
    if (prestige) prestige->createOfficialLayer(nullptr, 0);
    MainMenuLayer::addLayer(AppointDialog::create(prestige, 1), false);
}

// A page of the activity centre on the hub, as a tab of the bottom menu opens it.
template <int kKind, int kTab>
void startActivityPage() {
    startHub();
    MainMenuLayer::addLayer(ActivityMainLayer::create(kKind, kTab), false);
}

// The first ranking activity's page (tab 200), from the player data's list.
void startRankingPage() {
    GlobalData::Instance()->playerData["activity_tops"] = json(R"([{"image": "0012_0200", "activityId": 301}])");
    startActivityPage<ActivityMainLayer::kActivityKind, ActivityMainLayer::kRankingTabBase>();
}

// A tab, chosen as its button does: a sender with the tab's id.
BaseButton* tabButton(int id) {
    BaseButton* button = BaseButton::create();
    if (button) button->setID(id);
    return button;
}

// The gift packs, bottom-menu entry 7.
void startGiftPacks() { onHub(SecretGiftLayer::create(), false); }

// The home screen's features.
void startGenerals() { onHub(General::create(), false); }
void startGeneralSale() {
    if (General* generals = onHub(General::create(), false)) generals->pressRadioBtn(tabButton(General::kSaleTab), 0);
}
void startGeneralDetail() {
    startHub();
    GeneralEquipmentLayer* detail = GeneralEquipmentLayer::create();
    if (!detail) return;
    detail->setGeneralID(3001);
    detail->setAllGeneralID(GameCommand::args({"3001", "3002"}));
    MainMenuLayer::addLayer(detail, true);
}
// Training, by its tab (1 level-up, 2 rank-up, 3 break-out) over the detail.
template <int kTab>
void startTraining() {
    startGeneralDetail();
    MainMenuLayer::addLayer(GeneralMainLayer::create(3001, kTab), true);
}
void startGeneralPicker() {
    startHub();
    GeneralUpgradeLayer* picker = GeneralUpgradeLayer::create();
    if (!picker) return;
    picker->generalUpgrade(GeneralUpgradeLayer::kSingle);
    MainMenuLayer::addLayer(picker, true);
}
void startFormations() { onHub(FormationSelectLayer::create()); }
void startFormationDetail() {
    if (FormationSelectLayer* list = onHub(FormationSelectLayer::create())) list->enterDetailLayer(tabButton(1));
}
void startBag() { onHub(PackMainLayer::create()); }
void startBagProps() {
    if (PackMainLayer* bag = onHub(PackMainLayer::create())) bag->presssRadioBtn(tabButton(PackMainLayer::kPropsTab), 0);
}
// The sale overlay, as the equipment tab's sell button asks for it.
void startBagSale() {
    startBag();
    engine::NotificationCenter::getInstance()->postNotification(PackMainLayer::kOpenSaleMsg, engine::String::create("0"));
}
// An equipment popup over the bag, as a row opens it.
void startEquipmentPopup() {
    startBag();
    showOnScene(EquipmentInfo::create(1), [](EquipmentInfo* popup) {
        popup->setViewValue(json(R"({"id": 5001, "name": "青釭剑", "pic": "qinggangjian", "quality": 6, "level": 12,
            "limitLv": 6, "equiptype": 1, "attribute": 320, "upgrade": 25, "coppercost": 6000,
            "degradecoppercost": 2750, "salePrice": 1800, "generalName": "赵云", "intro": "削铁如泥的宝剑。",
            "usable": 1})"));
        popup->setTag(EquipmentInfo::kTag);
    });
}
void startDivineWeapon() { onHub(WeaponMainLayer::create(), false); }
void startWeaving() { onHub(WeaveMainLayer::create(), false); }
void startFriends() { onHub(FriendLayer::create()); }
void startFlowerGarden() {
    if (FriendLayer* friends = onHub(FriendLayer::create())) friends->radioUIBtnPressed(tabButton(FriendLayer::kGarden), 0);
}
// The settings' sound page, and the gift-code dialog over the settings.
void startSoundSettings() { onHub(SettingLayerPlus::create()); }
void startGiftCode() {
    SettingLayer* settings = onHub(SettingLayer::create());
    if (ExchangeGiftLayer* dialog = settings ? ExchangeGiftLayer::create() : nullptr) settings->addChild(dialog, 10);
}

// The head bar's buttons.
void startChat() { onHub(ChatNewLayer::create(), false); }
void startPowerChat() {
    if (ChatNewLayer* chat = onHub(ChatNewLayer::create(), false)) chat->clickSayDialog(tabButton(1), 0);
}
void startRecharge() { onHub(RechargeLayer::create()); }
void startVip() { onHub(VipMainLayer::create()); }
// The role card's player card, made from a 11105 reply as the role screen makes it.
void startPlayerCard() {
    startRoleCard();
    dispatch(GameRoleInfoLayer::kRoleMsg, json(R"({"m": {"playerName": "甲", "level": 12}})"), false);
}
void startEncyclopedia() {
    startRoleCard();
    if (GameRoleInfoLayer* role = GameRoleInfoLayer::getInstance()) role->radioUIBtnCallBack(tabButton(2), 0);
}

// The mail screen from the new-mail notice: the system box, a player's mail, the writing page.
void startMail() { onHub(MailLayer::create()); }
void startMailRead() {
    MailLayer* mail = onHub(MailLayer::create());
    MailReadLayer* page = mail ? MailReadLayer::create() : nullptr;
    if (!page) return;
    page->showMail(textRecord({{"id", "41"}, {"type", "2"}, {"fromname", "乙"}, {"title", "你好"},
                               {"content", "明日再战"}, {"createTime", "1380000000000"}, {"currentPage", "1"}}));
    mail->changePage(page, true);
}
void startMailWrite() {
    MailLayer* mail = onHub(MailLayer::create());
    MailWriteLayer* page = mail ? MailWriteLayer::create() : nullptr;
    if (!page) return;
    page->showWriteMail(nullptr);
    mail->changePage(page, true);
}

// The store from the bottom menu: recruiting, the item store, its dialogs, the blessing recruit.
void startStore() { onHub(StoreMainLayer::create(StoreMainLayer::kRecruitPage), false); }
void startItemStore() { onHub(StoreMainLayer::create(StoreMainLayer::kItemPage), false); }
const char* const kGoodsRecord = R"({"propId": 39002, "propName": "青铜宝箱", "image": "box1", "cost": 100,
    "nowCost": 100, "buyLimit": 0, "count": 1, "propType": 2, "intro": "打开可得元宝"})";
void startBuyDialog() {
    startItemStore();
    if (GoodsStoreSprite* row = GoodsStoreSprite::create(json(kGoodsRecord), nullptr, GoodsStoreSprite::kStoreKind))
        row->popUpBuyDialog(nullptr, 0);
}
void startGoodsInfo() {
    startItemStore();
    MainMenuLayer::addLayer(GoodsInfoDialog::create(json(kGoodsRecord), 1, GoodsStoreSprite::kStoreKind), false);
}
void startBlessingRecruit() { onHub(SelectGeneralStoreLayer::create()); }

// The campaign from the bottom menu, and what its stage carousel opens.
void startCampaign() { onHub(MissionMainLayer::create(), false); }
BatchLayer* openSweep() {
    startCampaign();
    BatchLayer* sweep = BatchLayer::create(10301);
    MainMenuLayer::addLayer(sweep, false);
    return sweep;
}
void startSweep() { openSweep(); }
// Its stamina pills' purchase, which it asks for through a buy dialog.
void startSweepPills() {
    if (BatchLayer* sweep = openSweep()) sweep->buyTili(nullptr, 0);
}
void startExtraChallenge() {
    startCampaign();
    if (MagicalLayer* challenge = MagicalLayer::create(10302)) {
        challenge->setTag(MagicalLayer::kHubTag);
        MainMenuLayer::addLayer(challenge, false);
    }
}
void startStarReward() {
    startCampaign();
    showOnScene(MissionAwardDialog::create(), [](MissionAwardDialog* dialog) {
        dialog->showInfo(StageRecords::rewardRecord(
            json(R"({"evaluate": 3, "gotReward": 0, "powerId": 103, "rewardType": 1, "rewards": []})")));
    });
}

// A fight refused for stamina, as the battle route shows it, and its buy-and-use dialog.
void startOutOfStamina() {
    startHub();
    showOnScene(WarningLayer::create(), [](WarningLayer* panel) {
        panel->showWaringInfo(json(R"({"type": 1, "value": 0, "maxValue": 120, "allTime": 300, "count": 2,
            "propId": 400012, "price": 20, "buyLimit": 1, "buyLimitCount": 5,
            "result": [{"propId": 400013, "price": 50, "buyLimitCount": 3}]})"));
    });
}
void startStaminaPurchase() {
    startOutOfStamina();
    showOnScene(WarningLayerDialog::create(), [](WarningLayerDialog* dialog) {
        dialog->showBuyAndUseDialog(WarningLayer::kStaminaPill, 400012, 20);
    });
}

// The arena from the bottom menu: the opponents, the rewards, the leaderboards.
void startArena() { onHub(AssaultMainLayer::create(), false); }
template <int kTab>
void startArenaTab() {
    if (AssaultMainLayer* arena = onHub(AssaultMainLayer::create(), false)) arena->pressButton(tabButton(kTab), 0);
}
void startArenaList() {
    startArenaTab<AssaultMainLayer::kLeaderboardTab>();
    engine::NotificationCenter::getInstance()->postNotification(BestboardMainLayer::kPageNotice,
                                                                BestboardMainLayer::pageMessage("2"));
}

// The dungeon's dialogs: a boss's token, a treasure, a team invitation.
void startDungeonToken() {
    startDungeon();
    DuMainLayer* dungeon = DuMainLayer::getInstance();
    BuyTokenDialog* dialog = dungeon ? BuyTokenDialog::create() : nullptr;
    if (!dialog) return;
    dialog->showInfo(39020, 1001, 1);
    dungeon->addChild(dialog, 200);
}
void startTreasureDialog() {
    startTreasureShop();
    showOnScene(DuTreasureDialog::create(), [](DuTreasureDialog* dialog) { dialog->showInfo("青龙宝珠", 5); });
}
void startTeamInvitation() {
    startHub();
    showOnScene(TeamDialogue::create(), [](TeamDialogue* dialog) {
        dialog->showInfo(textRecord(
            {{"teamId", "t1"}, {"currentSize", "2"}, {"maxSize", "5"}, {"leaderName", "丙"}, {"bossName", "董卓"}}));
    });
}

// The login road's screens on the login background: role creation, the first general.
void startRoleCreation() {
    if (LoginBackLayer* back = LoginBackLayer::liveInstance()) back->showRoleCreation();
}
void startFirstGeneral() {
    if (LoginBackLayer* back = LoginBackLayer::liveInstance()) back->showFirstGeneralChoice();
}

// The dormant screens, built as their tests build them.
const char* const kGeneralReply = R"({"m": {"general": {"generalid": 3001, "onformation": 0, "generalname": "张飞",
    "bigPic": "zhangfei", "starLv": 3}}})";
InputMessage* generalReply(int id) { return InputMessage::CreateInputMessage(id, json(kGeneralReply), 0, 0); }
void startOldBreakOut() {
    InputMessage* msg = generalReply(23005);
    onHub(GeneralBreakOutLayer::create(msg));
    msg->release();
}
void startOldStepUp() {
    InputMessage* msg = generalReply(23003);
    onHub(GoUpLayer::create(msg));
    msg->release();
}
void startOldAttributes() { onHub(GeneralInfoLayer::create(3001)); }
void startOldLevelUp() { onHub(GeneralPromoteLayer::create()); }
void startOldPlacement() { onHub(GoBattleLayer::create(nullptr, 9, nullptr)); }
void startOldBag() { onHub(PackageLayer::create()); }
void startOldDetail() {
    if (TalentLayer* detail = onHub(TalentLayer::create())) detail->showTalentInfo(3001);
}
void startOldSingletonBag() { onHub(UserPackLayer::getInstance()); }
// The EXP cards, embedded in a screen of its own as nothing in the game embeds them.
class CardScreen : public GameBackLayer {
public:
    ENGINE_CREATE_FUNC(CardScreen)
};
void startOldExpCards() {
    CardScreen* screen = onHub(CardScreen::create());
    if (EXPCardLayer* cards = screen ? legacytest::build<EXPCardLayer>() : nullptr) screen->addChild(cards);
}

// A screen to start, and the classes whose message handlers it brings up
// beyond those of the screens it starts over.
struct Screen {
    void (*start)();
    const char* classes;
};

// A seed's screen number is its place here: append, never reorder.
const Screen kScreens[] = {
    {startHub, "MainMenuLayer GameHeadLayer KillNoticeLayer NewMsgNotice TeamButtonMsgLayer"},
    {startLogin, "LoginBackLayer PlatformHelper"},
    {startNewbieGuide, "GuideLayer"},
    {startGiftDialog, "LoginGiftGuideDialog"},
    {startHelpScreen, "GameHelpMainLayer"},
    {startSoftGuide, "UnForceBaseGuideLayer"},
    {startOldStore, "StoreLayer"},
    {startOldRecharge, "RechargeAtOnce"},
    {startOldVip, "VipPowerLayer"},
    {startCardFlip, "CaptureLayer"},
    {startOldChat, "ChatLayer"},
    {startOldFirstGeneral, "SelectGeneralLayer"},
    {startDungeon, "DuListLayer DuTeamLayer"},
    {startTeamRoom, "TeamMainLayer TeamListLayer"},
    {startTeamFormation, "TeamFormationLayer"},
    {startTeamInvite, "TeamInviteLayer"},
    {startTeamAllocation, "TeamAllocateLayer"},
    {startTreasureShop, "DuTreasureLayer"},
    {startRoleCard, "GameRoleInfoLayer"},
    {startGuidebook, "GeneralDicLayer LeaderboardLayer"},
    {startPrestige, "ParentLayer OfficialLayer AppointDialog"},
    {startActivityPage<ActivityMainLayer::kActivityKind, 0>, "MakeMoneyLayer"},
    {startActivityPage<ActivityMainLayer::kActivityKind, 2>, "MonthCardLayer"},
    {startActivityPage<ActivityMainLayer::kWelfareKind, 3>, "BellSysLayer"},
    {startActivityPage<ActivityMainLayer::kActivityKind, 4>, "ActionTwo"},
    {startActivityPage<ActivityMainLayer::kActivityKind, 5>, "ActionThree"},
    {startActivityPage<ActivityMainLayer::kWelfareKind, 6>, "DrinkLayer"},
    {startActivityPage<ActivityMainLayer::kWelfareKind, 7>, "RewardTierLayer"},
    {startActivityPage<ActivityMainLayer::kWelfareKind, 8>, "RewardTierLayer"},
    {startActivityPage<ActivityMainLayer::kActivityKind, 9>, "GodlyGeneralLayer"},
    {startActivityPage<ActivityMainLayer::kWelfareKind, 10>, "SexyGeneralLayer"},
    {startActivityPage<ActivityMainLayer::kActivityKind, 100>, "RewardTierLayer"},
    {startActivityPage<ActivityMainLayer::kActivityKind, 101>, "RewardTierLayer"},
    {startActivityPage<ActivityMainLayer::kActivityKind, 102>, "GambleLayer"},
    {startActivityPage<ActivityMainLayer::kActivityKind, 103>, "ExchangeLayer"},
    {startActivityPage<ActivityMainLayer::kActivityKind, 104>, "GoddessLayer"},
    {startRankingPage, "ListActivityLayer"},
    {startGiftPacks, "SecretGiftLayer"},
    {startGenerals, "General"},
    {startGeneralSale, "GeneralSellLayer"},
    {startGeneralDetail, "GeneralEquipmentLayer"},
    {startTraining<1>, "PromoteLayer"},
    {startTraining<2>, "EvolveLayer"},
    {startTraining<3>, "BreakOutLayer"},
    {startGeneralPicker, "GeneralUpgradeLayer"},
    {startFormations, "FormationSelectLayer"},
    {startFormationDetail, "FormationDetailLayer"},
    {startBag, "EquipmentLayer"},
    {startBagProps, "PropLayer"},
    {startBagSale, "SellEquipmentLayer"},
    {startEquipmentPopup, "EquipmentInfo"},
    {startDivineWeapon, "WeaponMainLayer"},
    {startWeaving, "WeaveMainLayer"},
    {startFriends, "FriendLayer"},
    {startFlowerGarden, "FlowerLayer"},
    {startSoundSettings, "SettingLayerPlus"},
    {startGiftCode, "ExchangeGiftLayer"},
    {startChat, "ChatNewLayer"},
    {startPowerChat, "PowerChatDialog"},
    {startRecharge, "RechargeLayer"},
    {startVip, "VipMainLayer"},
    {startPlayerCard, "UserInfoLayer"},
    {startEncyclopedia, "GameDictLayer"},
    {startMail, "MailListLayer"},
    {startMailRead, "MailReadLayer"},
    {startMailWrite, "MailWriteLayer"},
    {startStore, "GeneralStoreLayer"},
    {startItemStore, "GoodsStoreLayer"},
    {startBuyDialog, "BuyDialog"},
    {startGoodsInfo, "GoodsInfoDialog"},
    {startBlessingRecruit, "SelectGeneralStoreLayer"},
    {startCampaign, "MissionMainLayer"},
    {startSweep, "BatchLayer"},
    {startExtraChallenge, "MagicalLayer"},
    {startStarReward, "MissionAwardDialog"},
    {startOutOfStamina, "WarningLayer"},
    {startStaminaPurchase, "WarningLayerDialog"},
    {startArena, "AssaultMainLayer AssaultLayer"},
    {startArenaTab<AssaultMainLayer::kRewardsTab>, "AwardRankingLayer"},
    {startArenaTab<AssaultMainLayer::kLeaderboardTab>, "TopThreeBoard"},
    {startArenaList, "TopPlayerListLayer"},
    {startDungeonToken, "BuyTokenDialog"},
    {startTreasureDialog, "DuTreasureDialog"},
    {startTeamInvitation, "TeamDialogue"},
    {startRoleCreation, "PlayerName"},
    {startFirstGeneral, "SelectFirstGeneralLayer"},
    {startOldBreakOut, "GeneralBreakOutLayer"},
    {startOldStepUp, "GoUpLayer"},
    {startOldAttributes, "GeneralInfoLayer"},
    {startOldLevelUp, "GeneralPromoteLayer"},
    {startOldPlacement, "GoBattleLayer"},
    {startOldBag, "PackageLayer"},
    {startOldDetail, "TalentLayer"},
    {startOldSingletonBag, "UserPackInfoLayer"},
    {startOldExpCards, "EXPCardLayer"},
    {startSweepPills, "BuyDialog"},
};

// Platform requests a screen starts go nowhere: a closed loopback port.
const char* const kNowhere =
    R"({"productionPlatformBase": "http://127.0.0.1:9/", "testPlatformBase": "http://127.0.0.1:9/",
        "productionTokenPlatformBase": "http://127.0.0.1:9/", "testTokenPlatformBase": "http://127.0.0.1:9/",
        "accountSiteLoginBase": "http://127.0.0.1:9/", "accountSiteMainBase": "http://127.0.0.1:9/"})";

// One world for the process. Each input starts the game in it from nothing
// and its end restarts the world: every singleton of the engine and the game
// reset and the writable folder emptied, as between two tests; only the
// placeholder pictures stay, as each follows from its name alone (see
// TestWorld::restart). So what one input leaves behind is gone before the
// next, and an input's allocations are freed within it (leaks stay visible).
class World {
public:
    static World& get() {
        // Never destroyed: the engine's statics may be gone by then. Its folder
        // goes at exit.
        static World* world = new World();
        return *world;
    }

    void start(bool placeholders) {
        engine::PlaceholderFactory::setEnabled(placeholders);
        PlatformSettings::getInstance()->overrideFromText(kNowhere);
        AppDelegate::installSeams();
        runFuzzScene();
    }
    void finish() { m_world.restart(); }

private:
    World() {
        static std::string folder = m_world.tempDir().path();
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(folder, ignored);
        });
    }
    testsupport::TestWorld m_world;
};

int pickId(int wanted) {
    const std::vector<int> ids = SocketDataAndLoad::registeredIds();
    if (ids.empty()) return wanted;
    for (int id : ids) {
        if (id == wanted) return id;
    }
    return ids[static_cast<uint32_t>(wanted) % ids.size()];
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 5) return 0;
    const uint8_t control = data[0];
    const unsigned screen = (control & 0x0fu) | ((control & 0xc0u) >> 2) | (unsigned(data[1]) << 6);
    const int wanted = static_cast<int>((uint32_t(data[2]) << 16) | (uint32_t(data[3]) << 8) | uint32_t(data[4]));
    const std::string_view body(reinterpret_cast<const char*>(data + 5), size - 5);
    Json::Value value;
    // The link dispatches no body that fails to parse.
    if (!body.empty() && !jsonParse(body, value)) return 0;

    World& world = World::get();
    world.start(!(control & 0x20));
    kScreens[screen % (sizeof kScreens / sizeof kScreens[0])].start();
    stepFrames(1);
    dispatch(pickId(wanted), value, control & 0x10);
    stepFrames(kFramesAfter);
    world.finish();
    return 0;
}
