/*
 * Runs the hub screen: it lays out the bottom menu, opens a feature screen for each entry, and
 * reacts to battle and guide messages. A press reaches mainLayer, which applies the checks shared
 * by the entries, strips the hub back to the home screen and hands over to one enter method; those
 * that open a screen push it through addLayer. The static stack methods work on m_instance, so the
 * hub has to exist before they can do anything. Battles and guides start through two callbacks
 * that must be set beforehand; without them the handlers only do their own clean-up and
 * notifications.
 */
#include "MainMenuLayer.h"

#include "base/HeldSingleton.h"
#include <cstdio>
#include <utility>
#include <vector>

#include "GameHeadLayer.h"
#include "GameLayerManager.h"
#include "GameMainLayer.h"
#include "activity/ActivityMainLayer.h"
#include "activity/SecretGiftLayer.h"
#include "base/GlobalData.h"
#include "base/JsonRead.h"
#include "engine/base/Log.h"
#include "engine/base/Values.h"
#include "engine/director/Director.h"
#include "engine/labels/LabelTTF.h"
#include "engine/menu/Menu.h"
#include "engine/menu/MenuItemSprite.h"
#include "engine/platform/MessageBox.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/TextureCache.h"
#include "mission/MissionMainLayer.h"
#include "social/KillNoticeLayer.h"
#include "social/NewMsgNotice.h"
#include "socket/GameCommand.h"
#include "socket/InputMessage.h"
#include "socket/MessageRoutes.h"
#include "socket/SocketDataAndLoad.h"
#include "store/StoreMainLayer.h"
#include "team/AssaultMainLayer.h"
#include "team/DuMainLayer.h"
#include "team/TeamButtonLayer.h"
#include "team/TeamButtonMsgLayer.h"
#include "ui/BaseButton.h"
#include "ui/TableViewLayer.h"

MainMenuLayer* MainMenuLayer::m_instance = nullptr;
MainMenuLayer::BattleRoute MainMenuLayer::s_battleRoute;
MainMenuLayer::GuideSource MainMenuLayer::s_guideSource;

namespace {

// Only printed in the checkHub box; no file is opened under this path.
const char* const kAssertFile = "jni/../../../Classes/MainMenuLayer";
const char* const kLeaveTeamText = "你需要退出队伍才能进行其他操作";
const char* const kStopSweepText = "你需要停止扫荡才能进行其他操作";
// The %d in this text and the next takes the level required, not the player's own level.
const char* const kArenaLevelText = "主公，角色等级达到%d级方可进入讨伐系统";
const char* const kDungeonLevelText = "主公，角色等级达到%d级方可进入副本系统";
const char* const kHomeTitleFrame = "0000_0102.png";

struct MenuItemLayout {
    const char* normal;
    const char* pressed;
    float x;
    float yBelowCentre;  // y = H/2 - this
};

// Rows follow the Entry order, kHome to kStore, because buildMenu uses the row index as the item's
// tag. With a window 480 high, 215 gives y = 240 - 215 = 25, and the 211 of the fourth row gives
// 29.
const MenuItemLayout kMenuItems[] = {
    {"0000_0122.png", "0000_0123.png", 34, 215},  {"0000_0124.png", "0000_0125.png", 83, 215},
    {"0000_0126.png", "0000_0127.png", 133, 215}, {"0000_0128.png", "0000_0129.png", 182, 211},
    {"0000_0130.png", "0000_0131.png", 232, 215}, {"0000_0132.png", "0000_0133.png", 285, 215},
};

void notify(const char* name, engine::Ref* object = nullptr) {
    engine::NotificationCenter::getInstance()->postNotification(name, object);
}

// Looks at direct children only and compares addresses without reading the child, so it can also
// be asked about a pointer whose node may already be gone. Null on either side counts as not
// contained.
bool containsChild(const engine::Node* parent, const engine::Node* child) {
    if (!parent || !child) return false;
    for (const engine::Node* c : parent->getChildren()) {
        if (c == child) return true;
    }
    return false;
}

// The guide tag for a guide number: 1003 covers the whole window.
int guideTagFor(int guideNum) { return guideNum == 1003 ? MainMenuLayer::kWideGuideTag : MainMenuLayer::kGuideTag; }

} // namespace

// ---- seams ----------------------------------------------------------------------------

void MainMenuLayer::setBattleRoute(BattleRoute route) { s_battleRoute = std::move(route); }
// Replaces any earlier source. An empty function is the same as none: onGuideMsg tests for it
// before the call and then starts no guide.
void MainMenuLayer::setGuideSource(GuideSource source) { s_guideSource = std::move(source); }

// ---- the singleton ----------------------------------------------------------------------

MainMenuLayer* MainMenuLayer::getInstance() { return HeldSingleton<MainMenuLayer>::obtain(m_instance); }

void MainMenuLayer::clean() { HeldSingleton<MainMenuLayer>::drop(m_instance); }

MainMenuLayer::~MainMenuLayer() {
    // Clears the static pointer only when it names this object, so existing() does not hand out a
    // destroyed hub and the end of another instance leaves the current one registered.
    if (m_instance == this) m_instance = nullptr;
}

bool MainMenuLayer::init() {
    if (!GameLayer::init()) return false;
    m_home = GameMainLayer::getInstance();
    m_head = GameHeadLayer::getInstance();
    // The two parts must be added before the notices are made: showMailNotice and showTeamNotice
    // attach through home() and head(), which return null for anything that is not yet a child of
    // the hub.
    if (m_home) addChild(m_home, 0);
    if (m_head) addChild(m_head, 0);
    m_current = kHome;
    buildMenu();
    showMailNotice();
    showTeamNotice();
    if (m_home) {
        if (KillNoticeLayer* kills = KillNoticeLayer::create()) m_home->addChild(kills, 0);
    }
    return true;
}

void MainMenuLayer::buildMenu() {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    // kWelfare is 6, so this loop makes entries 0 to 5; the two buttons below make 6 and 7. An
    // item that cannot be created leaves null in m_items, and the later badge code tests for that.
    for (int i = 0; i < kWelfare; ++i) {
        const MenuItemLayout& layout = kMenuItems[i];
        engine::MenuItemSprite* item = engine::MenuItemSprite::create(
            engine::Sprite::createWithSpriteFrameName(layout.normal), engine::Sprite::createWithSpriteFrameName(layout.pressed),
            this, menu_selector(MainMenuLayer::mainLayer));
        engine::Menu* menu = item ? engine::Menu::createWithItem(item) : nullptr;
        if (!menu) continue;
        // The tag is the whole link between a picture and its action: mainLayer reads it back from
        // the sender to choose the route.
        item->setTag(i);
        menu->setTouchPriority(kMenuPriority);
        menu->setPosition(layout.x, win.height / 2 - layout.yBelowCentre);
        addChild(menu, kMenuZ);
        m_items[i] = item;
    }
    if (m_items[kActivity]) m_activityBadge = addBadge(m_items[kActivity]);
    if (m_items[kStore]) m_storeBadge = addBadge(m_items[kStore]);

    BaseButton* welfare = BaseButton::create("0012_0150.png", "0012_0149.png", true);
    // Stays 0 when the welfare button is missing. Otherwise the gift button is shifted left by
    // exactly this width: at a width of 60, welfare sits at W/2 + 80 and gifts at W/2 + 20.
    float welfareWidth = 0;
    if (welfare) {
        welfareWidth = welfare->getContentSize().width;
        welfare->setPosition(win.width / 2 + 80, win.height / 2 + 110);
    }
    BaseButton* gifts = BaseButton::create("0019_0034.png", "0019_0035.png", true);
    if (gifts) gifts->setPosition(win.width / 2 + 80 - welfareWidth, win.height / 2 + 110);
    // Kept parallel to buttons[] below. Subtracting kWelfare turns tag 6 into m_buttons[0] and tag
    // 7 into m_buttons[1], the same mapping that getEntryButton uses.
    const int tags[] = {kWelfare, kGifts};
    BaseButton* buttons[] = {welfare, gifts};
    for (int i = 0; i < 2; ++i) {
        BaseButton* b = buttons[i];
        if (!b) continue;
        b->setTag(tags[i]);
        b->setID(tags[i]);
        b->setTouchPriority(kEntryButtonPriority);
        b->setBtnTouchWay(kButtonTouchRelease);
        b->setTouchEvent(this, event_selector(MainMenuLayer::pressEntry));
        addChild(b);
        m_buttons[tags[i] - kWelfare] = b;
    }
}

// Builds a counter label near the item's far corner, 3 units in from its width and height. The
// label starts hidden with the text "0"; whoever has a count to show must set the text and make it
// visible.
engine::LabelTTF* MainMenuLayer::addBadge(engine::Node* item) {
    engine::LabelTTF* badge = engine::LabelTTF::create("0", "Helvetica-Bold", 15);
    if (!badge) return nullptr;
    const engine::Size s = item->getContentSize();
    badge->setPosition(s.width - 3, s.height - 3);
    // The backing picture is a child of the label at z -1, so it is drawn behind the digits and
    // moves with them. A missing picture still leaves a usable label.
    if (engine::Sprite* back = engine::Sprite::createWithSpriteFrameName("0016_0015.png")) {
        back->setPosition(4, 8);
        badge->addChild(back, -1, kBadgeBackTag);
    }
    badge->setVisible(false);
    item->addChild(badge);
    return badge;
}

engine::Node* MainMenuLayer::getEntry(int entry) const {
    // For 6 and 7 getMenuItem gives null, so the lookup falls through to the buttons; for numbers
    // outside 0 to 7 both lookups give null.
    if (engine::MenuItemSprite* item = getMenuItem(entry)) return item;
    return getEntryButton(entry);
}

engine::MenuItemSprite* MainMenuLayer::getMenuItem(int entry) const {
    return entry >= 0 && entry < kWelfare ? m_items[entry] : nullptr;
}

BaseButton* MainMenuLayer::getEntryButton(int entry) const {
    return entry >= kWelfare && entry < kEntryCount ? m_buttons[entry - kWelfare] : nullptr;
}

const MessageRoutes& MainMenuLayer::routes() {
    // Built once, on the first call, and shared by onEnter and onExit so that both work on the
    // same list. The guide reply arrives under the same id, 12006, that enterHome uses for its
    // request.
    static const MessageRoutes r{{{20018, msg_selector(MainMenuLayer::onFightMsg)},
                                  {20019, msg_selector(MainMenuLayer::onFightMsg)},
                                  {22006, msg_selector(MainMenuLayer::onFightMsg)},
                                  {60024, msg_selector(MainMenuLayer::onFightMsg)},
                                  {kGuideRequestId, msg_selector(MainMenuLayer::onGuideMsg)}}};
    return r;
}

void MainMenuLayer::onEnter() {
    GameLayer::onEnter();
    routes().enter(this);
}

void MainMenuLayer::onExit() {
    // Mirror image of onEnter: the routes are left before the base class takes the layer out, as
    // they were entered after it came in.
    routes().leave(this);
    GameLayer::onExit();
}

// ---- helpers -------------------------------------------------------------------------------

bool MainMenuLayer::isChild(const engine::Node* node) const { return containsChild(this, node); }

// The raw pointer is kept for the hub's whole life, while the home screen can be removed on its
// own. Use home() rather than m_home wherever the object is called; it gives null once the screen
// has left the hub.
GameMainLayer* MainMenuLayer::home() const { return isChild(m_home) ? m_home : nullptr; }

GameHeadLayer* MainMenuLayer::head() const { return isChild(m_head) ? m_head : nullptr; }

void MainMenuLayer::removeChild(engine::Node* child, bool cleanup) {
    // Must be worked out before the base call: afterwards the child is no longer in the list and
    // may have been destroyed. Only GameLayer children trigger the texture sweep, so removing a
    // badge or a button costs nothing extra.
    const bool screen = dynamic_cast<GameLayer*>(child) && isChild(child);
    GameLayer::removeChild(child, cleanup);
    if (screen) engine::TextureCache::getInstance()->removeUnusedTexturesNextFrame();
}

// Calls onEnter by hand, so the isRunning test on the screen matters: without it, a screen that
// never left would enter a second time.
void MainMenuLayer::reenter(GameLayer* screen) {
    // While the hub itself is covered on the root stack its children stay
    // out; they come back with it.
    if (screen && !screen->isRunning() && isRunning()) screen->onEnter();
}

void MainMenuLayer::showHead() {
    if (GameHeadLayer* h = head()) {
        if (!h->isVisible()) h->setVisible(true);
    }
}

void MainMenuLayer::setMailNoticeVisible(bool visible) {
    if (m_mailNotice) m_mailNotice->setVisible(visible);
}

void MainMenuLayer::setChatButtonVisible(bool visible) {
    if (GameHeadLayer* h = head()) {
        if (BaseButton* chat = h->getChatButton()) chat->setVisible(visible);
    }
}

void MainMenuLayer::setChatRollBarVisible(bool visible) {
    if (GameHeadLayer* h = head()) {
        if (engine::Node* bar = h->getChildByTag(kChatRollBarTag)) bar->setVisible(visible);
    }
}

void MainMenuLayer::setHeadTitle() {
    if (GameHeadLayer* h = head()) h->setInfoFontSprite(engine::Sprite::createWithSpriteFrameName(kHomeTitleFrame));
}

// The overlays hang on the manager's main layer and not on the hub, so removeTo and removeLayer do
// not touch them. Does nothing when there is no main layer or no child with this tag.
void MainMenuLayer::removeGuideOverlay(int tag) {
    if (engine::Layer* main = GameLayerManager::getMainLayer()) {
        if (engine::Node* overlay = main->getChildByTag(tag)) main->removeChild(overlay, true);
    }
}

// ---- the screen stack ----------------------------------------------------------------------

bool MainMenuLayer::checkHub(const char* operation, int line) {
    // Tests the static pointer directly instead of calling getInstance(), which would make a hub
    // and hide the mistake.
    if (m_instance) return true;
    char text[160];
    std::snprintf(text, sizeof text, "%s function:%s line:%d", kAssertFile, operation, line);
    engine::messageBox(text, "Assert error");
    return false;
}

void MainMenuLayer::addLayer(GameLayer* screen, bool hideHead) {
    if (!checkHub("addLayer", 246)) return;
    if (!screen) return;
    MainMenuLayer* hub = m_instance;
    if (hideHead) {
        if (GameHeadLayer* h = hub->head()) h->setVisible(false);
    }
    // The old top is looked up before the new screen is added; after addChild the search could
    // find the new screen and switch off its own touch. topScreen passes over the home screen, so
    // home is not the one switched off here.
    if (!screen->isFull()) {
        if (GameLayer* top = hub->topScreen()) top->setGameLayerTouch(false);
    }
    hub->addChild(screen);
}

void MainMenuLayer::removeLayer(GameLayer* screen) {
    if (!checkHub("removeLayer", 279)) return;
    MainMenuLayer* hub = m_instance;
    if (hub->getChildrenCount() == 0) return;
    // A null screen, or one that is not on the hub, skips only the removal: the head bar is still
    // shown and the home screen still gets its chance to enter again.
    if (screen && hub->isChild(screen)) hub->removeChild(screen, true);
    hub->showHead();
    hub->reenter(hub->home());
}

void MainMenuLayer::removeToplayer() {
    if (!checkHub("removeToplayer", 294)) return;
    if (GameLayer* top = getTopLayer()) m_instance->removeChild(top, true);
}

GameLayer* MainMenuLayer::getTopLayer() {
    MainMenuLayer* hub = m_instance;
    return hub ? hub->topScreen() : nullptr;
}

GameLayer* MainMenuLayer::topScreen() const {
    // The menu sits above the screens in the child order (z 2), so the top
    // screen is the last screen child, not the last child.
    const std::vector<engine::Node*>& children = getChildren();
    // Walks from the last child back. Home is skipped because it is a GameLayer too, and
    // removeToplayer would otherwise remove it once no feature screen is left.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        if (*it == m_home) continue;
        if (auto* layer = dynamic_cast<GameLayer*>(*it)) return layer;
    }
    return nullptr;
}

void MainMenuLayer::removeTo(GameLayer* screen) {
    MainMenuLayer* hub = m_instance;
    if (!hub || !screen || !hub->isChild(screen)) return;
    // Copy: removing a screen may change the hub's children.
    const std::vector<engine::Node*> children = hub->getChildren();
    // Counts the screens removed before the walk meets the kept one, that is, those above it. If
    // there were none, the kept screen was not covered and needs neither the head bar nor a new
    // onEnter.
    int removed = 0;
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        engine::Node* child = *it;
        if (child == screen) {
            if (removed > 0) {
                hub->showHead();
                hub->reenter(screen);
            }
            // The walk goes on after the kept screen, so the screens below it are removed as well.
            continue;
        }
        auto* layer = dynamic_cast<GameLayer*>(child);
        // The bottom menus are children of the hub too; the cast passes over them because they are
        // not GameLayers. The second test skips a screen that an earlier removal has already taken
        // off the hub.
        if (!layer || !hub->isChild(layer)) continue;
        hub->removeChild(layer, true);
        ++removed;
    }
}

// ---- the bottom menu -----------------------------------------------------------------------

void MainMenuLayer::pressEntry(engine::Ref* sender, unsigned int event) { mainLayer(sender); }

// Compares the player's level with the number stored under key in the player data. With 25 stored,
// level 24 is refused and level 25 passes. The format must hold exactly one %d.
bool MainMenuLayer::refuseForLevel(const char* key, const char* format) {
    GlobalData* data = GlobalData::Instance();
    const int level = jsonInt(data->playerData, key);
    if (data->getlevel() >= level) return false;
    // mainLayer has already hidden the mail notice and the chat bar for the screen that was about
    // to open. Nothing opens now, so the look of the home screen is put back here.
    setMailNoticeVisible(true);
    setHeadTitle();
    char text[160];
    std::snprintf(text, sizeof text, format, level);
    SocketDataAndLoad::popMessage(text, 10);
    setChatButtonVisible(false);
    setChatRollBarVisible(true);
    return true;
}

void MainMenuLayer::mainLayer(engine::Ref* sender) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (!node) return;
    GlobalData* data = GlobalData::Instance();
    const int tag = node->getTag();

    // These refusals come before anything is removed, so a player in a team or in a running sweep
    // keeps the screen that is open.
    if (data->getisExistWeaveTeam() != 0) {
        SocketDataAndLoad::popMessage(kLeaveTeamText, 10);
        return;
    }
    if (data->getIsBatching()) {
        SocketDataAndLoad::popMessage(kStopSweepText, 10);
        return;
    }
    setChatButtonVisible(false);
    if (!data->getshowTeamBtn()) {
        SocketDataAndLoad::popMessage(kLeaveTeamText, 10);
        return;
    }
    // A second press on the open entry is dropped, which keeps its screen from being rebuilt. Home
    // is exempt, so pressing it again runs enterHome again.
    if (m_current != kHome && m_current == tag) return;

    setChatRollBarVisible(false);
    if (GameHeadLayer* h = head()) reorderChild(h, 0);
    // Removes the open feature screens before the route runs, so each enter method starts from the
    // bare home screen.
    if (GameMainLayer* homeScreen = home()) removeTo(homeScreen);
    char sound[64];
    std::snprintf(sound, sizeof sound, "Music/%s", kButtonSound);
    GameLayerManager::playSoundEffects(sound);
    setMailNoticeVisible(false);

    // Where each entry leads; any other tag only logs.
    using Route = void (MainMenuLayer::*)(int entry);
    // Each handler takes the entry number, which lets enterActivity serve both kActivity and
    // kWelfare. A new entry needs a row here as well as its item or button in buildMenu.
    static constexpr std::pair<int, Route> kRoutes[] = {
        {kHome, &MainMenuLayer::enterHome},          {kCampaign, &MainMenuLayer::enterCampaign},
        {kArena, &MainMenuLayer::enterArena},        {kDungeon, &MainMenuLayer::enterDungeon},
        {kActivity, &MainMenuLayer::enterActivity},  {kStore, &MainMenuLayer::enterStore},
        {kWelfare, &MainMenuLayer::enterActivity},   {kGifts, &MainMenuLayer::enterGifts},
    };
    for (const auto& [entry, route] : kRoutes) {
        if (entry == tag) {
            (this->*route)(tag);
            return;
        }
    }
    engine::log("点击其他");
}

void MainMenuLayer::enterHome(int) {
    GlobalData* data = GlobalData::Instance();
    setChatButtonVisible(false);
    setChatRollBarVisible(true);
    removeGuideOverlay(kWideGuideTag);
    setMailNoticeVisible(true);
    m_current = kHome;
    setHeadTitle();
    // Must read the step before the block below sets it to 0, or a guide in progress would not be
    // told that the player is back home.
    if (data->getguideStep() > 0) notify("GuideMsg");
    if (data->getlevel() <= kGuideRequestMaxLevel && data->getIsNewGuide() == 0) {
        // The step is reset before the argument is built, so the request carries "0". onGuideMsg
        // reads the same step when the reply comes, and 0 selects its longer list of guides.
        data->setguideStep(0);
        engine::Array* args = engine::Array::create();
        args->addObject(engine::String::createWithFormat("%d", data->getguideStep()));
        GameCommand::send(kGuideRequestId, args);
    }
    if (GameMainLayer* homeScreen = home()) {
        if (TableViewLayer* row = homeScreen->getFeatureBar()) row->isForceToOriginP(true);
    }
}

void MainMenuLayer::enterCampaign(int) {
    GlobalData* data = GlobalData::Instance();
    m_current = kCampaign;
    // Usually mainLayer has already taken the old screen off the hub, and the isChild test then
    // skips this. The reference held in m_campaign is let go by the assignment that follows.
    if (m_campaign && isChild(m_campaign)) removeChild(m_campaign, true);
    m_campaign = MissionMainLayer::create();
    // The result of create() is passed on untested because addLayer returns early on null.
    addLayer(m_campaign, false);
    if (data->getguideStep() > 0) notify("GuideMsg");
    if (data->getlevel() < kCampaignGuideLevel) notify("ShowDuGuideMsg");
}

void MainMenuLayer::enterArena(int) {
    engine::log("点击讨伐");
    removeGuideOverlay(kWideGuideTag);
    // The ordinary guide overlay stays when this flag is set, while the wide one is removed in
    // both cases. enterDungeon does the same with its own flag.
    if (!GlobalData::Instance()->getIsTaofaGuideLayer()) removeGuideOverlay(kGuideTag);
    if (refuseForLevel("pvp", kArenaLevelText)) return;
    m_current = kArena;
    if (AssaultMainLayer* arena = AssaultMainLayer::create()) addLayer(arena, false);
}

void MainMenuLayer::enterDungeon(int) {
    removeGuideOverlay(kWideGuideTag);
    if (!GlobalData::Instance()->getIsCopyGuideLayer()) removeGuideOverlay(kGuideTag);
    if (refuseForLevel("fuben", kDungeonLevelText)) return;
    m_current = kDungeon;
    openDungeon();
}

void MainMenuLayer::enterActivity(int entry) {
    // Stores the entry pressed, not a fixed one, so that going from the activity centre (4) to the
    // welfare page (6) is not taken for a repeated press in mainLayer.
    m_current = entry;
    if (GlobalData::Instance()->getlevel() <= kStoryGuideMaxLevel) notify("ShowDuGuideMsg");
    openActivityCentre(entry == kActivity ? ActivityMainLayer::kActivityKind : ActivityMainLayer::kWelfareKind);
}

void MainMenuLayer::enterStore(int) {
    GlobalData* data = GlobalData::Instance();
    m_current = kStore;
    engine::log("点击商城");
    if (data->getlevel() <= kStoryGuideMaxLevel) notify("ShowDuGuideMsg");
    openStore();
    if (data->getguideStep() > 0) notify("GuideMsg");
}

void MainMenuLayer::enterGifts(int) {
    m_current = kGifts;
    openGifts();
}

// Both kinds share one slot: the kept one goes before the other opens.
void MainMenuLayer::openActivityCentre(int kind) {
    // The old screen must be taken off the hub before the member is overwritten, since the hub
    // keeps no other pointer to it. openGifts and openStore follow the same order.
    if (m_activityScreen && isChild(m_activityScreen)) removeChild(m_activityScreen, true);
    m_activityScreen = ActivityMainLayer::create(kind, 0);
    if (m_activityScreen) addLayer(m_activityScreen, false);
}

// Not kept by the hub: the dungeon's end resets the team flags it holds.
void MainMenuLayer::openDungeon() {
    if (DuMainLayer* old = DuMainLayer::getInstance(); old && isChild(old)) removeChild(old, true);
    if (DuMainLayer* dungeon = DuMainLayer::create()) addLayer(dungeon, false);
}

void MainMenuLayer::openGifts() {
    if (m_giftScreen && isChild(m_giftScreen)) removeChild(m_giftScreen, true);
    m_giftScreen = SecretGiftLayer::create();
    if (m_giftScreen) addLayer(m_giftScreen, false);
}

void MainMenuLayer::openStore() {
    if (m_storeScreen && isChild(m_storeScreen)) removeChild(m_storeScreen, true);
    m_storeScreen = StoreMainLayer::create(StoreMainLayer::kRecruitPage);
    if (m_storeScreen) addLayer(m_storeScreen, false);
}

// ---- notices ------------------------------------------------------------------------------------

void MainMenuLayer::showMailNotice() {
    // One notice per hub: later calls change nothing. It is attached to the home screen and not to
    // the hub, so it is drawn and removed together with home.
    if (m_mailNotice) return;
    m_mailNotice = NewMsgNotice::create();
    if (!m_mailNotice) return;
    if (GameMainLayer* homeScreen = home()) homeScreen->addChild(m_mailNotice, 2);
}

void MainMenuLayer::showTeamNotice() {
    if (m_teamNotice) return;
    TeamButtonMsgLayer* notice = TeamButtonMsgLayer::create();
    if (!notice) return;
    m_teamNotice = notice;
    if (GameHeadLayer* h = head()) h->addChild(notice, 2);
    // The button belongs to the notice, which hangs on the head bar. Both are held by reference,
    // so the pointer from getTeamButton() outlives a head bar that is cleaned first.
    m_teamButton = notice->getTeamButtonLayer();
    if (m_teamButton) m_teamButton->setPosition(0, 40);
}

// ---- server messages ----------------------------------------------------------------------------

void MainMenuLayer::onFightMsg(InputMessage* message) {
    if (!message) return;
    // Runs for each reply, whatever its status: the team room is told to hide and the dialogs to
    // close before the route puts anything new on the hub.
    notify("TeamMainLayerHideOrShowMsg", engine::String::create("0"));
    notify("CloseBaseDialogLayerMsg");
    const int status = jsonInt(message->value, {"m", "status"});
    if (s_battleRoute) {
        s_battleRoute(this, message, status);
    } else {
        engine::log("battle reply %d (status %d): no battle route", message->getMsgId(), status);
    }
    // A battle that is not played would leave a team room hidden: nothing
    // else shows it again.
    if ((status != 1 || !s_battleRoute) && !GlobalData::Instance()->getTeamShowFaultResult())
        notify("TeamMainLayerHideOrShowMsg", engine::String::create("1"));
    // Only a started battle is announced. Replies 20018 and 20019 post FightReturnMsg; the other
    // two routed ids, 22006 and 60024, post ASSAULT_LAYER_MSG.
    if (status != 1) return;
    const int id = message->getMsgId();
    notify(id == 20018 || id == 20019 ? "FightReturnMsg" : "ASSAULT_LAYER_MSG");
}

void MainMenuLayer::onGuideMsg(InputMessage* message) {
    if (!message) return;
    GlobalData* data = GlobalData::Instance();
    // Old overlays go before the message is judged, so a reply that starts no guide still clears
    // them, unless this flag is set.
    if (!data->getIsbowGuide()) {
        removeGuideOverlay(kGuideTag);
        removeGuideOverlay(kWideGuideTag);
    }
    const Json::Value& m = jsonObject(message->value, "m");
    const int guideNum = jsonInt(m, "guideNum");
    const bool status = jsonInt(m, "status") != 0;

    bool starts = false;
    // The step splits the guides into two groups. At step 0 the listed numbers start at once,
    // except 1012, which also needs a status other than 0. At any other step only 1005, 1015 and
    // 1016 can start, and only with such a status. For example, 1005 at step 0 falls to default
    // and starts nothing.
    if (data->getguideStep() == 0) {
        switch (guideNum) {
        case 1001: case 1002: case 1003: case 1004: case 1006: case 1008:
        case 1009: case 1010: case 1011: case 1013:
            starts = true;
            break;
        case 1012:
            starts = status;
            break;
        case 1014:
            // Stored before the guide source is called further down, so the seat from this message
            // is already in the global data when the guide is made.
            data->setPlaceGuideFlag(jsonInt(m, "formationSeat"));
            starts = true;
            break;
        default:
            break;
        }
    } else if (status) {
        starts = guideNum == 1005 || guideNum == 1015 || guideNum == 1016;
    }
    if (!starts) return;

    // The guides themselves (MakeMoneyGuideLayer, TaofaGuideLayer, ...) come
    // through the guide source.
    engine::Node* guide = s_guideSource ? s_guideSource(guideNum) : nullptr;
    engine::Layer* main = GameLayerManager::getMainLayer();
    // The source may return the same guide object again, so one that already hangs on the main
    // layer is left alone and not added twice.
    if (!guide || !main || containsChild(main, guide)) return;
    GameLayerManager::addTopLayer(guide, 1);
    // This tag is what removeGuideOverlay searches for later: guide 1003 gets the wide tag, the
    // others the ordinary one. Without it the overlay could not be found and would stay on screen.
    guide->setTag(guideTagFor(guideNum));
}
