/*
 * Runs the level-up of one general as a chain of requests and replies. showGeneralPromoteInfo asks
 * for the data and addInfo rebuilds the content from the answer; the cards button fetches the
 * cards and getCardsMsg opens the picker. The choice comes back as the kChosenMsg notice to
 * waitSelectedCards, which enables the level-up button and asks for a preview. A successful
 * level-up asks for the data again and plays the result over a blocking layer. m_selectedIds
 * carries the choice from the notice to the level-up request, and each rebuild clears it.
 */
#include "legacy/GeneralPromoteLayer.h"

#include <cstdio>

#include "GameLayerManager.h"
#include "MainMenuLayer.h"
#include "base/JsonRead.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/base/Values.h"
#include "engine/director/Director.h"
#include "engine/labels/LabelTTF.h"
#include "engine/labels/ProgressTimer.h"
#include "engine/nodes/Layer.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/sprites/Sprite.h"
#include "general/GeneralUpgradeLayer.h"
#include "legacy/ClickPicButton.h"
#include "legacy/LabelRow.h"
#include "legacy/TalentPopupLayer.h"
#include "socket/GameCommand.h"
#include "socket/MessageRoutes.h"
#include "ui/BaseButton.h"
#include "ui/ScreenParts.h"
#include "ui/VariableLabelTTF.h"

using engine::Point;

namespace {
constexpr const char* kButtonFrame = "0002_0004.png";
const engine::Color3B kYellow{255, 222, 0};
const engine::Color3B kOrange{255, 152, 24};
const engine::Color3B kGreen{113, 234, 181};
// Matches the length of the picture's animation in playAction, which is 1 second of growing plus 2
// of waiting.
constexpr float kResultSeconds = 3;

engine::NotificationCenter* notices() { return engine::NotificationCenter::getInstance(); }
} // namespace

GeneralPromoteLayer::~GeneralPromoteLayer() = default;

bool GeneralPromoteLayer::init() {
    if (!OlderGeneralLayer::init()) return false;
    m_win = engine::Director::getInstance()->getWinSize();
    return true;
}

// The first list routes server messages; the second routes a notice posted inside the client,
// whose handler receives an object and not an InputMessage.
const MessageRoutes& GeneralPromoteLayer::routes() {
    static const MessageRoutes r{{{kInfoMsg, msg_selector(GeneralPromoteLayer::getGeneralPromoteMsg)},
                                  {kCardsMsg, msg_selector(GeneralPromoteLayer::getCardsMsg)},
                                  {kPreviewMsg, msg_selector(GeneralPromoteLayer::getPreviewMsg)},
                                  {kLevelUpMsg, msg_selector(GeneralPromoteLayer::getLevelUpMsg)}},
                                 {{kChosenMsg, callfuncO_selector(GeneralPromoteLayer::waitSelectedCards)}}};
    return r;
}

void GeneralPromoteLayer::onEnter() {
    OlderGeneralLayer::onEnter();
    routes().enter(this);
}

void GeneralPromoteLayer::onExit() {
    routes().leave(this);
    notices()->postNotification(kRefreshMsg);
    OlderGeneralLayer::onExit();
}

// Stores the id first, because the request reads it from the member, as do the later ones for
// cards and level-up.
void GeneralPromoteLayer::showGeneralPromoteInfo(int generalId) {
    m_generalId = generalId;
    refleshGeneralPromoteMsg();
}

void GeneralPromoteLayer::refleshGeneralPromoteMsg() { GameCommand::send(kInfoMsg, {std::to_string(m_generalId)}); }

void GeneralPromoteLayer::getGeneralPromoteMsg(InputMessage* msg) { addInfo(msg); }

// Starts from scratch on each kInfoMsg reply: the old content node goes with everything in it, and
// the selection is dropped because it belonged to the state before.
void GeneralPromoteLayer::addInfo(InputMessage* msg) {
    const Json::Value& general = jsonObject(msg->value, {"m", "general"});
    m_selectedIds.clear();
    m_intro = jsonString(general, "intro");
    m_bigPicture = bigPicturePath(jsonString(general, "bigPic"));
    if (m_content) m_content->removeFromParentAndCleanup(true);
    m_content = engine::Node::create();
    if (!m_content) return;
    addChild(m_content, 1);
    // These pointed into the node removed above. makeLevelUpButton and replaceRow remove whatever
    // their member still points at, so stale pointers here would make them touch destroyed
    // widgets.
    m_portrait = nullptr;
    m_cardsBtn = m_levelUpBtn = nullptr;
    m_bar = nullptr;
    m_neededRow = m_copperRow = m_countRow = m_gainRow = nullptr;

    const std::string name = jsonString(general, "generalname");
    showTitleName(jsonInt(general, "onformation") == 0 ? formationTitle(name, 0) : name);
    buildRows(general);
}

void GeneralPromoteLayer::buildRows(const Json::Value& general) {
    const float cx = m_win.width / 2;
    const float cy = m_win.height / 2;
    m_portrait = makePortrait(jsonString(general, "bigPic"), event_selector(GeneralPromoteLayer::pressPortrait));
    if (m_portrait) {
        m_portrait->setPosition(cx - 60, cy + 53);
        m_content->addChild(m_portrait);
    }
    ScreenParts::frameSprite(m_content, nationBadge(jsonInt(general, "cnation")), Point(cx - 3, cy + 165), 1);
    addStarColumn(m_content, jsonInt(general, "starLv"), cx - 129, cy + 175, 25);

    const float x = cx + 25;
    ScreenParts::label(m_content, jsonString(general, "generalname"), 14, Point(x, cy + 175), kYellow, Point(0, 0.5f));
    LabelRow::add(m_content, {{ScreenParts::tr("等级:")}, {std::to_string(jsonInt(general, "generallevel"))}}, 13,
                  Point(x, cy + 145));
    const int exp = jsonInt(general, "exp");
    const int nextExp = jsonInt(general, "nextExp");
    m_bar = addExpBar(m_content, engine::Sprite::createWithSpriteFrameName("0008_0004.png"), Point(x, cy + 135),
                      fillPercent(exp, nextExp));
    char expText[40];
    std::snprintf(expText, sizeof expText, "%d/%d", exp, nextExp);
    LabelRow::add(m_content, {{ScreenParts::tr("当前经验:"), kOrange}, {expText}}, 12, Point(x, cy + 110));
    const char* captions[] = {"命:", "统:", "勇:", "智:"};
    const char* keys[] = {"hp", "tong", "yong", "zhi"};
    const float ys[] = {85, 67, 49, 31};
    for (int i = 0; i < 4; ++i)
        LabelRow::add(m_content, {{ScreenParts::tr(captions[i])}, {std::to_string(jsonInt(general, keys[i]))}}, 13,
                      Point(x, cy + ys[i]));

    m_cardsBtn = ScreenParts::button(m_content, kButtonFrame, nullptr, Point(cx + 50, cy - 10), this,
                                     event_selector(GeneralPromoteLayer::pressBtn), kCardsId, ScreenParts::tr("选卡"), 13);
    // The cards button takes touches only when the reply has upgrade equal to 1. The level-up
    // button starts disabled in any case, until cards are chosen.
    if (m_cardsBtn && jsonInt(general, "upgrade") != 1) m_cardsBtn->setIsTouch(false);
    makeLevelUpButton(false);

    ScreenParts::label(m_content, ScreenParts::tr("升级预览:"), 13, Point(cx - 140, cy - 95), engine::colors::white,
                       Point(0, 0.5f));
    // Widened before subtracting so that the difference cannot overflow an int. With exp 30 and
    // nextExp 100 the row shows 70.
    const long long needed = static_cast<long long>(nextExp) - exp;
    // waitSelectedCards and getPreviewMsg later replace three of these rows using the same
    // captions and offsets, so a row moved here has to be moved there too.
    replaceRow(&m_neededRow, "升级所需要经验:", std::to_string(needed), Point(cx - 140, cy - 140));
    replaceRow(&m_copperRow, "升级消耗银币:", "0", Point(cx - 140, cy - 120));
    replaceRow(&m_countRow, "已选择卡片:", "0", Point(cx + 20, cy - 140));
    replaceRow(&m_gainRow, "可获得经验:", "0", Point(cx + 20, cy - 120));
}

// Takes the address of the row member, so it can remove the old row and store the new one in the
// same place. Does nothing without a content node, which is the parent of each row.
void GeneralPromoteLayer::replaceRow(VariableLabelTTF** row, const char* caption, const std::string& value,
                                     const Point& at) {
    if (!m_content) return;
    if (*row) (*row)->removeFromParentAndCleanup(true);
    *row = LabelRow::add(m_content, {{ScreenParts::tr(caption), kGreen}, {value, kGreen}}, 13, at);
}

// Makes the button anew in the state asked for. The old one is removed first, so two level-up
// buttons never lie on top of each other.
void GeneralPromoteLayer::makeLevelUpButton(bool enabled) {
    if (!m_content) return;
    if (m_levelUpBtn) ScreenParts::removeHeld(m_levelUpBtn);
    m_levelUpBtn = ScreenParts::button(m_content, kButtonFrame, nullptr, Point(m_win.width / 2 + 50, m_win.height / 2 - 50),
                                       this, event_selector(GeneralPromoteLayer::pressBtn), kLevelUpId,
                                       ScreenParts::tr("升级"), 13);
    if (m_levelUpBtn && !enabled) m_levelUpBtn->setIsTouch(false);
}

// Both buttons share this callback and are told apart by the id given when they were made. The
// level-up request sends m_selectedIds as waitSelectedCards left it.
void GeneralPromoteLayer::pressBtn(engine::Ref* sender, unsigned int) {
    auto* button = dynamic_cast<BaseButton*>(sender);
    if (!button) return;
    if (button->getID() == kCardsId) {
        GameCommand::send(kCardsMsg, {std::to_string(m_generalId)});
    } else if (button->getID() == kLevelUpId) {
        GameCommand::send(kLevelUpMsg, {std::to_string(m_generalId), m_selectedIds});
    }
}

void GeneralPromoteLayer::getCardsMsg(InputMessage* msg) {
    GeneralUpgradeLayer* picker = GeneralUpgradeLayer::create();
    if (!picker) return;
    // The picker is put into multiple choice before it is filled from the reply, and added to the
    // scene last.
    picker->generalUpgrade(GeneralUpgradeLayer::kMultiple);
    picker->reflushFormation(msg);
    MainMenuLayer::addLayer(picker, true);
}

// Expects an Array of String ids and joins them with commas, so 11, 12 and 15 become "11,12,15".
// Null, another type or an empty array leaves the earlier selection and button as they are.
void GeneralPromoteLayer::waitSelectedCards(engine::Ref* ids) {
    auto* chosen = dynamic_cast<engine::Array*>(ids);
    if (!chosen || chosen->count() == 0) return;
    std::string joined;
    for (engine::Ref* r : *chosen) {
        auto* id = dynamic_cast<engine::String*>(r);
        if (!id) continue;
        // Testing the text built so far and not the position keeps a comma from leading when the
        // first entries are skipped.
        if (!joined.empty()) joined += ",";
        joined += id->getString();
    }
    makeLevelUpButton(true);
    replaceRow(&m_countRow, "已选择卡片:", std::to_string(chosen->count()),
               Point(m_win.width / 2 + 20, m_win.height / 2 - 140));
    // The preview request carries only the card ids; the same text is kept below for the level-up
    // request, which adds the general's id.
    GameCommand::send(kPreviewMsg, {joined});
    m_selectedIds = joined;
}

// Replaces the two "0" placeholders that buildRows put up with the experience and copper for the
// chosen cards.
void GeneralPromoteLayer::getPreviewMsg(InputMessage* msg) {
    const Json::Value& m = jsonObject(msg->value, "m");
    replaceRow(&m_gainRow, "可获得经验:", std::to_string(jsonInt(m, "totalExp")),
               Point(m_win.width / 2 + 20, m_win.height / 2 - 120));
    replaceRow(&m_copperRow, "升级消耗银币:", std::to_string(jsonInt(m, "copper")),
               Point(m_win.width / 2 - 140, m_win.height / 2 - 120));
}

// Any status but 1 changes nothing here, so the selection and the enabled button remain. On
// success the fresh data is requested first; its reply rebuilds the rows and disables the level-up
// button again.
void GeneralPromoteLayer::getLevelUpMsg(InputMessage* msg) {
    if (jsonInt(msg->value, {"m", "status"}) != 1) return;
    refleshGeneralPromoteMsg();
    GameLayerManager::playSoundEffects(kResultSound);
    playAction();
}

void GeneralPromoteLayer::pressPortrait(engine::Ref*, unsigned int) {
    TalentPopupLayer* popup = m_content ? TalentPopupLayer::create() : nullptr;
    if (!popup) return;
    popup->setPosition(m_win.width / 2, m_win.height / 2);
    // Being a child of the content node, the popup disappears with it when addInfo rebuilds the
    // screen.
    m_content->addChild(popup, 5);
    popup->addInfo(m_intro);
}

// Blocks the window, shows the general's picture and relies on the last step of the running action
// to call removeSprite. Both branches must end in that call, or the blocking layer would stay.
void GeneralPromoteLayer::playAction() {
    engine::Layer* blocking = addBlockingLayer();
    if (!blocking) return;
    engine::Sprite* picture = engine::Sprite::create(m_bigPicture);
    if (!picture) {
        // Nothing to show: the window is still blocked for the same time.
        blocking->runAction(engine::Sequence::createWithTwoActions(
            engine::DelayTime::create(kResultSeconds), engine::CallFunc::create(this, callfunc_selector(GeneralPromoteLayer::removeSprite))));
        return;
    }
    // Starts at 0.3, and ScaleBy multiplies by 3.3 within a second, so the picture ends at 0.99,
    // just under full size.
    picture->setScale(0.3f);
    picture->setPosition(m_win.width / 2, m_win.height / 2 + 50);
    blocking->addChild(picture);
    picture->runAction(engine::Sequence::create(
        {engine::ScaleBy::create(1, 3.3f), engine::DelayTime::create(2),
         engine::CallFunc::create(this, callfunc_selector(GeneralPromoteLayer::removeSprite))}));
    // The content size ignores the current scale, so half of it is the picture's middle in its own
    // coordinates even while the picture is still growing.
    const engine::Size ps = picture->getContentSize();
    addResultBurst(picture, picture, kBurst, Point(ps.width / 2, ps.height / 2), 2);
}

// A callback without arguments for the actions in playAction; it hands over to the base class,
// which owns the blocking layer.
void GeneralPromoteLayer::removeSprite() { removeBlockingLayer(); }
