/*
 * Shows one general on a scrolling page and sends the player's changes to the server. setGeneralID
 * stores the id and asks for the detail; getGeneralInfoMsg keeps the reply, drops the old content
 * and rebuilds slots, card and attribute panel from it. Wearing, undressing, promotion and the end
 * of training lead back to that same request, so the page is redrawn from the server's data, while
 * a lock reply just switches the mark locally. The button handlers rely on what the last reply
 * left in m_slotMap, m_equipRecord and the step-up fields.
 */
#include "general/GeneralEquipmentLayer.h"

#include <algorithm>
#include <cstdio>

#include "MainMenuLayer.h"
#include "base/EquipRecords.h"
#include "base/GeneralRecords.h"
#include "base/GlobalData.h"
#include "base/GuideNotices.h"
#include "base/JsonRead.h"
#include "base/RecordDict.h"
#include "base/TouchPriority.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/labels/LabelTTF.h"
#include "engine/nodes/Layer.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/sprites/Animation.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "general/EquipmentListLayer.h"
#include "general/EquipmentPopupDialog.h"
#include "general/GeneralMainLayer.h"
#include "socket/GameCommand.h"
#include "socket/MessageRoutes.h"
#include "socket/SocketDataAndLoad.h"
#include "ui/AnimationHelper.h"
#include "ui/BaseButton.h"
#include "ui/ScreenParts.h"
#include "ui/VariableLabelTTF.h"

using engine::Point;

namespace {

engine::NotificationCenter* notices() { return engine::NotificationCenter::getInstance(); }

constexpr const char* kGlowSheets[] = {"Base/zb-blue.plist", "Base/zb-purple.plist", "Base/zb-yellow.plist",
                                       "Base/zbtx-red.plist", "Base/zbtx-orange.plist"};
// One glow loop is 30 frames of 0.05 seconds, 1.5 seconds in all; the frame names count up from
// the glow number in slotLook.
constexpr int kGlowFrames = 30;
constexpr float kGlowDelay = 0.05f;
const Point kLeftMiddle(0, 0.5f);
const Point kTopLeft(0, 1);
const engine::Color3B kGrey{166, 166, 166};
const engine::Color3B kOrange{255, 152, 24};
const engine::Color3B kCaptionBlue{127, 214, 255};
const engine::Color3B kPlusGreen{113, 234, 181};
constexpr float kPanelFont = 11;

// Slot images and the first glow frame by the worn item's quality.
struct SlotLook {
    const char* normal;
    const char* pressed;
    int glow;  // 0: none
};
// Qualities 3 to 7 have a glow; everything else, including the 0 that equipmentBtn passes for an
// empty slot, gets the plain look. The glow number is also part of a frame name: 40001 stands for
// 40001.png up to 40030.png.
SlotLook slotLook(int quality) {
    switch (quality) {
    case 3: return {"0008_0034.png", "0008_0035.png", 40001};
    case 4: return {"0008_0090.png", "0008_0093.png", 20001};
    case 5: return {"0008_0089.png", "0008_0092.png", 10001};
    case 6: return {"0008_0091.png", "0008_0094.png", 30001};
    case 7: return {"0008_0097.png", "0008_0098.png", 100001};
    default: return {"0008_0034.png", "0008_0035.png", 0};
    }
}

const char* qualityWord(int quality) {
    switch (quality) {
    case 2: return "0004_0013.png";
    case 3: return "0004_0012.png";
    case 4: return "0004_0016.png";
    case 5: return "0004_0010.png";
    case 6: return "0004_0014.png";
    case 7: return "0004_0100.png";
    default: return "0004_0015.png";
    }
}

// The toast of a locked slot 1-8, with the level it opens at.
const char* lockedFormat(int slot) {
    // Index 0 is slot 1, hence the slot - 1 below. The %s takes the level as text; an unknown slot
    // gives an empty format.
    static const char* const kFormats[] = {"武将%s级开放", "衣服%s级开放", "坐骑%s级开放", "策书%s级开放",
                                           "披风%s级开放", "兵符%s级开放", "帽子%s级开放", "宝物%s级开放"};
    return slot >= 1 && slot <= 8 ? kFormats[slot - 1] : "";
}

// A picture file, or an empty node of no size when it cannot be loaded, so
// that what hangs on it is still shown.
engine::Node* pictureOrNode(const char* file) {
    if (engine::Sprite* s = engine::Sprite::create(file)) return s;
    engine::log("GeneralEquipmentLayer: no picture %s", file);
    return engine::Node::create();
}

engine::Point centreOf(const engine::Node* node) {
    return Point(node->getContentSize().width / 2, node->getContentSize().height / 2);
}

// A general's attribute line: caption, "init" value, "(+%d)" of current - init.
void addAttributeLine(engine::Node* panel, const Json::Value& m, const char* caption, const char* code,
                      const Point& at) {
    // With init 120 and current 150 the line reads 120(+30) after its caption. The difference is
    // taken as long long so that two int values far apart cannot overflow it.
    VariableLabelTTF* line = VariableLabelTTF::create();
    if (!line) return;
    const int base = GeneralRecords::attribute(m, "init", code);
    const long long plus = static_cast<long long>(GeneralRecords::attribute(m, "current", code)) - base;
    line->addTTF(ScreenParts::tr(caption), ScreenParts::kFont, kPanelFont, kCaptionBlue);
    line->addTTF(std::to_string(base), ScreenParts::kFont, kPanelFont);
    line->addTTF("(+" + std::to_string(plus) + ")", ScreenParts::kFont, kPanelFont, kPlusGreen);
    line->setPosition(at);
    panel->addChild(line);
}

engine::Sprite* leftAnchored(engine::Sprite* sprite) {
    if (sprite) sprite->setAnchorPoint(kLeftMiddle);
    return sprite;
}

} // namespace

GeneralEquipmentLayer::~GeneralEquipmentLayer() = default;

// Decides from plain values what a training button does, without touching the screen. A non-empty
// toast means refused; otherwise tab names the page to open and the hide flags the tabs to mask
// there. With stepUp 0, playerLevel 35 and tuipo 40, the level-up button opens tab 1 with both
// other tabs hidden; with stepUp 1 and playerLevel 40 neither is hidden.
GeneralEquipmentLayer::TrainingGate GeneralEquipmentLayer::trainingGate(int button, int stepUp,
                                                                        const std::string& stepUpMsg, int playerLevel,
                                                                        int tuipo, int level) {
    TrainingGate gate;
    switch (button) {
    case kLevelUpId:
        gate.tab = 1;
        gate.hideRankUp = stepUp == 0;
        gate.hideBreakOut = playerLevel < tuipo;
        break;
    case kRankUpId:
        if (stepUp == 1) {
            gate.tab = 2;
            gate.hideBreakOut = playerLevel < tuipo;
        } else {
            gate.toast = stepUpMsg;
        }
        break;
    case kBreakOutId:
        if (level < tuipo) {
            gate.toast = ScreenParts::fill("主公，角色%d级时可进行武将突破", {std::to_string(tuipo)});
        } else {
            gate.tab = 3;
            gate.hideRankUp = stepUp == 0;
        }
        break;
    default:
        break;
    }
    return gate;
}

// The glow sheets must be in the frame cache before equipmentBtn looks up frames by name. The base
// class's panel is taken out because this screen draws its own card and panel. No general is asked
// for yet: the page stays empty until setGeneralID is called.
bool GeneralEquipmentLayer::init() {
    if (!GameBackLayer::init()) return false;
    for (const char* sheet : kGlowSheets) engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet);
    if (m_panel) {
        removeChild(m_panel, true);
        m_panel = nullptr;
    }
    addTitle("0008_0000.png");
    addScrollLayer();
    return true;
}

// Creates the fixed frame of the page: two edge pictures, the scroll view and the container that
// each reply refills. If the scroll view cannot be made, there is no container and
// getGeneralInfoMsg draws nothing.
void GeneralEquipmentLayer::addScrollLayer() {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const float bottom = win.height == 568 ? 115 : 70;
    m_viewSize = engine::Size(win.width, kViewHeight);
    m_upper = ScreenParts::frameSprite(this, "0008_0045.png", Point(win.width / 2, bottom + kViewHeight - 10), 2);
    if (m_upper) m_upper->setVisible(false);
    m_lower = ScreenParts::frameSprite(this, "0008_0015.png", Point(win.width / 2, bottom), 2);

    m_scroll = engine::ScrollView::create(m_viewSize);
    if (!m_scroll) return;
    m_scroll->setContentSize(engine::Size(win.width, kContentHeight));
    m_scroll->setDirection(engine::ScrollViewDirection::Vertical);
    m_scroll->setPosition(0, bottom);
    m_visibleRect = engine::Rect(0, bottom, win.width, kViewHeight);
    m_container = engine::Layer::create();
    if (m_container) {
        // The container's origin is the top edge of the content, so what hangs in it counts y
        // downwards from 0: -50 is 50 below the top.
        m_container->setPosition(0, kContentHeight);
        m_scroll->addChild(m_container);
    }
    // This offset shows the top of the content, and 0 shows its bottom. With a view of 300 and a
    // content of 700, for example, the range would be -400 to 0.
    m_scroll->setContentOffset(Point(0, kViewHeight - kContentHeight));
    m_scroll->setDelegate(this);
    // As the lists do: asked before this screen's swallowing claim on its band.
    m_scroll->setTouchMode(engine::TouchMode::OneByOne);
    m_scroll->setSwallowsTouches(false);
    m_scroll->setTouchPriority(TouchPriority::kScreen);
    GlobalData* data = GlobalData::Instance();
    if (data->getIsNewGuide() > 0 || data->getIsUnForceGuide()) m_scroll->setTouchEnabled(false);
    addChild(m_scroll, 1);
}

// One table for every instance, used by both onEnter and onExit, so an entry added here is
// registered and removed without further changes.
const MessageRoutes& GeneralEquipmentLayer::routes() {
    static const MessageRoutes r{{{kDetailMsg, msg_selector(GeneralEquipmentLayer::getGeneralInfoMsg)},
                                  {kLockMsg, msg_selector(GeneralEquipmentLayer::getGeneralProtectMsg)},
                                  {kCandidatesMsg,
                                   msg_selector(GeneralEquipmentLayer::getChangeGeneralEquipmentListMsg)},
                                  {kWearMsg, msg_selector(GeneralEquipmentLayer::getGetGeneralEquipmentMsg)},
                                  {kUndressMsg, msg_selector(GeneralEquipmentLayer::getUndressGeneralEquipmentMsg)}},
                                 {{kChosenMsg, callfuncO_selector(GeneralEquipmentLayer::waitEquipmentListMsg)},
                                  {kPromotedMsg, callfuncO_selector(GeneralEquipmentLayer::waitPromoteMsg)},
                                  {kTrainingClosedMsg,
                                   callfuncO_selector(GeneralEquipmentLayer::waitTrainingClosedMsg)}}};
    return r;
}

void GeneralEquipmentLayer::onEnter() {
    GameBackLayer::onEnter();
    routes().enter(this);
}

// The routes are left before kLeaveMsg is posted, so this screen no longer answers notices while
// others react to its going.
void GeneralEquipmentLayer::onExit() {
    routes().leave(this);
    notices()->postNotification(kLeaveMsg);
    GameLayer::removeGuideOverlays(false, true);
    GameBackLayer::onExit();
}

// Asks at once and leaves the old content standing until the reply arrives. Paging and promotion
// both go through here.
void GeneralEquipmentLayer::setGeneralID(int id) {
    m_generalId = id;
    refleshGeneralInfoMsg();
}

// Appends without clearing, so a second call would add to the first list. Entries that are not
// strings are skipped.
void GeneralEquipmentLayer::setAllGeneralID(engine::Array* ids) {
    if (!ids) return;
    for (engine::Ref* r : *ids) {
        if (auto* text = dynamic_cast<engine::String*>(r)) m_pagingIds.push_back(text->intValue());
    }
}

void GeneralEquipmentLayer::refleshGeneralInfoMsg() { GameCommand::send(kDetailMsg, {std::to_string(m_generalId)}); }

void GeneralEquipmentLayer::showGeneral(int id) { setGeneralID(id); }

// Hands out a reference into the stored reply, so a caller must not hold it past the next detail
// reply. Before the first one it is the JSON null value, in which the readers find no members.
const Json::Value& GeneralEquipmentLayer::detail() const {
    return m_reply ? jsonObject(m_reply->value, "m") : Json::Value::nullSingleton();
}

void GeneralEquipmentLayer::scrollViewDidScroll(engine::ScrollView* view) {
    if (!view) return;
    const float y = view->getContentOffset().y;
    // An offset beyond either end counts as that end. The upper picture is hidden at the top and
    // the lower one at the bottom; should the content be at both ends at once, the lower one stays
    // visible.
    const bool top = y <= kViewHeight - kContentHeight;
    const bool bottom = y >= 0;
    if (m_upper) m_upper->setVisible(!top);
    if (m_lower) m_lower->setVisible(!bottom || top);
}

// Limits a button's touches to the visible band of the page, so one scrolled out of sight cannot
// be hit through whatever lies there.
void GeneralEquipmentLayer::asContentButton(BaseButton* button) {
    if (!button) return;
    button->setXYTouch(25, 25);
    button->setTouchRect(m_visibleRect);
}

// ---- the reply -----------------------------------------------------------------------------

void GeneralEquipmentLayer::getGeneralInfoMsg(InputMessage* msg) {
    // Stored first because detail(), and with it everything built below, reads from it.
    m_reply = msg;
    m_captionPhase = 0;
    // These raw pointers name children of the container and would dangle after removeAllChildren.
    // showLevelUpCaption also runs on a timer and does nothing while its button is null.
    std::fill(std::begin(m_slots), std::end(m_slots), nullptr);
    std::fill(std::begin(m_trainingBtns), std::end(m_trainingBtns), nullptr);
    std::fill(std::begin(m_pageBtns), std::end(m_pageBtns), nullptr);
    m_lockBtn = nullptr;
    if (m_container) m_container->removeAllChildren();
    // equipmentBtn looks up worn items here, so the map must be rebuilt before addSlots; the press
    // handlers use it later as well.
    m_slotMap = EquipRecords::wornEquipByType(detail());
    if (!m_container) return;
    addSlots();
    addCard();
    addDetailPanel();
}

void GeneralEquipmentLayer::addSlots() {
    const Json::Value& m = detail();
    GuideNotices::postAtLowLevel();
    m_equipRecord = jsonArray(m, "equip");
    const float w = m_viewSize.width;
    const float cx = w / 2;

    // The columns stand on the middle of the side strips. A strip 60 wide in a 320 view gives
    // leftX 30 and rightX 290; a strip that fails to load leaves its column on the view's edge.
    float leftX = 0;
    if (engine::Sprite* left = ScreenParts::fileSprite(m_container, "MainView/0008_0025.png", Point(0, 0))) {
        left->setAnchorPoint(kTopLeft);
        leftX = left->getContentSize().width / 2;
    }
    float rightX = w;
    if (engine::Sprite* right = ScreenParts::fileSprite(m_container, "MainView/0008_0026.png", Point(w, 0))) {
        right->setAnchorPoint(Point(1, 1));
        rightX = w - right->getContentSize().width / 2;
    }
    // Slots are listed by place on screen, not by number: four to a side from the top down, 60
    // apart. Slot n is kept at m_slots[n - 1].
    const struct {
        int slot;
        bool left;
        float y;
    } places[] = {{7, true, -50}, {4, true, -110}, {3, true, -170}, {6, true, -230},
                  {1, false, -50}, {2, false, -110}, {5, false, -170}, {8, false, -230}};
    for (const auto& p : places) {
        BaseButton* button = equipmentBtn(p.slot);
        if (!button) continue;
        button->setPosition(p.left ? leftX : rightX, p.y);
        m_container->addChild(button, 3);
        m_slots[p.slot - 1] = button;
    }

    m_pageBtns[kPrevId] = ScreenParts::button(m_container, "0002_0023.png", "0002_0026.png", Point(cx - 130, -330),
                                              this, event_selector(GeneralEquipmentLayer::pressPageBtn), kPrevId);
    m_pageBtns[kNextId] = ScreenParts::button(m_container, "0002_0025.png", "0002_0024.png", Point(cx + 130, -330),
                                              this, event_selector(GeneralEquipmentLayer::pressPageBtn), kNextId);
    if (m_pageBtns[kPrevId]) m_pageBtns[kPrevId]->expansionTouchRect(-5, -5, 25, 10);
    if (m_pageBtns[kNextId]) m_pageBtns[kNextId]->expansionTouchRect(-20, -5, 25, 10);
    for (BaseButton* b : m_pageBtns) asContentButton(b);
}

// Makes the button for one slot from m_slotMap: a worn item gives its picture and quality frame,
// an empty slot its caption. The id set here is how the press handlers know the slot. Returns null
// when the button cannot be created, and addSlots then leaves the slot out.
BaseButton* GeneralEquipmentLayer::equipmentBtn(int slot) {
    engine::Dictionary* worn = EquipRecords::wornEquipInSlot(m_slotMap, slot);
    const SlotLook look = slotLook(worn ? RecordDict::number(worn, "quality") : 0);
    BaseButton* button = BaseButton::create(look.normal, look.pressed, true);
    if (!button) {
        engine::log("GeneralEquipmentLayer: no slot button %s", look.normal);
        return nullptr;
    }
    if (worn) {
        button->setTopImg(EquipRecords::equipSprite(RecordDict::text(worn, "pic")));
    } else {
        button->setBtnName(EquipRecords::slotCaption(slot), ScreenParts::kFont, 15);
    }
    button->setID(std::min(slot, GeneralRecords::kSlotCount));
    asContentButton(button);

    if (worn && look.glow) {
        char first[24];
        std::snprintf(first, sizeof first, "%d.png", look.glow);
        // If the first frame is not in the cache there is no glow, but the button is still
        // returned. The glow is a child of the button, so it is removed with it.
        if (engine::Sprite* glow = engine::Sprite::createWithSpriteFrameName(first)) {
            std::vector<std::string> names;
            for (int i = 0; i < kGlowFrames; ++i) {
                char name[24];
                std::snprintf(name, sizeof name, "%d.png", look.glow + i);
                names.push_back(name);
            }
            engine::Animation* animation = AnimationHelper::createWithFrameArray(GameCommand::args(names), kGlowDelay);
            if (animation && !animation->getFrames().empty()) {
                animation->setRestoreOriginalFrame(true);
                glow->runAction(engine::RepeatForever::create(engine::Animate::create(animation)));
            }
            glow->setPosition(centreOf(button));
            button->addChild(glow, 1);
        }
    }

    // The sixth slot shows what it holds and never reacts.
    if (slot == 6) return button;
    // An open slot leads to the item dialog or list, a closed one to a toast with the level
    // needed. The caption was set for an empty slot only, hence the null check.
    if (GeneralRecords::slotOpen(detail(), slot)) {
        button->setTouchEvent(this, event_selector(GeneralEquipmentLayer::pressEquipmentBtn));
    } else {
        if (button->getBtnName()) button->getBtnName()->setColor(kGrey);
        button->setTouchEvent(this, event_selector(GeneralEquipmentLayer::pressLockedSlot));
    }
    return button;
}

// Builds the upper part: the card, the training buttons and four plaques. Values that later
// presses need, such as m_stepUp and m_stepUpMsg, are copied into fields here, so they are as old
// as the last reply.
void GeneralEquipmentLayer::addCard() {
    const Json::Value& general = jsonObject(detail(), "general");
    // A reply without its general keeps the one asked for.
    if (jsonAt(general, {"generalid"}).isIntegral()) m_generalId = jsonInt(general, "generalid");
    m_level = jsonInt(general, "generallevel");
    m_stepUp = jsonInt(general, "stepUp");
    m_stepUpMsg = jsonString(general, "stepUpMsg");
    m_locked = jsonInt(general, "lock") == 1;
    const int quality = jsonInt(general, "quality");
    const float cx = m_viewSize.width / 2;

    engine::Node* card = pictureOrNode("MainView/0008_0027.png");
    card->setAnchorPoint(Point(0.5f, 1));
    card->setPosition(cx, 0);
    m_container->addChild(card, 1);
    const Point k = centreOf(card);
    if (engine::Sprite* picture = GeneralRecords::cardSprite(jsonString(general, "bigPic"))) {
        picture->setPosition(k);
        card->addChild(picture);
    }
    if (engine::Sprite* plate = ScreenParts::fileSprite(card, "MainView/0008_0004.png", Point(11, 10), 1))
        plate->setScale(0.8f);
    ScreenParts::frameSprite(card, GeneralRecords::attackTypeIcon(jsonInt(general, "type")), Point(17, 20), 2);
    if (engine::Sprite* namePlate = ScreenParts::fileSprite(card, "MainView/0008_0016.png", Point(k.x, k.y - 105))) {
        const engine::Size ps = namePlate->getContentSize();
        // The word goes to the right of the quality plate. With a plate 40 wide it is 20 + 33 = 53
        // from the plate's centre; without one it takes the plate's place.
        float wordX = ps.width / 2 - 22;
        if (engine::Sprite* qualityPlate =
                ScreenParts::frameSprite(namePlate, "0008_0017.png", Point(ps.width / 2 - 22, ps.height / 2)))
            wordX += qualityPlate->getContentSize().width / 2 + 33;
        ScreenParts::frameSprite(namePlate, qualityWord(quality), Point(wordX, ps.height / 2 - 2));
    }
    if (engine::Sprite* lockPlate = ScreenParts::frameSprite(card, "0008_0003.png", Point(k.x + 65, k.y - 65))) {
        m_lockBtn = ScreenParts::button(lockPlate, "0008_0036.png", nullptr,
                                        Point(lockPlate->getContentSize().width / 2, 58), this,
                                        event_selector(GeneralEquipmentLayer::pressLockBtn));
        asContentButton(m_lockBtn);
        if (m_lockBtn && m_locked) m_lockBtn->setTopImg(engine::Sprite::createWithSpriteFrameName("0008_0037.png"));
    }
    if (jsonInt(general, "onformation") == 1) ScreenParts::frameSprite(card, "0008_0006.png", Point(k.x + 60, k.y + 100));

    const float w = m_viewSize.width;
    // The buttons' top edge lies 10 above the card's lower edge: a card 300 high gives -290. The
    // plaques follow 30 and 60 lower, at -320 and -350.
    const float y0 = 10 - card->getContentSize().height;
    const struct {
        int id;
        const char* normal;
        const char* pressed;
        Point anchor;
        float x;
    } buttons[] = {{kRankUpId, "0008_0030.png", "0008_0031.png", Point(0, 1), 10},
                   {kLevelUpId, "0008_0013.png", "0008_0014.png", Point(0.5f, 1), cx},
                   {kBreakOutId, "0008_00032.png", "0008_0033.png", Point(1, 1), w - 10}};
    for (const auto& b : buttons) {
        BaseButton* button = ScreenParts::button(m_container, b.normal, b.pressed, Point(b.x, y0), this,
                                                 event_selector(GeneralEquipmentLayer::pressUpgradeBtn), b.id);
        if (!button) continue;
        button->setAnchorPoint(b.anchor);
        asContentButton(button);
        m_trainingBtns[b.id] = button;
    }
    if (m_trainingBtns[kLevelUpId]) m_trainingBtns[kLevelUpId]->expansionTouchRect(0, -20, 0, 40);

    const struct {
        const char* frame;
        const char* key;
        Point anchor;
        float x;
        float y;
    } plaques[] = {{"0008_0007.png", "hp", Point(0, 1), cx - 110, y0 - 30},
                   {"0008_0008.png", "tong", Point(1, 1), cx + 110, y0 - 30},
                   {"0008_0009.png", "yong", Point(0, 1), cx - 110, y0 - 60},
                   {"0008_0010.png", "zhi", Point(1, 1), cx + 110, y0 - 60}};
    for (const auto& p : plaques) {
        engine::Sprite* plaque = ScreenParts::frameSprite(m_container, p.frame, Point(p.x, p.y));
        if (!plaque) continue;
        plaque->setAnchorPoint(p.anchor);
        const engine::Size s = plaque->getContentSize();
        ScreenParts::label(plaque, std::to_string(jsonInt(general, p.key)), 14, Point(s.width / 2 - 10, s.height / 2),
                           engine::colors::white, kLeftMiddle);
    }

    // addCard runs for each drawn reply, and without this stop a second loop would join the first
    // and flip the caption twice a second. It also ends any other action running on this layer.
    stopAllActions();
    runAction(engine::RepeatForever::create(engine::Sequence::createWithTwoActions(
        engine::CallFunc::create(this, callfunc_selector(GeneralEquipmentLayer::showLevelUpCaption)),
        engine::DelayTime::create(1))));
}

// Called once a second; m_captionPhase switches between a word with the level number and a second
// word alone. Each fades over one second, the length of the delay, so it is gone when the next
// comes. Removing all children means nothing else can be kept on this button.
void GeneralEquipmentLayer::showLevelUpCaption() {
    BaseButton* button = m_trainingBtns[kLevelUpId];
    if (!button) return;
    button->removeAllChildren();
    const engine::Size s = button->getContentSize();
    const Point at(s.width / 2, s.height / 2 + 2);
    if (m_captionPhase == 0) {
        m_captionPhase = 1;
        if (engine::Sprite* word = ScreenParts::frameSprite(button, "0008_0011.png", at)) {
            // Anchored on its right edge while the level is anchored on its left, so the two meet
            // at the button's middle.
            word->setAnchorPoint(Point(1, 0.5f));
            word->runAction(engine::FadeOut::create(1));
        }
        if (engine::LabelTTF* level = ScreenParts::label(button, std::to_string(m_level), 14, Point(at.x, at.y + 1),
                                                         engine::colors::green, kLeftMiddle))
            level->runAction(engine::FadeOut::create(1));
    } else {
        m_captionPhase = 0;
        if (engine::Sprite* word = ScreenParts::frameSprite(button, "0008_0012.png", at))
            word->runAction(engine::FadeOut::create(1));
    }
}

// The panel's top lies one view height below the top of the page, so it first comes into sight on
// scrolling. Its rows are placed from its own centre c.
void GeneralEquipmentLayer::addDetailPanel() {
    const Json::Value& m = detail();
    const Json::Value& general = jsonObject(m, "general");
    engine::Node* panel = pictureOrNode("MainView/0008_0041.png");
    panel->setAnchorPoint(Point(0.5f, 1));
    panel->setPosition(m_viewSize.width / 2, -kViewHeight);
    m_container->addChild(panel);
    const Point c = centreOf(panel);

    leftAnchored(ScreenParts::frameSprite(panel, "0008_0046.png", Point(c.x - 140, c.y + 150)));
    leftAnchored(ScreenParts::fileSprite(panel, "MainView/0008_0044.png", Point(c.x - 140, c.y + 140)));

    addAttributeLine(panel, m, "生  命  值: ", "hp", Point(10, c.y + 120));
    struct Line {
        const char* caption;
        const char* code;
    };
    const Line attacks[] = {{"普通攻击: ", "noAgg"}, {"技能攻击: ", "zfAgg"}, {"法术攻击: ", "jcAgg"}};
    const Line defences[] = {{"普通防御: ", "noDef"}, {"技能防御: ", "zfDef"}, {"法术防御: ", "jcDef"}};
    // By attack type: its attack (support has none) and the three defences.
    const int type = jsonInt(general, "type");
    std::vector<Line> lines;
    // Type 1 gives noAgg and the three defences, four lines for four places; type 4 gives the
    // defences alone, in the first three places. Any other type outside 1 to 4 leaves just the hp
    // line above.
    if (type >= 1 && type <= 3) lines.push_back(attacks[type - 1]);
    if (type >= 1 && type <= 4) lines.insert(lines.end(), std::begin(defences), std::end(defences));
    const Point places[] = {Point(10, c.y + 100), Point(c.x + 10, c.y + 100), Point(10, c.y + 80),
                            Point(c.x + 10, c.y + 80)};
    for (std::size_t i = 0; i < lines.size() && i < std::size(places); ++i)
        addAttributeLine(panel, m, lines[i].caption, lines[i].code, places[i]);

    leftAnchored(ScreenParts::frameSprite(panel, "0008_0102.png", Point(c.x - 140, c.y + 40)));
    leftAnchored(ScreenParts::frameSprite(panel, "0008_0039.png", Point(c.x - 100, c.y + 40)));
    ScreenParts::label(panel, jsonString(general, "troopname"), kPanelFont, Point(c.x - 80, c.y + 40), kOrange,
                       kLeftMiddle);
    leftAnchored(ScreenParts::fileSprite(panel, "MainView/0008_0044.png", Point(c.x - 140, c.y + 30)));
    if (engine::LabelTTF* intro =
            engine::LabelTTF::create(jsonString(general, "troopintro"), ScreenParts::kFont, kPanelFont,
                                     engine::Size(280, 30), engine::TextHAlignment::Left, engine::TextVAlignment::Top)) {
        intro->setAnchorPoint(kLeftMiddle);
        intro->setPosition(c.x - 140, c.y + 10);
        panel->addChild(intro);
    }

    leftAnchored(ScreenParts::frameSprite(panel, "0008_0040.png", Point(c.x - 140, c.y - 30)));
    leftAnchored(ScreenParts::fileSprite(panel, "MainView/0008_0044.png", Point(c.x - 140, c.y - 40)));
    // d is how far the talents so far have pushed the next one down. With names 14 high, the tops
    // are c.y - 60, c.y - 74 and c.y - 88.
    float d = 0;
    for (const Json::Value& talent : jsonArray(general, "talentIntro")) {
        if (!talent.isObject()) continue;
        const float top = c.y - 60 - d;
        engine::LabelTTF* name = ScreenParts::label(panel, jsonString(talent, "name") + ":", kPanelFont,
                                                    Point(c.x - 140, top), kOrange, kTopLeft);
        if (!name) continue;
        d += name->getContentSize().height;
        engine::LabelTTF* intro = engine::LabelTTF::create(jsonString(talent, "intro"), ScreenParts::kFont, kPanelFont,
                                                           engine::Size(280, 0), engine::TextHAlignment::Left);
        if (!intro) continue;
        intro->setColor(jsonInt(talent, "isLight") == 0 ? kGrey : engine::colors::white);
        intro->setAnchorPoint(kTopLeft);
        intro->setPosition(c.x - 140 + name->getContentSize().width, top);
        panel->addChild(intro);
    }
}

// ---- buttons ---------------------------------------------------------------------------------

void GeneralEquipmentLayer::pressUpgradeBtn(engine::Ref* sender, unsigned int) {
    auto* button = dynamic_cast<BaseButton*>(sender);
    if (!button) return;
    GuideNotices::postWhileGuiding();
    if (button->getID() == kBreakOutId) GuideNotices::postAtLowLevel();
    GlobalData* data = GlobalData::Instance();
    // The gate gets the step-up values of the last reply and the player's values at the moment of
    // the press. playerLevel decides whether break-out is masked, getlevel() whether its own
    // button opens it.
    const TrainingGate gate = trainingGate(button->getID(), m_stepUp, m_stepUpMsg, jsonInt(data->playerData, "playerLevel"),
                                           jsonInt(data->playerData, "tuipo"), data->getlevel());
    if (!gate.toast.empty()) {
        SocketDataAndLoad::popMessage(gate.toast, 10);
        return;
    }
    if (gate.tab == 0) return;
    GeneralMainLayer* training = GeneralMainLayer::create(m_generalId, gate.tab);
    if (!training) return;
    if (gate.hideRankUp) training->maskBtn(2);
    if (gate.hideBreakOut) training->maskBtn(3);
    MainMenuLayer::addLayer(training, true);
}

void GeneralEquipmentLayer::pressEquipmentBtn(engine::Ref* sender, unsigned int) {
    auto* button = dynamic_cast<BaseButton*>(sender);
    if (!button) return;
    GuideNotices::postWhileGuiding();
    const int slot = button->getID();
    engine::Dictionary* worn = EquipRecords::wornEquipInSlot(m_slotMap, slot);
    // Remembered for getChangeGeneralEquipmentListMsg, which takes the slot from here and not from
    // the reply. It is set before either path, since the dialog can lead to the same request.
    m_changingSlot = slot;
    if (!worn) {
        GameCommand::send(kCandidatesMsg, {std::to_string(m_generalId), std::to_string(slot)});
        return;
    }
    EquipmentPopupDialog* popup = EquipmentPopupDialog::create(worn, m_equipRecord);
    if (!popup) return;
    popup->setTouchEvent(this, event_selector(GeneralEquipmentLayer::pressEquipmentPopupDialogBtn));
    popup->setID(slot);
    MainMenuLayer::addLayer(popup, false);
}

void GeneralEquipmentLayer::pressLockedSlot(engine::Ref* sender, unsigned int) {
    auto* button = dynamic_cast<BaseButton*>(sender);
    if (!button) return;
    const int slot = button->getID();
    // Slot 3 with an opening level of 20 would read 坐骑20级开放.
    SocketDataAndLoad::popMessage(ScreenParts::fill(lockedFormat(slot), {GeneralRecords::slotOpenLevel(detail(), slot)}),
                                  10);
}

// Any answer but kChangeId counts as taking the item off; should the slot be empty by then,
// nothing is sent. The popup is removed at the end because its id and category are read first.
void GeneralEquipmentLayer::pressEquipmentPopupDialogBtn(engine::Ref* sender, unsigned int) {
    auto* popup = dynamic_cast<EquipmentPopupDialog*>(sender);
    if (!popup) return;
    const int slot = popup->getID();
    if (popup->getCategoryID() == EquipmentPopupDialog::kChangeId) {
        GameCommand::send(kCandidatesMsg, {std::to_string(m_generalId), std::to_string(slot)});
    } else if (engine::Dictionary* worn = EquipRecords::wornEquipInSlot(m_slotMap, slot)) {
        GameCommand::send(kUndressMsg, {std::to_string(m_generalId), RecordDict::text(worn, "equipId")});
    }
    ScreenParts::removeHeld(popup);
}

void GeneralEquipmentLayer::pressPageBtn(engine::Ref* sender, unsigned int) {
    auto* button = dynamic_cast<BaseButton*>(sender);
    if (!button) return;
    // The current id is searched for at each press instead of keeping an index, so a promotion may
    // change the list. With 11, 12, 13 and 12 shown, previous is 11 and next is 13; there is no
    // wrap-around. If the id is not listed, previous shows the last entry.
    const auto at = std::find(m_pagingIds.begin(), m_pagingIds.end(), m_generalId);
    if (button->getID() == kPrevId) {
        if (m_pagingIds.empty() || at == m_pagingIds.begin())
            SocketDataAndLoad::popMessage(ScreenParts::tr("已经是第一个了"), 10);
        else if (at == m_pagingIds.end())
            showGeneral(m_pagingIds.back());
        else
            showGeneral(*(at - 1));
        return;
    }
    // Not in the list is as good as the last.
    if (at == m_pagingIds.end() || at + 1 == m_pagingIds.end())
        SocketDataAndLoad::popMessage(ScreenParts::tr("已经最后一个了"), 10);
    else
        showGeneral(*(at + 1));
}

void GeneralEquipmentLayer::pressLockBtn(engine::Ref*, unsigned int) {
    GameCommand::send(kLockMsg, {std::to_string(m_generalId)});
}

void GeneralEquipmentLayer::getGeneralProtectMsg(InputMessage*) {
    // The reply's content is not read; its arrival alone flips the flag. The next detail reply
    // sets m_locked from the server's value again.
    m_locked = !m_locked;
    if (m_lockBtn)
        m_lockBtn->setTopImg(m_locked ? engine::Sprite::createWithSpriteFrameName("0008_0037.png") : nullptr);
}

void GeneralEquipmentLayer::getChangeGeneralEquipmentListMsg(InputMessage* msg) {
    EquipmentListLayer* list = EquipmentListLayer::create();
    if (!list) return;
    engine::Dictionary* worn = EquipRecords::wornEquipInSlot(m_slotMap, m_changingSlot);
    list->showList(msg, m_changingSlot,
                   worn ? RecordDict::number(worn, "equipId") : EquipmentListLayer::kEmptySlot);
    MainMenuLayer::addLayer(list, true);
}

// Neither this handler nor the next patches a slot. Both ask for the whole detail again, so slots,
// attributes and m_slotMap come from one reply.
void GeneralEquipmentLayer::getGetGeneralEquipmentMsg(InputMessage*) { refleshGeneralInfoMsg(); }
void GeneralEquipmentLayer::getUndressGeneralEquipmentMsg(InputMessage*) { refleshGeneralInfoMsg(); }

void GeneralEquipmentLayer::waitEquipmentListMsg(engine::Ref* idText) {
    auto* id = dynamic_cast<engine::String*>(idText);
    if (!id) return;
    GameCommand::send(kWearMsg, {std::to_string(m_generalId), std::to_string(id->intValue())});
}

void GeneralEquipmentLayer::waitPromoteMsg(engine::Ref* idText) {
    auto* id = dynamic_cast<engine::String*>(idText);
    if (!id) return;
    const int promoted = id->intValue();
    // Must come before setGeneralID, which overwrites the id searched for. The new id takes the
    // old one's place, so paging keeps its order: 11, 12, 13 with 12 promoted to 40 becomes 11,
    // 40, 13. An unlisted general is appended.
    auto at = std::find(m_pagingIds.begin(), m_pagingIds.end(), m_generalId);
    if (at != m_pagingIds.end())
        *at = promoted;
    else
        m_pagingIds.push_back(promoted);
    setGeneralID(promoted);
}

void GeneralEquipmentLayer::waitTrainingClosedMsg(engine::Ref*) { refleshGeneralInfoMsg(); }

// Slots count from 1, training and page ids from 0. Out of range gives null, as does a button that
// was not built.
BaseButton* GeneralEquipmentLayer::getSlotButton(int slot) const {
    return slot >= 1 && slot <= GeneralRecords::kSlotCount ? m_slots[slot - 1] : nullptr;
}

BaseButton* GeneralEquipmentLayer::getTrainingButton(int id) const {
    return id >= 0 && id < 3 ? m_trainingBtns[id] : nullptr;
}

BaseButton* GeneralEquipmentLayer::getPageButton(int id) const {
    return id >= 0 && id < 2 ? m_pageBtns[id] : nullptr;
}
