/*
 * Builds the screen from the general in the opening reply, then lets three server messages drive
 * it. init lays out the portrait, the column beside it and the buttons, and sends kInfoMsg;
 * getLayerMsg fills the labels and builds the modes. A break-out click sends the id and m_mode,
 * and getBreakOutMsg shows the roll and turns the buttons to deciding. Keep or replace sends the
 * decision, and getMsgChange applies it and turns them back. m_replace, m_currentBonus and
 * m_shownNewBonus carry what is needed from one message to the next. Message routes are held only
 * between onEnter and onExit.
 */
#include "legacy/GeneralBreakOutLayer.h"

#include <algorithm>
#include <cstdio>

#include "base/GlobalData.h"
#include "base/JsonRead.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/labels/LabelTTF.h"
#include "engine/nodes/Layer.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/sprites/Sprite.h"
#include "legacy/ClickPicButton.h"
#include "socket/GameCommand.h"
#include "socket/InputMessage.h"
#include "socket/MessageRoutes.h"
#include "ui/BaseButton.h"
#include "ui/GlobalUtils.h"
#include "ui/RadioButton.h"
#include "ui/RadioGroup.h"
#include "ui/ScreenParts.h"

using engine::Point;

namespace {
constexpr const char* kButtonFrame = "0002_0004.png";
constexpr const char* kRadioNormal = "0008_0002.png";
constexpr const char* kRadioSelected = "0008_0001.png";
constexpr float kGap = 3;
const engine::Color3B kYellow{255, 222, 0};
const engine::Color3B kDisabledTint{150, 150, 150};
const Point kTopLeft(0, 1);
const Point kLeftMiddle(0, 0.5f);

// These key tables, kCaptions and the label and bonus arrays share one index, that of the
// Attribute enum. Reordering a single table would put one attribute's numbers in another
// attribute's row.
constexpr const char* kBaseKeys[] = {"baseTong", "baseYong", "baseZhi"};
constexpr const char* kAddKeys[] = {"addTong", "addYong", "addZhi"};
constexpr const char* kNewKeys[] = {"newTong", "newYong", "newZhi"};
constexpr const char* kCaptions[] = {"统:", "勇:", "智:"};
// Indexed by the Button enum, like kCallbacks in makeButton, so the enum and both tables must keep
// the same order.
constexpr const char* kButtonCaptions[] = {"突破", "维持", "替换"};

struct ModeRow {
    const char* log;
    engine::SEL_EventHandler callback;
};
// Indexed by Mode. buildModes gives the radio of model i the callback of row i, so the row order
// also has to match the order of the models in the reply.
const ModeRow kModeRows[] = {
    {"选择普通突破", event_selector(GeneralBreakOutLayer::selectNormal)},
    {"选择加强突破", event_selector(GeneralBreakOutLayer::selectStrong)},
    {"选择黄金突破", event_selector(GeneralBreakOutLayer::selectGold)},
    {"选择无上突破", event_selector(GeneralBreakOutLayer::selectEndless)},
};

// The buffer fits any 32-bit int: the plus sign, up to 11 characters and the terminator need 13 of
// the 24 bytes. 7 becomes "+7".
std::string plusText(int n) {
    char text[24];
    std::snprintf(text, sizeof text, "+%d", n);
    return text;
}

// A null node counts as size zero, so a label or icon that could not be made takes no room and the
// layout cursor still moves on by the gap.
engine::Size sizeOf(const engine::Node* n) { return n ? n->getContentSize() : engine::Size(); }
} // namespace

GeneralBreakOutLayer* GeneralBreakOutLayer::create(InputMessage* reply) {
    auto* s = new GeneralBreakOutLayer();
    // On failure the object has not yet been handed to the autorelease pool, so it is deleted
    // directly; after autorelease a delete would free it twice.
    if (!s->init(reply)) {
        delete s;
        return nullptr;
    }
    s->autorelease();
    return s;
}

GeneralBreakOutLayer::~GeneralBreakOutLayer() = default;

engine::Color3B GeneralBreakOutLayer::bonusColor(int newBonus, int currentBonus) {
    if (newBonus < currentBonus) return engine::colors::red;
    if (newBonus > currentBonus) return engine::colors::green;
    return engine::colors::white;
}

// Needs the portrait built before the column, because buildColumn starts at the portrait's right
// edge. The labels exist before the request goes out, so getLayerMsg only has to set their text. A
// missing portrait is tolerated, a missing content layer is not.
bool GeneralBreakOutLayer::init(InputMessage* reply) {
    if (!OlderGeneralLayer::init()) return false;
    // Without a reply the fields are read from this null value, so the layout code runs the same
    // way and needs no null checks of its own.
    static const Json::Value kNone;
    const Json::Value& general = reply ? jsonObject(reply->value, {"m", "general"}) : kNone;
    m_intro = jsonString(general, "intro");
    // Read as 64 bits and then narrowed, since an unsigned id above 2147483647 does not fit a
    // signed int.
    m_generalId = static_cast<unsigned int>(jsonInt64(general, "generalid"));
    showTitleName(formationTitle(jsonString(general, "generalname"), jsonInt(general, "onformation")));

    m_content = addContentView();
    if (!m_content) return false;
    buildPortrait(general);
    buildColumn(general);
    sendMsgLayerMsg();
    return true;
}

void GeneralBreakOutLayer::buildPortrait(const Json::Value& general) {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    m_portrait = makePortrait(jsonString(general, "bigPic"), event_selector(GeneralBreakOutLayer::popupDialog));
    if (!m_portrait) return;
    const engine::Size ps = m_portrait->getContentSize();
    m_portrait->setAnchorPoint(kTopLeft);
    // The anchor is the top left corner, so the right edge lands 20 past the middle: in a window
    // 480 wide, a portrait 150 wide starts at 110 and ends at 260.
    m_portrait->setPosition(win.width / 2 - ps.width + 20, kContentHeight);
    m_content->addChild(m_portrait, 0);
    const engine::Rect box = m_portrait->boundingBox();
    for (int i = 0; i < starCount(jsonInt(general, "starLv")); ++i) {
        if (engine::Sprite* star = ScreenParts::frameSprite(m_content, kStarFrame, Point(), 1)) {
            star->setAnchorPoint(kLeftMiddle);
            // Stars run down the portrait's left edge, the first 15 below its top and each next
            // one 23 lower; the third is at 61 below.
            star->setPosition(box.getMinX() + 3, box.getMaxY() - 15 - 23 * i);
        }
    }
    addBadgeInCorner(m_portrait, jsonInt(general, "cnation"));
}

// Chains the three labels from left to right: each starts at the right edge of the one before, or
// at that one's own start if it could not be made. Returns the top of the next row, which is lower
// by the caption's height and kGap.
float GeneralBreakOutLayer::addAttributeRow(float x, float top, const char* caption, const std::string& value,
                                            engine::LabelTTF** valueLabel, engine::LabelTTF** bonusLabel) {
    engine::LabelTTF* c = ScreenParts::label(m_content, ScreenParts::tr(caption), 13, Point(x, top),
                                             engine::colors::white, kTopLeft);
    const float valueX = c ? c->boundingBox().getMaxX() : x;
    *valueLabel = ScreenParts::label(m_content, value, 13, Point(valueX, top), engine::colors::white, kTopLeft);
    const float bonusX = *valueLabel ? (*valueLabel)->boundingBox().getMaxX() : valueX;
    *bonusLabel = ScreenParts::label(m_content, "", 13, Point(bonusX, top), engine::colors::white, kTopLeft);
    return top - sizeOf(c).height - kGap;
}

// Lays the column out from the top down with one cursor, top, which shrinks after each item
// because y grows upwards. The labels made here are kept in members and later only change their
// text, so the rows stay where this method puts them.
void GeneralBreakOutLayer::buildColumn(const Json::Value& general) {
    const float x = m_portrait ? m_portrait->boundingBox().getMaxX() + 10 : kContentWidth / 2;
    float top = kContentHeight;

    // Gold and copper: icon, then the amount centred on it.
    engine::LabelTTF** amounts[] = {&m_gold, &m_copper};
    const char* icons[] = {"0000_0115.png", "0000_0114.png"};
    for (int i = 0; i < 2; ++i) {
        engine::Sprite* icon = ScreenParts::frameSprite(m_content, icons[i], Point(x, top));
        if (icon) icon->setAnchorPoint(kTopLeft);
        const engine::Size is = sizeOf(icon);
        *amounts[i] = ScreenParts::label(m_content, "", 12, Point(x + is.width + 3, top - is.height / 2),
                                         engine::colors::white, kLeftMiddle);
        top -= is.height + kGap;
    }
    // The amount labels were made empty above, so this has to come after the loop that creates
    // them.
    showCurrency();

    engine::LabelTTF* old = ScreenParts::label(m_content, ScreenParts::tr("原属性"), 13, Point(x, top),
                                               engine::colors::white, kTopLeft);
    top -= sizeOf(old).height + kGap;
    const char* keys[] = {"tong", "yong", "zhi"};
    for (int a = 0; a < 3; ++a)
        top = addAttributeRow(x, top, kCaptions[a], std::to_string(jsonInt(general, keys[a])), &m_value[a], &m_bonus[a]);

    // The fallback size is used when the frame cannot be loaded, so the rows below the button
    // still get a sensible offset.
    engine::Size bs(40, 20);
    if (engine::Sprite* measure = engine::Sprite::createWithSpriteFrameName(kButtonFrame)) bs = measure->getContentSize();
    // makeButton reads its position from m_buttonAt, so the point must be stored before the first
    // call and is then reused for each remake.
    m_buttonAt[kBreakOutButton] = Point(x + bs.width / 2, top - bs.height / 2);
    makeButton(kBreakOutButton, true);
    top -= bs.height + kGap;

    engine::LabelTTF* fresh = ScreenParts::label(m_content, ScreenParts::tr("新属性"), 13, Point(x, top),
                                                 engine::colors::white, kTopLeft);
    top -= sizeOf(fresh).height + kGap;
    for (int a = 0; a < 3; ++a) top = addAttributeRow(x, top, kCaptions[a], "0", &m_newBase[a], &m_newBonus[a]);

    m_buttonAt[kKeepButton] = Point(x + bs.width / 2, top - bs.height / 2);
    // The replace button stands one button width plus 7 to the right of keep: with the fallback
    // width of 40, keep is at x + 20 and replace at x + 67.
    m_buttonAt[kReplaceButton] = Point(x + bs.width * 1.5f + 7, top - bs.height / 2);
    makeButton(kKeepButton, false);
    makeButton(kReplaceButton, false);
}

// Removes the old button and creates a new one at the stored point, so a change of state never has
// to undo the tint or the touch flag of the old one.
void GeneralBreakOutLayer::makeButton(Button which, bool enabled) {
    static const engine::SEL_EventHandler kCallbacks[] = {event_selector(GeneralBreakOutLayer::clickBreakOutBtn),
                                                          event_selector(GeneralBreakOutLayer::clickKeepBtn),
                                                          event_selector(GeneralBreakOutLayer::clickReplace)};
    if (m_buttons[which]) ScreenParts::removeHeld(m_buttons[which]);
    // Cleared before the new button is made, so if creation fails the member is null and does not
    // point at the removed button.
    m_buttons[which] = nullptr;
    // The normal frame doubles as the disabled one, so the tint stays ours.
    BaseButton* b = BaseButton::create(kButtonFrame, nullptr, kButtonFrame, true);
    if (!b) {
        engine::log("GeneralBreakOutLayer: no button %s", kButtonFrame);
        return;
    }
    b->setID(which);
    b->setBtnName(ScreenParts::tr(kButtonCaptions[which]), ScreenParts::kFont, 13);
    b->setTouchEvent(this, kCallbacks[which]);
    b->setPosition(m_buttonAt[which]);
    if (!enabled) {
        b->setIsTouch(false);
        b->setColor(kDisabledTint);
        if (b->getBtnName()) b->getBtnName()->setColor(kDisabledTint);
    }
    m_content->addChild(b, 1);
    m_buttons[which] = b;
}

const MessageRoutes& GeneralBreakOutLayer::routes() {
    static const MessageRoutes r{{{kInfoMsg, msg_selector(GeneralBreakOutLayer::getLayerMsg)},
                                  {kBreakOutMsg, msg_selector(GeneralBreakOutLayer::getBreakOutMsg)},
                                  {kDecideMsg, msg_selector(GeneralBreakOutLayer::getMsgChange)}}};
    return r;
}

void GeneralBreakOutLayer::onEnter() {
    OlderGeneralLayer::onEnter();
    routes().enter(this);
}

// The routes are dropped before the refresh notice is posted and before the base class leaves the
// stage.
void GeneralBreakOutLayer::onExit() {
    routes().leave(this);
    engine::NotificationCenter::getInstance()->postNotification(kRefreshMsg);
    OlderGeneralLayer::onExit();
}

void GeneralBreakOutLayer::sendMsgLayerMsg() { GameCommand::send(kInfoMsg, {GameCommand::unsignedArg(static_cast<int>(m_generalId))}); }

void GeneralBreakOutLayer::showCurrency() {
    if (m_gold) m_gold->setString(std::to_string(GlobalData::getUserGold()));
    if (m_copper) m_copper->setString(std::to_string(GlobalData::getUserCopper()));
}

// Labels keep the x they were given, so when the text before them changes width they must be moved
// to its new right edge. Call it after setString on the label before.
void GeneralBreakOutLayer::placeAfter(engine::LabelTTF* label, const engine::LabelTTF* before) {
    if (label && before) label->setPositionX(before->boundingBox().getMaxX());
}

// Sets the modes out in two columns and two rows: models 0 and 1 share the first row, 2 and 3 the
// second. All labels and radios hang under m_modes, so removing that node clears the previous set
// when kInfoMsg is answered again.
void GeneralBreakOutLayer::buildModes(const Json::Value& models) {
    if (m_modes) m_modes->removeFromParentAndCleanup(true);
    // The old radios went with the removed node, and a mode skipped below would otherwise keep a
    // pointer to one of them.
    for (RadioButton*& b : m_modeButtons) b = nullptr;
    m_modes = engine::Node::create();
    if (!m_modes) return;
    m_content->addChild(m_modes, 1);
    const engine::Rect box = m_portrait ? m_portrait->boundingBox()
                                        : engine::Rect(kContentWidth / 2 - 100, kContentHeight - 150, 100, 150);
    const float columns[] = {box.getMinX() + 30, box.getMaxX() - 10};
    float rowTop = box.getMinY() - 3;
    float nextRowTop = rowTop;
    for (int i = 0; i < kModeCount; ++i) {
        m_modeStatus[i] = 0;
        // The second row starts under the taller cell of the first. If names are 16 high and costs
        // 14 and 18, the cells end 37 and 41 below rowTop, and the row starts at 41 below.
        if (i == 2) rowTop = nextRowTop;
        const Json::Value& model = jsonItem(models, static_cast<Json::ArrayIndex>(i));
        // An entry that is not an object leaves its cell empty with status 0 and no radio, while
        // the other modes keep their places.
        if (!model.isObject()) continue;
        m_modeStatus[i] = jsonInt(model, "status");
        const float x = columns[i % 2];
        engine::LabelTTF* name = ScreenParts::label(m_modes, jsonString(model, "name"), 13, Point(x, rowTop),
                                                    engine::colors::white, kTopLeft);
        const float costTop = rowTop - sizeOf(name).height;
        engine::LabelTTF* cost = ScreenParts::label(m_modes, jsonString(model, "cost"), 12, Point(x, costTop),
                                                    i == 0 ? engine::colors::white : kYellow, kTopLeft);
        nextRowTop = std::min(nextRowTop, costTop - sizeOf(cost).height - 7);
        RadioButton* radio = RadioButton::create(kRadioNormal, kRadioSelected, true, RadioGroup::kGeneralBreakOutLayer);
        if (!radio) continue;
        // Radio ids start at 1 while modes start at 0; getLayerMsg adds 1 for the same reason when
        // it selects one.
        radio->setID(i + 1);
        radio->setTouchEvent(this, kModeRows[i].callback);
        const float nameRight = name ? name->boundingBox().getMaxX() : x;
        radio->setPosition(nameRight + 7 + radio->getContentSize().width / 2, costTop);
        // Only status 1 shows the radio; for other values the name and cost stay visible without
        // it.
        radio->setVisible(m_modeStatus[i] == 1);
        m_modes->addChild(radio);
        m_modeButtons[i] = radio;
    }
}

// Compares with m_currentBonus, so that must be loaded first. With a current bonus of 5, a new 8
// shows as a green "+8" and a new 3 as a red "+3". The numbers are kept in m_shownNewBonus for
// getMsgChange.
void GeneralBreakOutLayer::showNewBonuses(const Json::Value& newattr) {
    for (int a = 0; a < 3; ++a) {
        m_shownNewBonus[a] = jsonInt(newattr, kNewKeys[a]);
        if (!m_newBonus[a]) continue;
        m_newBonus[a]->setString(plusText(m_shownNewBonus[a]));
        m_newBonus[a]->setColor(bonusColor(m_shownNewBonus[a], m_currentBonus[a]));
        placeAfter(m_newBonus[a], m_newBase[a]);
    }
}

// Fills both attribute blocks from one reply. The base value goes into the old and the new rows
// alike, because a roll changes only the bonus beside it.
void GeneralBreakOutLayer::getLayerMsg(InputMessage* msg) {
    const Json::Value& m = jsonObject(msg->value, "m");
    buildModes(jsonArray(m, "refreshmodel"));
    const Json::Value& dto = jsonObject(m, "generaldto");
    for (int a = 0; a < 3; ++a) {
        const std::string base = std::to_string(jsonInt(dto, kBaseKeys[a]));
        m_currentBonus[a] = jsonInt(dto, kAddKeys[a]);
        if (m_value[a]) m_value[a]->setString(base);
        if (m_bonus[a]) {
            m_bonus[a]->setString(plusText(m_currentBonus[a]));
            placeAfter(m_bonus[a], m_value[a]);
        }
        if (m_newBase[a]) m_newBase[a]->setString(base);
        placeAfter(m_newBonus[a], m_newBase[a]);
    }
    // Only a plain 0 means a roll is waiting: a missing flag keeps choosing.
    if (jsonStrictInt(m, "refreshable", 1) == 0) {
        makeButton(kBreakOutButton, false);
        makeButton(kKeepButton, true);
        makeButton(kReplaceButton, true);
        showNewBonuses(jsonObject(m, "newattr"));
    }
    // Tells the radio group to select id 2, the strong mode. m_mode is also set here directly, so
    // the value sent by the next break-out does not rest on the notice alone.
    engine::NotificationCenter::getInstance()->postNotification(
        RadioGroup::plus(RadioGroup::kGeneralBreakOutLayer), engine::String::create(std::to_string(kStrong + 1)));
    m_mode = kStrong;
}

void GeneralBreakOutLayer::clickBreakOutBtn(engine::Ref*, unsigned int) {
    engine::log("点击突破");
    GameCommand::send(kBreakOutMsg, {GameCommand::unsignedArg(static_cast<int>(m_generalId)), std::to_string(m_mode)});
}

// Without a newattr object there is no roll to decide on, so the buttons stay in the choosing
// state.
void GeneralBreakOutLayer::getBreakOutMsg(InputMessage* msg) {
    const Json::Value& newattr = jsonAt(msg->value, {"m", "newattr"});
    if (!newattr.isObject()) return;
    showNewBonuses(newattr);
    makeButton(kBreakOutButton, false);
    makeButton(kKeepButton, true);
    makeButton(kReplaceButton, true);
}

void GeneralBreakOutLayer::clickKeepBtn(engine::Ref*, unsigned int) {
    engine::log("点击维持");
    // Remembered because getMsgChange does not look at its reply; this flag alone tells it which
    // answer was sent.
    m_replace = false;
    GameCommand::send(kDecideMsg, {GameCommand::unsignedArg(static_cast<int>(m_generalId)), "0"});
}

void GeneralBreakOutLayer::clickReplace(engine::Ref*, unsigned int) {
    engine::log("点击替换");
    m_replace = true;
    GameCommand::send(kDecideMsg, {GameCommand::unsignedArg(static_cast<int>(m_generalId)), "1"});
}

// Turns the screen back to choosing. On replace the new bonus text and number become the current
// ones, so the next roll is coloured against the accepted bonus; on keep they are dropped. The
// bonus label needs no placeAfter, since the value before it has not changed.
void GeneralBreakOutLayer::getMsgChange(InputMessage*) {
    makeButton(kBreakOutButton, true);
    makeButton(kKeepButton, false);
    makeButton(kReplaceButton, false);
    for (int a = 0; a < 3; ++a) {
        if (m_replace && m_bonus[a] && m_newBonus[a]) {
            // The text must be taken over before the new label is emptied below.
            m_bonus[a]->setString(m_newBonus[a]->getString());
            m_currentBonus[a] = m_shownNewBonus[a];
        }
        if (m_newBonus[a]) m_newBonus[a]->setString("");
    }
    showCurrency();
}

// The four select methods only record the mode; nothing is sent until the break-out button is
// clicked, and then m_mode goes out as its zero-based number, such as 1 for strong.
void GeneralBreakOutLayer::selectNormal(engine::Ref*, unsigned int) {
    engine::log("%s", kModeRows[kNormal].log);
    m_mode = kNormal;
}
void GeneralBreakOutLayer::selectStrong(engine::Ref*, unsigned int) {
    engine::log("%s", kModeRows[kStrong].log);
    m_mode = kStrong;
}
void GeneralBreakOutLayer::selectGold(engine::Ref*, unsigned int) {
    engine::log("%s", kModeRows[kGold].log);
    m_mode = kGold;
}
void GeneralBreakOutLayer::selectEndless(engine::Ref*, unsigned int) {
    engine::log("%s", kModeRows[kEndless].log);
    m_mode = kEndless;
}

// A mode outside 0 to 3 reads as status 0, the same as a mode the reply left out.
int GeneralBreakOutLayer::getModeStatus(int mode) const {
    return mode >= 0 && mode < kModeCount ? m_modeStatus[mode] : 0;
}

RadioButton* GeneralBreakOutLayer::getModeButton(int mode) const {
    return mode >= 0 && mode < kModeCount ? m_modeButtons[mode] : nullptr;
}

void GeneralBreakOutLayer::popupDialog(engine::Ref*, unsigned int) {
    if (m_introBox) return;
    engine::Layer* box = GlobalUtils::getInstance()->createAutoLayer(ScreenParts::tr("简介:"), m_intro, 150);
    if (!box) return;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    // The portrait's box is in the content layer's coordinates while the intro box is added to
    // this layer, hence the conversion. The 15 makes the box overlap the portrait's edge slightly.
    const float left = m_portrait ? m_content->convertToWorldSpace(Point(m_portrait->boundingBox().getMaxX(), 0)).x - 15
                                  : win.width / 2;
    const float height = box->getContentSize().height;
    // Centres the box vertically from its lower edge: in a window 320 high, a box 100 high gets y
    // = 160 + 50 - 100 = 110.
    box->setPosition(left, win.height / 2 + height / 2 - height);
    addChild(box, 5);
    m_introBox = box;
    if (m_portrait) m_portrait->setBtnIsWork(false);
    // Lets onTouchEnded tell the touch that opened the box from the next one.
    m_justOpened = true;
}

// Does the reverse of popupDialog: drops the box, clears the pointer so that it can be opened
// again, and gives the portrait its clicks back.
void GeneralBreakOutLayer::closeIntroBox() {
    if (m_introBox) m_introBox->removeFromParentAndCleanup(true);
    m_introBox = nullptr;
    if (m_portrait) m_portrait->setBtnIsWork(true);
}

// A touch end that finds m_justOpened set only clears it; without that check the touch that opened
// the box could close it at once.
void GeneralBreakOutLayer::onTouchEnded(engine::Touch*) {
    if (m_introBox && !m_justOpened) closeIntroBox();
    m_justOpened = false;
}
