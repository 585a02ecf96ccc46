/*
 * Runs the rank-up screen as a chain of requests and replies. init reads the general from the
 * reply it is given, builds the main card, three slots and the rules text, and asks for the stone
 * count; onEnter then connects the handlers that take the answers. The picker and the automatic
 * match both end in m_slot1 and m_slot2, which pressStart needs before it sends anything. A
 * confirmed rank-up passes through sureGoUp, resultAction and close, with m_resultId carrying the
 * new id to the last step.
 */
#include "legacy/GoUpLayer.h"

#include <cstdio>

#include "GameLayerManager.h"
#include "MainMenuLayer.h"
#include "base/JsonRead.h"
#include "base/ServerImage.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/base/Values.h"
#include "engine/director/Director.h"
#include "engine/labels/LabelTTF.h"
#include "engine/nodes/Layer.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/sprites/Sprite.h"
#include "general/GeneralUpgradeLayer.h"
#include "legacy/ClickPicButton.h"
#include "legacy/LabelRow.h"
#include "socket/GameCommand.h"
#include "socket/MessageRoutes.h"
#include "ui/BaseButton.h"
#include "ui/ScreenParts.h"
#include "ui/VariableLabelTTF.h"

using engine::Point;

namespace {
constexpr const char* kCardFrame = "0002_0009.png";
constexpr const char* kMainPlaceholder = "yanliang.png";
constexpr const char* kMainFormat = "s_%s.jpg";
constexpr float kSlotY = GoUpLayer::kContentHeight / 2 + 20;
constexpr float kResultSeconds = 4.5f;
const engine::Color3B kGreen{113, 234, 181};
const Point kTopLeft(0, 1);

engine::NotificationCenter* notices() { return engine::NotificationCenter::getInstance(); }
} // namespace

GoUpLayer* GoUpLayer::create(InputMessage* reply) {
    auto* s = new GoUpLayer();
    if (!s->init(reply)) {
        delete s;
        return nullptr;
    }
    s->autorelease();
    return s;
}

GoUpLayer::~GoUpLayer() = default;

bool GoUpLayer::init(InputMessage* reply) {
    if (!OlderGeneralLayer::init()) return false;
    m_win = engine::Director::getInstance()->getWinSize();
    m_building = reply;
    // Static, so the reference general stays valid throughout init. With a null reply the fields
    // are read from this null JSON value and building goes on.
    static const Json::Value kNone;
    const Json::Value& general = reply ? jsonObject(reply->value, {"m", "general"}) : kNone;
    m_generalId = jsonInt(general, "generalid");
    m_bigPicture = bigPicturePath(jsonString(general, "bigPic"));
    showTitleName(formationTitle(jsonString(general, "generalname"), jsonInt(general, "onformation")));
    m_content = addContentView();
    // The build steps below add children to m_content without checking it, so a missing content
    // view has to end init here.
    if (!m_content) return false;
    buildCard(general);
    buildSlots();
    buildLegend();
    // Needs m_generalId, the request's one argument. The reply's handler is registered in onEnter,
    // so the screen must be entered before that reply is dispatched.
    enterLayerSendMsg();
    return true;
}

// Stacks downwards from the top edge. For an 80-point card the centre is at kContentHeight - 50,
// the bottom at kContentHeight - 90 and the name at kContentHeight - 120. The same 80 points stand
// in when the button cannot be created, so the stars and name keep their places.
void GoUpLayer::buildCard(const Json::Value& general) {
    const float cx = m_win.width / 2;
    m_mainCard = ScreenParts::button(nullptr, kCardFrame, nullptr, Point(), nullptr, nullptr);
    engine::Size card(80, 80);
    if (m_mainCard) {
        card = m_mainCard->getContentSize();
        m_mainCard->setPosition(cx, kContentHeight - card.height / 2 - 10);
        m_content->addChild(m_mainCard, 1);
    }
    const float bottom = kContentHeight - 10 - card.height;
    const int stars = starCount(jsonInt(general, "starLv"));
    // Centred on the card; the half width is taken in whole points.
    const int firstX = static_cast<int>(cx) - (25 * stars - 25) / 2;
    // Three stars give a half width of (75 - 25) / 2 = 25 and sit at cx - 25, cx and cx + 25. Two
    // give 25 / 2 = 12 and, with cx = 160, sit at 148 and 173. The anchor at the top edge hangs
    // them just under the card.
    for (int i = 0; i < stars; ++i) {
        if (engine::Sprite* star = ScreenParts::frameSprite(m_content, kStarFrame, Point(), 1)) {
            star->setAnchorPoint(Point(0.5f, 1));
            star->setPosition(static_cast<float>(firstX + 25 * i), bottom - 2);
        }
    }
    ScreenParts::label(m_content, jsonString(general, "generalname"), 11, Point(cx, bottom - 30));
}

// A slot's index is both its button's id, which pressSlot reads, and its tag, which getSlotButton
// looks up. Renumbering the slots means changing these together.
void GoUpLayer::buildSlots() {
    const float cx = m_win.width / 2;
    engine::Size slot(80, 80);
    // Created only to be measured; it is not added to a parent. Without the frame the slots are
    // laid out as 80 by 80.
    if (engine::Sprite* measure = engine::Sprite::createWithSpriteFrameName(kCardFrame)) slot = measure->getContentSize();
    const float b = slot.width;
    // With b = 80 the centres are cx - 144, cx and cx + 144. The two stars below, 0.9 * b further
    // right, land at cx - 72 and cx + 72, halfway between neighbours.
    const float xs[] = {cx - 1.8f * b, cx, cx + 1.8f * b};
    for (int i = 0; i < 3; ++i) {
        if (BaseButton* button = ScreenParts::button(nullptr, kCardFrame, nullptr, Point(xs[i], kSlotY), this,
                                                     event_selector(GoUpLayer::pressSlot), i))
            m_content->addChild(button, 1, i);
        // Z-order 0 puts the picture under its button's frame, which is at 1.
        if (engine::Sprite* picture = engine::Sprite::create(kSlotPicture)) {
            picture->setPosition(xs[i], kSlotY);
            m_content->addChild(picture, 0, kSlotPictureTag + i);
        }
    }
    ScreenParts::frameSprite(m_content, kStarFrame, Point(xs[0] + 0.9f * b, kSlotY), 1);
    ScreenParts::frameSprite(m_content, kStarFrame, Point(xs[1] + 0.9f * b, kSlotY), 1);

    const float stoneTop = kSlotY - slot.height / 2 - 20;
    engine::LabelTTF* caption = ScreenParts::label(m_content, ScreenParts::tr("剩余祝福石数量:"), 11,
                                                   Point(xs[0] + b / 2, stoneTop), kGreen, kTopLeft);
    // The count starts at the caption's measured right edge, so it follows the text whatever its
    // translated width. The 99 stands until reflushLayer or sureGoUp writes the server's number.
    const float countX = caption ? caption->boundingBox().getMaxX() : xs[0] + b / 2;
    m_stones = ScreenParts::label(m_content, "99", 11, Point(countX, stoneTop), kGreen, kTopLeft);

    m_autoBtn = ScreenParts::button(nullptr, "0004_0004.png", "0004_0006.png", Point(), this,
                                    event_selector(GoUpLayer::pressAuto), kAutoId, ScreenParts::tr("自动匹配"), 15);
    m_startBtn = ScreenParts::button(nullptr, "0004_0004.png", "0004_0006.png", Point(), this,
                                     event_selector(GoUpLayer::pressStart), kStartId, ScreenParts::tr("开始升阶"), 15);
    // Both buttons are placed after creation because the offset uses half their own width. This
    // leaves a 30-point gap between them, centred on cx.
    if (m_autoBtn) {
        m_autoBtn->setPosition(cx - 15 - m_autoBtn->getContentSize().width / 2, stoneTop - 45);
        m_content->addChild(m_autoBtn, 1);
    }
    if (m_startBtn) {
        m_startBtn->setPosition(cx + 15 + m_startBtn->getContentSize().width / 2, stoneTop - 45);
        m_content->addChild(m_startBtn, 1);
    }
}

void GoUpLayer::buildLegend() {
    const float panelWidth = m_panel ? m_panel->getContentSize().width * m_panel->getScaleX() : 300;
    const float x = m_win.width / 2 - panelWidth / 2 + 5;
    std::vector<VariableLabelTTF*> lines;
    // Rows start at y 0 and get their real height in the loop below. A row that could not be made
    // is not collected, so it leaves no gap.
    auto line = [&](std::initializer_list<LabelRow::Part> parts) {
        if (VariableLabelTTF* row = LabelRow::add(m_content, parts, 11, Point(x, 0))) lines.push_back(row);
    };
    line({{ScreenParts::tr("黄色品质及以上武将升阶时还会消耗一定数量祝福石。")}});
    line({{ScreenParts::tr("品质从低到高分别为:")}, {ScreenParts::tr("绿"), kGreen}, {"->"},
          {ScreenParts::tr("蓝"), engine::Color3B{127, 214, 255}}, {"->"},
          {ScreenParts::tr("黄"), engine::Color3B{255, 222, 0}}, {"->"},
          {ScreenParts::tr("红"), engine::Color3B{255, 48, 48}}, {"->"},
          {ScreenParts::tr("紫"), engine::Color3B{177, 101, 255}}, {"->"},
          {ScreenParts::tr("橙"), engine::Color3B{255, 152, 24}}, {ScreenParts::tr("。")}});
    line({{ScreenParts::tr("升阶需要两张相同武将作为副卡，且品质也必须与主卡相同。")}});
    line({{ScreenParts::tr("三星及以上武将可通过升阶提升品质。")}});
    line({{ScreenParts::tr("升阶说明:")}});
    // Rows stack upwards in the order they were added, so the heading, added last, ends on top.
    // With five rows of height 14 the offsets are 0, 14, 28, 42 and 56.
    const float step = lines.empty() ? 0 : LabelRow::height(lines.front());
    for (std::size_t i = 0; i < lines.size(); ++i) lines[i]->setPosition(x, step * static_cast<float>(i));
}

// Built on the first call and shared by all instances: the table holds member selectors, and the
// screen itself is supplied by enter and leave.
const MessageRoutes& GoUpLayer::routes() {
    static const MessageRoutes r{{{kInfoMsg, msg_selector(GoUpLayer::reflushLayer)},
                                  {kStepUpMsg, msg_selector(GoUpLayer::sureGoUp)},
                                  {kAutoMsg, msg_selector(GoUpLayer::getMsgAutoSelect)}},
                                 {{kChosenMsg, callfuncO_selector(GoUpLayer::getMsgSelectCard)}}};
    return r;
}

void GoUpLayer::onEnter() {
    OlderGeneralLayer::onEnter();
    routes().enter(this);
}

// Mirrors onEnter in reverse, dropping the routes before the base class leaves, so that messages
// are not routed to a screen that is off stage.
void GoUpLayer::onExit() {
    routes().leave(this);
    OlderGeneralLayer::onExit();
}

void GoUpLayer::enterLayerSendMsg() { GameCommand::send(kInfoMsg, {std::to_string(m_generalId)}); }

BaseButton* GoUpLayer::getSlotButton(int slot) const {
    return m_content ? dynamic_cast<BaseButton*>(m_content->getChildByTag(slot)) : nullptr;
}

engine::Sprite* GoUpLayer::getSlotPicture(int slot) const {
    return m_content ? dynamic_cast<engine::Sprite*>(m_content->getChildByTag(kSlotPictureTag + slot)) : nullptr;
}

void GoUpLayer::reflushLayer(InputMessage* msg) {
    const Json::Value& m = jsonObject(msg->value, "m");
    if (m_stones) m_stones->setString(std::to_string(jsonInt(m, "stone")));
    // A repeated reply replaces the picture, so the old sprite goes first. If the placeholder
    // cannot be loaded, m_mainPicture stays null, which copyMainPicture checks for.
    if (m_mainPicture) m_mainPicture->removeFromParentAndCleanup(true);
    m_mainPicture = engine::Sprite::create(kMainPlaceholder);
    if (!m_mainPicture) {
        engine::log("GoUpLayer: no picture %s", kMainPlaceholder);
        return;
    }
    ClickPicButton::showPicture(m_mainPicture,
                                ServerImage::pathOrMissing(kMainFormat, jsonString(m, {"mainCard", "pic"})));
    // The fallback is the centre that an 80-point card has in buildCard.
    m_mainPicture->setPosition(m_mainCard ? m_mainCard->getPosition()
                                          : Point(m_win.width / 2, kContentHeight - 50));
    m_content->addChild(m_mainPicture, 0);
}

// Side cards must be the same general as the main card, so the main picture's texture serves for
// them and no further file is loaded. Side 1 means slot 0, and side 2 means slot 2.
void GoUpLayer::copyMainPicture(int side) {
    engine::Sprite* picture = getSlotPicture(side == 1 ? 0 : 2);
    // Before 23005 there is nothing to copy: the slot keeps its picture.
    if (!picture || !m_mainPicture || !m_mainPicture->getTexture()) return;
    picture->setTexture(m_mainPicture->getTexture());
    // A sprite draws just this part of its texture, so the rectangle has to change along with the
    // texture.
    picture->setTextureRect(m_mainPicture->getTextureRect());
    picture->setImageName(m_mainPicture->getImageName());
}

void GoUpLayer::resetSlotPicture(int side) {
    ClickPicButton::showPicture(getSlotPicture(side == 1 ? 0 : 2), kSlotPicture);
}

// m_choosing must be set before the picker can answer, because getMsgSelectCard learns from it
// which slot to fill. mask is the id held by the opposite slot, or kEmptySlot when that is empty.
void GoUpLayer::openPicker(int choosing, int mask) {
    m_choosing = choosing;
    if (GeneralUpgradeLayer* picker = GeneralUpgradeLayer::create()) {
        picker->generalUpgrade(GeneralUpgradeLayer::kSingle);
        picker->setMaskID(mask);
        MainMenuLayer::addLayer(picker, true);
    }
    GameCommand::send(kPickerMsg, {std::to_string(m_generalId)});
}

void GoUpLayer::pressSlot(engine::Ref* sender, unsigned int) {
    auto* button = dynamic_cast<BaseButton*>(sender);
    if (!button) return;
    // With 17 in m_slot1, pressing slot 2 opens the picker for side 2 with mask 17. The middle
    // slot, id 1, matches neither test and does nothing.
    if (button->getID() == 0) openPicker(1, m_slot2);
    if (button->getID() == 2) openPicker(2, m_slot1);
}

void GoUpLayer::getMsgSelectCard(engine::Ref* idText) {
    auto* text = dynamic_cast<engine::String*>(idText);
    // m_choosing is 0 until a side slot has been pressed, so a choice announced before that is
    // ignored. It is not reset afterwards: a second choice overwrites the same slot.
    if (!text || (m_choosing != 1 && m_choosing != 2)) return;
    const int id = text->intValue();
    (m_choosing == 1 ? m_slot1 : m_slot2) = id;
    if (id != kEmptySlot) copyMainPicture(m_choosing);
}

void GoUpLayer::pressAuto(engine::Ref*, unsigned int) { GameCommand::send(kAutoMsg, {std::to_string(m_generalId)}); }

void GoUpLayer::getMsgAutoSelect(InputMessage* msg) {
    const Json::Value& generals = jsonArray(msg->value, {"m", "generals"});
    // One general fills side 1 and leaves side 2 as it was; two fill both. An empty list or a
    // longer one changes nothing.
    if (generals.size() != 1 && generals.size() != 2) return;
    m_slot1 = jsonInt(generals[0], "generalid");
    copyMainPicture(1);
    if (generals.size() == 2) {
        m_slot2 = jsonInt(generals[1], "generalid");
        copyMainPicture(2);
    }
}

void GoUpLayer::pressStart(engine::Ref*, unsigned int) {
    engine::log("开始升阶");
    // Rejects kEmptySlot as well as an id of 0, so a request always names two side cards. Its
    // arguments go in the order main, side 1, side 2.
    if (m_slot1 <= 0 || m_slot2 <= 0) return;
    GameCommand::send(kStepUpMsg, {std::to_string(m_generalId), std::to_string(m_slot1), std::to_string(m_slot2)});
}

void GoUpLayer::sureGoUp(InputMessage* msg) {
    const Json::Value& m = jsonObject(msg->value, "m");
    const int status = jsonInt(m, "status");
    engine::log("升阶结果:%d", status);
    // As the live rank-up: only a success changes the screen.
    if (status != 1) return;
    if (m_stones) m_stones->setString(std::to_string(jsonInt(m, "stone")));
    resetSlotPicture(1);
    resetSlotPicture(2);
    // This reply spells the key with a capital I, unlike the "generalid" read elsewhere, and JSON
    // keys are case-sensitive. The id must be stored before resultAction, whose last step posts
    // it.
    m_resultId = jsonInt(m, "generalId");
    GameLayerManager::playSoundEffects(kResultSound);
    resultAction();
}

void GoUpLayer::resultAction() {
    engine::Layer* blocking = addBlockingLayer();
    if (!blocking) return;
    const Point at(m_win.width / 2, m_win.height / 2 + 50);
    engine::Sprite* picture = engine::Sprite::create(m_bigPicture);
    if (!picture) {
        // Without the picture the screen still closes on time: kResultSeconds equals the
        // animation's 1.5 + 1 + 2 seconds.
        blocking->runAction(engine::Sequence::createWithTwoActions(
            engine::DelayTime::create(kResultSeconds), engine::CallFunc::create(this, callfunc_selector(GoUpLayer::close))));
        return;
    }
    picture->setScale(0.28f);
    picture->setPosition(at);
    blocking->addChild(picture, 1);
    // ScaleBy multiplies the current scale, so the picture grows from 0.28 to 0.28 * 4 = 1.12.
    picture->runAction(engine::Sequence::create({engine::DelayTime::create(1.5f), engine::ScaleBy::create(1, 4),
                                                 engine::DelayTime::create(2),
                                                 engine::CallFunc::create(this, callfunc_selector(GoUpLayer::close))}));
    addResultBurst(picture, blocking, kBurst, at, 1);
}

// Removal comes last because it can release this screen, and m_resultId has to be read before
// that.
void GoUpLayer::close() {
    removeBlockingLayer();
    notices()->postNotification(kPromotedMsg, engine::String::create(std::to_string(m_resultId)));
    ScreenParts::removeHeld(this);
}
