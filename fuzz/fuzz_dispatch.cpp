// Fuzzes the game's message handlers, not only the decoder: a screen starts
// under the headless harness, then a fuzzed body is dispatched, as a plain
// reply or as an error reply, to one of the ids registered at that moment,
// and the clock runs on so that whatever the handler scheduled runs too.
//
// Input: byte 0 bits 0-3 pick the screen with bits 6-7 as its high bits
// (kScreens, modulo its size), bit 4 makes it an error reply, bit 5 turns
// placeholder pictures off (every
// picture is missing: the screens' missing-image paths, and a run several
// times faster); bytes 1-4 are the message id, big-endian (an id
// nobody registered picks the registered id at its value modulo their
// count); the rest is the body's JSON text (empty: a zero-length body).
//
// To add a screen: write a start function that brings it up as the game
// does (on the hub: startHub(), then MainMenuLayer::addLayer(screen, hideHead))
// and append it to kScreens (its singletons' clean() belongs in the test
// world's reset list, tests/support/TestWorld.cpp); put a few replies of its
// ids into fuzz/corpus/dispatch/ (a seed is the screen byte, the id in four
// bytes, then the reply's JSON).
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "AppDelegate.h"
#include "GameLayerManager.h"
#include "MainMenuLayer.h"
#include "base/GlobalData.h"
#include "base/JsonRead.h"
#include "base/SharedTags.h"
#include "engine/director/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/render/PlaceholderFactory.h"
#include "game/legacy/LegacyTestSupport.h"
#include "guide/GameHelpMainLayer.h"
#include "guide/GuideLayer.h"
#include "guide/LoginGiftGuideDialog.h"
#include "guide/WeiwangGuideLayer.h"
#include "legacy/CaptureLayer.h"
#include "legacy/ChatLayer.h"
#include "legacy/RechargeAtOnce.h"
#include "legacy/SelectGeneralLayer.h"
#include "legacy/StoreLayer.h"
#include "legacy/VipPowerLayer.h"
#include "login/LoginBackLayer.h"
#include "platform/PlatformSettings.h"
#include "socket/InputMessage.h"
#include "socket/SocketDataAndLoad.h"
#include "support/Harness.h"
#include "team/DuMainLayer.h"
#include "team/DuTeamLayer.h"
#include "team/DuTreasureLayer.h"
#include "team/TeamAllocateLayer.h"
#include "team/TeamFormationLayer.h"
#include "team/TeamInviteLayer.h"
#include "team/TeamMainLayer.h"
#include "user/AppointDialog.h"
#include "user/GameDicLayer.h"
#include "user/GameRoleInfoLayer.h"
#include "user/LeaderboardMainLayer.h"
#include "user/ParentLayer.h"

namespace {

// The frames run after the dispatch: the longest timer a handler starts
// (the dropped-general show) fires after 2 s.
constexpr int kFramesAfter = 150;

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

template <class T>
void onHub(T* screen) {
    startHub();
    if (screen) MainMenuLayer::addLayer(screen, true);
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

using StartScreen = void (*)();
// A seed's screen number is its place here: append, never reorder.
const StartScreen kScreens[] = {startHub,            startLogin,        startNewbieGuide,   startGiftDialog,
                                startHelpScreen,     startSoftGuide,    startOldStore,      startOldRecharge,
                                startOldVip,         startCardFlip,     startOldChat,       startOldFirstGeneral,
                                startDungeon,        startTeamRoom,     startTeamFormation, startTeamInvite,
                                startTeamAllocation, startTreasureShop, startRoleCard,      startGuidebook,
                                startPrestige};

// Platform requests a screen starts go nowhere: a closed loopback port.
const char* const kNowhere =
    R"({"productionPlatformBase": "http://127.0.0.1:9/", "testPlatformBase": "http://127.0.0.1:9/",
        "productionTokenPlatformBase": "http://127.0.0.1:9/", "testTokenPlatformBase": "http://127.0.0.1:9/",
        "accountSiteLoginBase": "http://127.0.0.1:9/", "accountSiteMainBase": "http://127.0.0.1:9/"})";

// One game per input, started from nothing: the harness opens a test world,
// and closing it resets every singleton of the engine and the game.
class World {
public:
    explicit World(bool placeholders) : m_harness(options()) {
        engine::PlaceholderFactory::setEnabled(placeholders);
        PlatformSettings::getInstance()->overrideFromText(kNowhere);
        AppDelegate::installSeams();
        m_harness.director()->runWithScene(SocketDataAndLoad::Instance());
    }
    testsupport::Harness& harness() { return m_harness; }

private:
    static testsupport::HarnessOptions options() {
        testsupport::HarnessOptions o;
        o.runScene = false;
        return o;
    }
    testsupport::Harness m_harness;
};

int pickId(int wanted) {
    const std::vector<int> ids = SocketDataAndLoad::registeredIds();
    if (ids.empty()) return wanted;
    for (int id : ids) {
        if (id == wanted) return id;
    }
    return ids[static_cast<uint32_t>(wanted) % ids.size()];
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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 5) return 0;
    const uint8_t control = data[0];
    const int wanted = static_cast<int>((uint32_t(data[1]) << 24) | (uint32_t(data[2]) << 16) |
                                        (uint32_t(data[3]) << 8) | uint32_t(data[4]));
    const std::string_view body(reinterpret_cast<const char*>(data + 5), size - 5);
    Json::Value value;
    // The link dispatches no body that fails to parse.
    if (!body.empty() && !jsonParse(body, value)) return 0;

    World world(!(control & 0x20));
    const unsigned screen = (control & 0x0fu) | ((control & 0xc0u) >> 2);
    kScreens[screen % (sizeof kScreens / sizeof kScreens[0])]();
    world.harness().stepFrames(1);
    dispatch(pickId(wanted), value, control & 0x10);
    world.harness().stepFrames(kFramesAfter);
    return 0;
}
