/*
 * Shows the player's status bar: name, level, gold, copper, experience and strength, with a
 * marquee and touch areas that open the role card and the recharge screen. init() builds the nodes
 * and sends the first requests; replies arrive through a route table tied to onEnter and onExit. A
 * full reply fills the bar, later updates change just the keys they carry, and both also write
 * GlobalData, where other screens can read the values. The bar also files chat lines, sets the
 * hub's badges and campaign pointer, and plays the show for a dropped general.
 */
#include "GameHeadLayer.h"

#include "base/HeldSingleton.h"
#include <algorithm>
#include <cstdio>
#include <iterator>
#include <memory>
#include <vector>

#include "GameLayerManager.h"
#include "GameMainLayer.h"
#include "MainMenuLayer.h"
#include "base/AnimatePacker.h"
#include "base/GlobalData.h"
#include "base/JsonRead.h"
#include "base/StrExt.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/base/Values.h"
#include "engine/director/Director.h"
#include "engine/labels/LabelTTF.h"
#include "engine/labels/ProgressTimer.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/platform/UserDefault.h"
#include "engine/sprites/Animation.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/sprites/Sprite.h"
#include "guide/GuideLayer.h"
#include "legacy/NoticeLayer.h"
#include "social/ChatNewLayer.h"
#include "social/ChatRollBar.h"
#include "social/NoticeNewLayer.h"
#include "base/ServerImage.h"
#include "socket/GameCommand.h"
#include "socket/InputMessage.h"
#include "socket/MessageRoutes.h"
#include "store/RechargeLayer.h"
#include "socket/TopLayer.h"
#include "ui/AnimationHelper.h"
#include "ui/BaseButton.h"
#include "ui/GlobalUtils.h"
#include "ui/RollTextLayer.h"
#include "ui/ScreenParts.h"
#include "user/GameRoleInfoLayer.h"

// The slot HeldSingleton fills and empties for getInstance() and clean(); the destructor clears it
// too.
GameHeadLayer* GameHeadLayer::m_instance = nullptr;

namespace {


// The packaged push identifier sent with 19021 (product, platform, channel),
// from the package itself.
const char* const kPushSettingsPath = "config/push_settings.json";

// A missing file and text that doesn't parse both give an empty string, so the caller can send the
// request either way.
std::string pushIdentifier() {
    bool found = false;
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string text = files->getStringFromFile(files->fullPathForPackagedFile(kPushSettingsPath), &found);
    if (!found) return std::string();
    Json::Value root;
    const bool ok = jsonParse(std::string_view(text.data(), text.size()), root);
    return ok ? jsonString(root, "pushIdentifier") : std::string();
}

engine::Sprite* frameSprite(const char* name) { return engine::Sprite::createWithSpriteFrameName(name); }

// Size as drawn, with the node's own scale applied. Null counts as 0, so the layout sums in init()
// still work when a piece of artwork fails to load.
float width(const engine::Node* n) { return n ? n->getContentSize().width * n->getScaleX() : 0.0f; }
float height(const engine::Node* n) { return n ? n->getContentSize().height * n->getScaleY() : 0.0f; }

// Prints the int's bits as unsigned: -1 comes out as 4294967295. Ten digits and the terminator fit
// the buffer.
std::string unsignedText(int value) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%u", static_cast<unsigned>(value));
    return buf;
}

// A key holding null counts as absent, so an update that carries it leaves the known value alone.
bool present(const Json::Value& obj, const char* key) {
    return obj.isObject() && obj.isMember(key) && !obj[key].isNull();
}

// The keys of 11103 whose values the screens show.
constexpr const char* kShownValueKeys[] = {"gold", "copper", "strength", "exp", "energy", "playerLevel"};

void announcePlayerData() {
    engine::NotificationCenter::getInstance()->postNotification(GlobalData::kPlayerDataChangedMsg);
}

// Keeps a label right of its icon: x of icon + w(icon)/2 + w(label)/2 + 5.
void besideIcon(engine::LabelTTF* label, const engine::Sprite* icon) {
    // The labels are centred on their position, so a longer text would grow back over the icon;
    // they must be placed again after each change of text. An icon at x 215 and 20 wide with a
    // label 30 wide puts the label at 215 + 10 + 15 + 5 = 245.
    if (!label || !icon) return;
    label->setPosition(icon->getPositionX() + width(icon) / 2 + width(label) / 2 + 5, icon->getPositionY());
}

} // namespace

GameHeadLayer* GameHeadLayer::getInstance() { return HeldSingleton<GameHeadLayer>::obtain(m_instance); }

void GameHeadLayer::clean() { HeldSingleton<GameHeadLayer>::drop(m_instance); }

GameHeadLayer::~GameHeadLayer() {
    // Clears the slot only while it still names this bar, so the late end of an old bar can't wipe
    // out a newer one.
    if (m_instance == this) m_instance = nullptr;
}

bool GameHeadLayer::init() {
    if (!engine::Layer::init()) return false;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const float W = win.width, H = win.height;
    GlobalData* gd = GlobalData::Instance();

    // An empty line keeps the marquee running until real lines arrive.
    GlobalData::appendBounded(gd->marqueeTexts, engine::String::create(""));
    // The marquee sits at a fixed offset from the middle of the window, as do the other parts;
    // inMarquee() later feeds it through m_marquee.
    m_marquee = GlobalUtils::getInstance()->createRollText(H / 2 + 232, gd->marqueeTexts, "MainView/0000_0100.png");
    if (m_marquee) {
        m_marquee->setPositionX(63);
        addChild(m_marquee, 2);
    }

    engine::Sprite* bg =
        ScreenParts::place(this, engine::Sprite::create("MainView/0000_0112.png"), {W / 2, H / 2 + 127}, {0.5f, 0}, 1);
    // The plates and the name label are placed from this width, measured after scaling.
    const float bgW = width(bg);

    engine::Sprite* plate = frameSprite("0000_0106.png");
    ScreenParts::place(this, plate, {W / 2 - width(plate) / 2 + 5, H / 2 + 212}, {0.5f, 0.5f}, 1);
    // Both icons are kept as members because resetGoldSilver() needs them to place the labels
    // again.
    m_goldIcon = frameSprite("0000_0115.png");
    ScreenParts::place(this, m_goldIcon, {W / 2 + 55 + width(m_goldIcon) / 2, H / 2 + 212}, {0.5f, 0.5f}, 1);
    m_copperIcon = frameSprite("0000_0114.png");
    ScreenParts::place(this, m_copperIcon, {W / 2 + 55 + width(m_copperIcon) / 2, H / 2 + 185}, {0.5f, 0.5f}, 1);
    engine::Sprite* expPlate = frameSprite("0000_0109.png");
    ScreenParts::place(this, expPlate, {W / 2 - bgW / 2 + width(expPlate) / 2 + 17, H / 2 + 195}, {0.5f, 0.5f}, 2);
    engine::Sprite* strengthPlate = frameSprite("0000_0110.png");
    ScreenParts::place(this, strengthPlate, {W / 2 - bgW / 2 + width(strengthPlate) / 2 + 17, H / 2 + 177},
                       {0.5f, 0.5f}, 2);
    m_title = frameSprite("0000_0102.png");
    ScreenParts::place(this, m_title, {W / 2, H / 2 + 112 + height(m_title) / 2 + 3 + 17}, {0.5f, 0.5f}, 1);
    engine::Sprite* expTrough = frameSprite("0000_0101.png");
    ScreenParts::place(this, expTrough, {W / 2 - width(expTrough) + 32, H / 2 + 195}, {0, 0.5f}, 1);
    engine::Sprite* strengthTrough = frameSprite("0000_0104.png");
    ScreenParts::place(this, strengthTrough, {W / 2 - width(strengthTrough) + 32, H / 2 + 177}, {0, 0.5f}, 1);

    m_nameLabel = engine::LabelTTF::create(" ", "Thonburi", 13);
    if (m_nameLabel) m_nameLabel->setColor(engine::Color3B(255, 245, 132));
    ScreenParts::place(this, m_nameLabel, {0.08f * bgW, H / 2 + 212}, {0, 0.5f}, 1);
    m_levelLabel = ScreenParts::place(this, engine::LabelTTF::create("0", "Thonburi", 13), {W / 2 + 5, H / 2 + 212},
                                      {0, 0.5f}, 1);
    m_goldLabel = ScreenParts::place(this, engine::LabelTTF::create("0", "Thonburi", 13), {0, 0}, {0.5f, 0.5f}, 1);
    m_copperLabel = ScreenParts::place(this, engine::LabelTTF::create("0", "Thonburi", 13), {0, 0}, {0.5f, 0.5f}, 1);
    // The two labels were added at 0, 0; this gives them their real place, now that their width is
    // known.
    besideIcon(m_goldLabel, m_goldIcon);
    besideIcon(m_copperLabel, m_copperIcon);

    const engine::Point expAt(W / 2 - bgW / 4, H / 2 + 195);
    m_expText = ScreenParts::place(this, engine::LabelTTF::create("0/100", "Thonburi", 9), expAt, {0.5f, 0.5f}, 2);
    m_strengthText =
        ScreenParts::place(this, engine::LabelTTF::create("0/100", "Thonburi", 9), {expAt.x, expAt.y - 18},
                           {0.5f, 0.5f}, 2);

    auto makeBar = [](const char* frame) -> engine::ProgressTimer* {
        engine::Sprite* s = frameSprite(frame);
        engine::ProgressTimer* bar = s ? engine::ProgressTimer::create(s) : nullptr;
        if (!bar) return nullptr;
        bar->setType(engine::ProgressTimerType::Bar);
        // Change along x only, with the midpoint on the left edge: the bar grows from left to
        // right at full height.
        bar->setBarChangeRate(engine::Point(1, 0));
        bar->setMidpoint(engine::Point(0, 0.5f));
        bar->setPercentage(1);
        return bar;
    };
    m_expBar = makeBar("0000_0103.png");
    // Taken from the experience bar and used for both, so the two bars start at the same x.
    const float barX = W / 2 - width(m_expBar) + 32;
    ScreenParts::place(this, m_expBar, {barX, expAt.y}, {0, 0.5f}, 1);
    m_strengthBar = makeBar("0000_0105.png");
    ScreenParts::place(this, m_strengthBar, {barX, expAt.y - 18}, {0, 0.5f}, 1);

    // Invisible touch areas over the left (role card) and right (recharge)
    // halves of the bar.
    for (int id : {kRoleCardId, kRechargeId}) {
        BaseButton* area = BaseButton::create("0008_0060.png", "0008_0061.png", true);
        if (!area) continue;
        area->setID(id);
        area->setOpacity(0);
        // Stretches the area to half the window: with W = 320 and a button 80 wide the scale is
        // 160 / 80 = 2. A zero width keeps the old scale instead of dividing by it.
        if (area->getContentSize().width > 0) area->setScaleX(W / 2 / area->getContentSize().width);
        area->setScaleY(2.2f);
        area->setBtnTouchWay(kButtonTouchPress);
        // Both areas share one handler, which tells them apart by the ID set above.
        area->setTouchEvent(this, event_selector(GameHeadLayer::sendRoleMsg));
        // Anchored at the lower left corner: with W = 320 the role card area starts at 0 and the
        // recharge area at 163.
        ScreenParts::place(this, area, {id == kRoleCardId ? 0.0f : W / 2 + 3, H / 2 + 167}, {0, 0}, 2);
    }

    m_chatBtn = BaseButton::create("0000_0174.png", true);
    if (m_chatBtn) {
        m_chatBtn->expansionTouchRect(-10, 0, 20, 10);
        m_chatBtn->setVisible(false);
        m_chatBtn->setTouchEvent(this, event_selector(GameHeadLayer::openChatLayer));
        ScreenParts::place(this, m_chatBtn, {W / 2 + 80, H / 2 + 113}, {0.5f, 0.5f}, 10);
    }

    // Last, when the labels and bars that the replies write to have been built.
    sendFirstRequests();
    return true;
}

void GameHeadLayer::sendFirstRequests() {
    GameCommand::send(kMsgPlayerData);
    // The order of the three arguments matters: the fixed "1", the stored device token, the
    // packaged identifier. A token never stored goes out as an empty string, and the request is
    // sent all the same.
    engine::Array* args = engine::Array::create();
    args->addObject(engine::String::create("1"));
    args->addObject(engine::String::create(engine::UserDefault::getInstance()->getStringForKey("DeviceToken", "")));
    args->addObject(engine::String::create(pushIdentifier()));
    GameCommand::send(kMsgPushToken, args, false);
    GameCommand::send(kMsgNotice);
}

// Built on the first call and shared from then on, so onEnter() and onExit() work with the same
// table. A new message needs its handler listed here.
const MessageRoutes& GameHeadLayer::routes() {
    static const MessageRoutes r{{{kMsgPlayerData, msg_selector(GameHeadLayer::initUserData)},
                                  {kMsgPlayerUpdate, msg_selector(GameHeadLayer::upUserData)},
                                  {kMsgMarquee, msg_selector(GameHeadLayer::inMarquee)},
                                  {kMsgChat, msg_selector(GameHeadLayer::upMessageData)},
                                  {kMsgNotice, msg_selector(GameHeadLayer::PopUpNotice)},
                                  {kMsgDropGeneral, msg_selector(GameHeadLayer::dropG)},
                                  {kMsgPushToken, msg_selector(GameHeadLayer::sendPush)}}};
    return r;
}

void GameHeadLayer::onEnter() {
    engine::Layer::onEnter();
    // Attached after the base class has entered; onExit() undoes the two steps in reverse order.
    routes().enter(this);
}

void GameHeadLayer::onExit() {
    routes().leave(this);
    engine::Layer::onExit();
}

void GameHeadLayer::setInfoFontSprite(engine::Sprite* sprite) {
    // Null keeps the present title; otherwise the old one is taken off first so that the two don't
    // overlap.
    if (!sprite) return;
    if (m_title) m_title->removeFromParent();
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    m_title = sprite;
    m_title->setPosition(win.width / 2, win.height / 2 + 125 + height(sprite) / 2 + 7);
    addChild(m_title, 100);
}

void GameHeadLayer::popUpNoticeLayer() {
    if (NoticeLayer* notice = NoticeLayer::create()) MainMenuLayer::addLayer(notice, false);
}

// A null text leaves that label as it is, which lets an update change gold without knowing copper.
// Both labels are then placed again, since a new text changes the width.
void GameHeadLayer::resetGoldSilver(const char* gold, const char* copper) {
    if (gold && m_goldLabel) m_goldLabel->setString(gold);
    if (copper && m_copperLabel) m_copperLabel->setString(copper);
    besideIcon(m_goldLabel, m_goldIcon);
    besideIcon(m_copperLabel, m_copperIcon);
}

void GameHeadLayer::setVisible(bool visible) {
    // Noted only on the change from hidden to shown; showing a visible bar again must not move the
    // frame, or sendRoleMsg() would drop a genuine press.
    if (visible && !isVisible()) m_shownFrame = engine::Director::getInstance()->getTotalFrames();
    engine::Layer::setVisible(visible);
}

void GameHeadLayer::sendRoleMsg(engine::Ref* sender, unsigned int) {
    auto* button = dynamic_cast<BaseButton*>(sender);
    // Anything but a BaseButton has no ID to choose by and is ignored.
    if (!button) return;
    // A press in the frame the bar came back belongs to the touch that
    // closed the screen above it (its close button lies over the avatar).
    if (m_shownFrame == engine::Director::getInstance()->getTotalFrames()) return;
    switch (button->getID()) {
    case kRoleCardId:
        if (GameRoleInfoLayer* role = GameRoleInfoLayer::getInstance()) MainMenuLayer::addLayer(role, true);
        break;
    case kRechargeId:
        MainMenuLayer::addLayer(RechargeLayer::create(), true);
        break;
    default:
        break;
    }
}

void GameHeadLayer::openChatLayer(engine::Ref*, unsigned int) {
    if (ChatNewLayer* chat = ChatNewLayer::create()) MainMenuLayer::addLayer(chat, false);
}

// Fills a label and its bar from one pair of values; either may be null. For 30 of 120 the text is
// "30/120" and the bar stands at 25 percent.
void GameHeadLayer::showRatio(engine::LabelTTF* text, engine::ProgressTimer* bar, const Json::Value& value,
                              const Json::Value& limit) {
    const double v = jsonToDouble(value);
    const double l = jsonToDouble(limit);
    // A missing or zero limit must not divide: full when something is there.
    double ratio = l > 0 ? v / l : (v > 0 ? 1.0 : 0.0);
    // Only the bar is clamped: 150 of 100 fills it to 100 percent while the text still reads
    // "150/100".
    if (ratio > 1.0) ratio = 1.0;
    if (ratio < 0.0) ratio = 0.0;
    if (text) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%u/%u", static_cast<unsigned>(jsonToInt(value)),
                      static_cast<unsigned>(jsonToInt(limit)));
        text->setString(buf);
    }
    if (bar) bar->setPercentage(static_cast<float>(ratio * 100));
    engine::log("%f", ratio);
}

// Writes the label and GlobalData together. The campaign pointer is decided from the stored level,
// so this has to run before that check.
void GameHeadLayer::setLevel(const Json::Value& level) {
    const int lv = jsonToInt(level);
    if (m_levelLabel) m_levelLabel->setString(unsignedText(lv));
    GlobalData::Instance()->setlevel(lv);
}

// Takes the full player record: first the bar's own texts, then GlobalData, then what depends on
// it, namely the guide, the badges and the pointer. Observers are told at the very end, so they
// find the new values in place.
void GameHeadLayer::initUserData(InputMessage* msg) {
    if (!msg) return;
    const Json::Value& m = jsonObject(msg->value, "m");
    GlobalData* gd = GlobalData::Instance();

    gd->setactivityCharge(jsonInt(m, "activity_charge_gold"));
    gd->setactivitycost(jsonInt(m, "activity_consume_gold"));
    gd->setactivityGambel(jsonInt(m, "activity_turntable"));
    gd->setCurFormationID(jsonInt(m, "formationId"));
    // Resets the flag that upMessageData() compares with 1 before it switches off the roll bar's
    // button.
    gd->setIsChat(0.0f);

    const int gold = jsonInt(m, "gold");
    const int copper = jsonInt(m, "copper");
    resetGoldSilver(unsignedText(gold).c_str(), unsignedText(copper).c_str());

    showRatio(m_expText, m_expBar, jsonAt(m, {"exp"}), jsonAt(m, {"nextExp"}));
    showRatio(m_strengthText, m_strengthBar, jsonAt(m, {"strength"}), jsonAt(m, {"maxStrength"}));

    const std::string name = jsonString(m, "playerName");
    setLevel(jsonAt(m, {"playerLevel"}));
    if (m_nameLabel) m_nameLabel->setString(name);
    // The name is also written to the user defaults and flushed at once, so it outlasts the
    // session.
    engine::UserDefault::getInstance()->setStringForKey("uname", name);
    engine::UserDefault::getInstance()->flush();

    gd->setvipRank(jsonInt(m, "vipLevel"));
    GlobalData::setUserCopper(copper);
    GlobalData::setUserGold(gold);
    gd->playerData = m;
    gd->setstrength(static_cast<float>(jsonDouble(m, "strength")));
    gd->setmaxStrength(static_cast<float>(jsonDouble(m, "maxStrength")));
    gd->setexp(static_cast<float>(jsonDouble(m, "exp")));
    gd->setmaxExp(static_cast<float>(jsonDouble(m, "nextExp")));
    gd->setenergy(static_cast<float>(jsonDouble(m, "energy")));
    gd->setmaxEnergy(static_cast<float>(jsonDouble(m, "maxEnergy")));
    gd->setname(name);

    const Json::Value& generals = jsonArray(m, "general");
    // The main screen may not exist yet; the list is stored in GlobalData in either case.
    if (GameMainLayer::m_instance) GameMainLayer::m_instance->setGeneralLayer(generals);
    gd->generals = generals;

    gd->setguideStep(jsonInt(m, "guideStep"));
    // Three cases: a step past the last one is reset to 0, a step from 1 to the last brings up the
    // guide, and 0 or less shows nothing. The stored step matters later too, because PopUpNotice()
    // shows a notice only while it is 0.
    const int step = gd->getguideStep();
    if (step > GuideLayer::kLastStep) {
        // Past the table: the guide would end before it showed; nothing to show.
        gd->setguideStep(0);
        gd->setIsNewGuide(0);
    } else if (step > 0) {
        if (GuideLayer* guide = GuideLayer::getInstance()) {
            // The guide is a single shared instance, and a node can have only one parent: a second
            // full reply must not add it again.
            if (!guide->getParent()) GameLayerManager::addTopLayer(guide);
        }
    }

    applyPrompts(jsonString(m, "prompts"), false);

    // Loaded ahead of the campaign pointer, which builds its animation from frame names.
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("Base/sbtb.plist");
    if (gd->getlevel() <= kPointerMaxLevel) addCampaignPointer();
    // Posted after the last write to GlobalData above.
    announcePlayerData();
}

// Takes a partial record. Each value is touched only if its key is there and not null, so {"gold":
// 50} changes gold and leaves copper, strength and the rest as they were.
void GameHeadLayer::upUserData(InputMessage* msg) {
    if (!msg) return;
    const Json::Value& info = jsonObject(msg->value, {"m", "playerupdateinfo"});
    GlobalData* gd = GlobalData::Instance();

    if (present(info, "gold")) {
        const int gold = jsonInt(info, "gold");
        // Null for copper keeps its text; the copper branch below does the same with gold.
        resetGoldSilver(unsignedText(gold).c_str(), nullptr);
        GlobalData::setUserGold(gold);
    }
    if (present(info, "formationId")) gd->setCurFormationID(jsonInt(info, "formationId"));
    if (present(info, "copper")) {
        const int copper = jsonInt(info, "copper");
        resetGoldSilver(nullptr, unsignedText(copper).c_str());
        GlobalData::setUserCopper(copper);
    }
    // A value without its limit is shown against the limit already known.
    if (present(info, "strength")) {
        // With strength 40, no maxStrength and a known limit of 100 the label reads "40/100". A
        // new limit that comes without strength isn't looked at.
        const Json::Value limit = present(info, "maxStrength") ? info["maxStrength"] : Json::Value(gd->getmaxStrength());
        showRatio(m_strengthText, m_strengthBar, info["strength"], limit);
        gd->setstrength(static_cast<float>(jsonToDouble(info["strength"])));
        // When the limit was the known one, this writes the same value back.
        gd->setmaxStrength(static_cast<float>(jsonToDouble(limit)));
    }
    if (present(info, "exp")) {
        // Same rule as for strength: nextExp counts only together with exp.
        const Json::Value limit = present(info, "nextExp") ? info["nextExp"] : Json::Value(gd->getmaxExp());
        showRatio(m_expText, m_expBar, info["exp"], limit);
        gd->setexp(static_cast<float>(jsonToDouble(info["exp"])));
        gd->setmaxExp(static_cast<float>(jsonToDouble(limit)));
    }
    if (present(info, "energy")) {
        // The bar has no display for energy; it is just stored for others.
        gd->setenergy(static_cast<float>(jsonInt(info, "energy")));
        if (present(info, "maxEnergy")) gd->setmaxEnergy(static_cast<float>(jsonInt(info, "maxEnergy")));
    }
    if (present(info, "general")) {
        const Json::Value& generals = jsonArray(info, "general");
        if (GameMainLayer::m_instance) GameMainLayer::m_instance->setGeneralLayer(generals);
        gd->generals = generals;
    }
    if (present(info, "playerLevel")) {
        setLevel(info["playerLevel"]);
        // An update can only take the pointer away. Adding it is left to initUserData().
        if (gd->getlevel() > kPointerMaxLevel) removeCampaignPointer();
    }
    if (present(info, "prompts")) applyPrompts(jsonString(info, "prompts"), true);
    // One message however many values changed, sent after the last write. An update with only
    // formationId, general or prompts posts none.
    if (std::any_of(std::begin(kShownValueKeys), std::end(kShownValueKeys),
                    [&info](const char* key) { return present(info, key); }))
        announcePlayerData();
}

// Stores the comma-separated list, then turns its first three numbers into badges: "2,0,1" gives
// the activity badge 2 + 1 = 3 and hides the store badge, whose count is 0.
void GameHeadLayer::applyPrompts(const std::string& prompts, bool logCount) {
    const std::vector<std::string> entries = StrExt::split(prompts, ",");
    GlobalData::Instance()->setTaskVectort(entries);
    if (logCount) engine::log("vector长度:%d", static_cast<int>(entries.size()));
    // A shorter list is still stored, but the badges keep their last state.
    if (entries.size() < 3) return;
    const int e0 = StrExt::stringToNum<int>(entries[0]);
    const int e1 = StrExt::stringToNum<int>(entries[1]);
    const int e2 = StrExt::stringToNum<int>(entries[2]);
    engine::log("%d,,,,%d", e0, e1);
    // The badges belong to the hub, so a bar with no parent, or under another kind of parent,
    // stops here.
    auto* hub = dynamic_cast<MainMenuLayer*>(getParent());
    if (!hub) return;
    showBadge(hub->getActivityBadge(), e0 + e2);
    showBadge(hub->getStoreBadge(), e1);
}

// A count below 1 hides the badge, 1 to 9 is shown as a digit, and from 10 on the text is "N". The
// backing is the child tagged 100; it shifts by one unit between the two forms and may be missing.
void GameHeadLayer::showBadge(engine::LabelTTF* badge, int count) {
    if (!badge) return;
    if (count < 1) {
        badge->setVisible(false);
        return;
    }
    badge->setVisible(true);
    engine::Node* back = badge->getChildByTag(100);
    if (count > 9) {
        badge->setString("N");
        if (back) back->setPositionX(5);
    } else {
        char buf[16];
        std::snprintf(buf, sizeof buf, "%d", count);
        badge->setString(buf);
        if (back) back->setPositionX(4);
    }
}

void GameHeadLayer::addCampaignPointer() {
    engine::Node* hub = getParent();
    // The tag marks a pointer already there, so a repeated full reply doesn't stack a second one.
    if (!hub || hub->getChildByTag(kCampaignPointerTag)) return;
    engine::Array* names = engine::Array::create();
    // Gives sb_10001.png to sb_10017.png; with all 17 frames at 0.05 seconds one round takes 0.85
    // seconds.
    for (int i = 1; i <= 17; ++i) names->addObject(engine::String::createWithFormat("sb_100%02d.png", i));
    engine::Animation* animation = AnimationHelper::createWithFrameArray(names, 0.05f);
    // front() below needs at least one frame, so an empty animation ends here without a pointer.
    if (!animation || animation->getFrames().empty()) return;
    animation->setRestoreOriginalFrame(true);
    engine::Sprite* pointer = engine::Sprite::createWithSpriteFrame(animation->getFrames().front());
    if (!pointer) return;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    pointer->setPosition(win.width / 2 - 77, win.height / 2 - 213);
    pointer->setScale(2.0f);
    pointer->runAction(engine::RepeatForever::create(engine::Animate::create(animation)));
    // Added to the hub, not to this bar, so it doesn't vanish when the bar is hidden;
    // removeCampaignPointer() has to look for it there.
    hub->addChild(pointer, 2, kCampaignPointerTag);
}

void GameHeadLayer::removeCampaignPointer() {
    if (engine::Node* hub = getParent()) hub->removeChildByTag(kCampaignPointerTag);
}

// Sorts a chat message by category: 3 goes to the system list alone, all others to the player
// list, and 5 also to the edict list, where it may bring up the roll bar.
void GameHeadLayer::upMessageData(InputMessage* msg) {
    if (!msg) return;
    GlobalData* gd = GlobalData::Instance();
    // The lists keep the whole message as JSON text, so a reader of them has to parse a line again
    // to get at its fields.
    const std::string text = msg->value.toStyledString();
    // Checked before any list is touched: a text that doesn't fit is dropped altogether and no one
    // is notified.
    if (!GlobalData::fitsHistory(text)) return;
    const int category = jsonInt(msg->value, {"m", "category"});
    engine::String* line = engine::String::create(text);
    engine::NotificationCenter* nc = engine::NotificationCenter::getInstance();
    if (category == 3) {
        // Stored before the notification goes out, so an observer finds the new line in the list.
        GlobalData::appendBounded(gd->systemChat, line);
        nc->postNotification("CHAT_SYS");
        return;
    }
    GlobalData::appendBounded(gd->playerChat, line);
    nc->postNotification("ChAT_PLAYER");
    if (category != 5) {
        if (m_chatBtn) {
            if (engine::SpriteFrame* f = engine::SpriteFrameCache::getInstance()->spriteFrameByName("0000_0175.png"))
                m_chatBtn->setDisplayFrame(f);
            m_chatBtn->setVisible(false);
        }
        return;
    }
    GlobalData::appendBounded(gd->edictChat, line);
    // By now the line is already stored; this flag only decides whether the roll bar appears.
    if (gd->getIsAppearChatBar() != 0) return;
    ChatRollBar* bar = ChatRollBar::create();
    if (!bar) return;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    bar->setPosition(win.width / 2, win.height / 2 - 110);
    addChild(bar, 10, kChatRollBarTag);
    // With the chat flag at 1 the roll bar still shows, but its button takes no touch.
    if (gd->getIsChat() == 1.0f && bar->getButton()) bar->getButton()->setIsTouch(false);
}

void GameHeadLayer::inMarquee(InputMessage* msg) {
    if (!msg || !m_marquee) return;
    const std::string content = jsonString(msg->value, {"m", "content"});
    // The same limit as for chat: content that doesn't fit never reaches the marquee.
    if (!GlobalData::fitsHistory(content)) return;
    m_marquee->insertAdButtom(content);
}

void GameHeadLayer::PopUpNotice(InputMessage* msg) {
    if (!msg) return;
    engine::log("弹出公告");
    // While a guide step is set the notice is dropped, not kept for later, so it can't cover the
    // guide.
    if (GlobalData::Instance()->getguideStep() != 0) return;
    NoticeNewLayer::showReply(msg);
}

// The reply to the push request needs no action beyond the log line.
void GameHeadLayer::sendPush(InputMessage*) { engine::log("已发"); }

// Holds the message and starts the show two seconds later. A second drop within that time replaces
// the message, so a single show plays, for the newer general.
void GameHeadLayer::dropG(InputMessage* msg) {
    if (!msg) return;
    m_dropMsg = msg;
    schedule(schedule_selector(GameHeadLayer::dropAction), 2.0f);
}

void GameHeadLayer::dropAction(float) {
    // A scheduled selector repeats, so it is taken off first; otherwise it would fire again two
    // seconds later.
    unschedule(schedule_selector(GameHeadLayer::dropAction));
    engine::log("掉落武将");
    // Empties the member, ready for the next drop, while the local reference keeps the message
    // alive to the end of the method.
    const engine::RefPtr<InputMessage> msg = std::move(m_dropMsg);
    if (!msg) return;
    const Json::Value general = jsonObject(msg->value, {"m", "dropGeneral"});

    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    // Without a card nothing would end the show, and its shield would block
    // every touch for good: no card, no show.
    engine::Sprite* card = ServerImage::sprite("WJ/KP/b_%s.jpg", jsonString(general, "bigPic"));
    if (!scene || !card) {
        engine::log("GameHeadLayer: dropped general not shown");
        return;
    }
    TopLayer* shield = TopLayer::create();
    if (!shield) return;
    // The tag is how removeDropShow() finds the shield; the card and its effect hang below it and
    // go with it.
    scene->addChild(shield, 0, kDropShowTag);

    const engine::Size win = engine::Director::getInstance()->getWinSize();
    // Starts small because ScaleBy multiplies: 0.3 x 3.3 ends at 0.99, close to full size.
    card->setScale(0.3f);
    card->setPosition(win.width / 2, win.height / 2 + 50);
    shield->addChild(card);
    // One second of growth and 1.5 seconds of rest, then removeDropShow() ends the show 2.5
    // seconds after it began.
    card->runAction(engine::Sequence::create(std::vector<engine::FiniteTimeAction*>{
        engine::ScaleBy::create(1.0f, 3.3f),
        engine::DelayTime::create(1.5f),
        engine::CallFuncN::create(this, callfuncN_selector(GameHeadLayer::removeDropShow)),
    }));

    GameLayerManager::playSoundEffects("Music/Generals_3.ogg");

    const int quality = jsonInt(general, "quality");
    char pack[48], name[32];
    // The quality picks the effect: 3 gives "fight/big_ka_03.xml" and the animation "big_ka_03".
    // The pack is loaded before the animation is asked for by name.
    std::snprintf(pack, sizeof pack, "fight/big_ka_0%d.xml", quality);
    std::snprintf(name, sizeof name, "big_ka_0%d", quality);
    AnimatePacker* packer = AnimatePacker::getInstance();
    packer->loadAnimations(pack);
    engine::Sprite* effect = packer->getAnimateSpriteLoop(name, false);
    // The effect is optional; without it the card still plays its show and is removed on time.
    if (effect) {
        const engine::Size cs = card->getContentSize();
        effect->setPosition(cs.width / 2, cs.height / 2 - 1);
        // A child of the card, so it grows along with it and is placed in the card's own
        // coordinates.
        card->addChild(effect, 2);
        if (engine::Animate* once = packer->getAnimate(name))
            effect->runAction(engine::Sequence::createWithTwoActions(once, engine::FadeOut::create(1.0f)));
    }
}

// Removes the shield from the scene running at that moment and with it the card and the effect,
// which frees the screen for touches again.
void GameHeadLayer::removeDropShow(engine::Node*) {
    if (engine::Scene* scene = engine::Director::getInstance()->getRunningScene())
        scene->removeChildByTag(kDropShowTag);
}
