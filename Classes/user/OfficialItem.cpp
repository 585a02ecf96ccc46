/*
 * Draws one post as a row of labels and turns a short touch on it into a call to the page. create
 * stores the page and its callback, and addMsgInThisItem fills in the texts and the officer id,
 * which the tap later hands over. While on stage the row is registered with the touch dispatcher:
 * the begin of a touch marks it as pressed, and the end decides whether that was a tap.
 */
#include "user/OfficialItem.h"

#include <cmath>

#include "base/JsonRead.h"
#include "base/TouchPriority.h"
#include "engine/base/RefPtr.h"
#include "engine/director/Director.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchDispatcher.h"
#include "ui/BaseButton.h"
#include "ui/Quality.h"
#include "ui/ScreenParts.h"
#include "ui/VariableLabelTTF.h"
#include "user/OfficialLayer.h"

using engine::Point;

namespace {

const engine::Color3B kGreen(0, 255, 0);
const engine::Color3B kGold(255, 222, 0);

// One bonus as text, with a full-width percent sign: 5 becomes "+5％".
std::string percent(const Json::Value& attributes, Json::ArrayIndex i) {
    return "+" + std::to_string(jsonToInt(jsonItem(attributes, i))) + "％";
}

} // namespace

// The row comes back without texts and with officer id 0 until addMsgInThisItem is called.
OfficialItem* OfficialItem::create(OfficialLayer* target, engine::SEL_EventHandler callback) {
    auto* row = new OfficialItem();
    if (!row->initWithFile("MainView/0008_0086.png", engine::Rect(), engine::Rect())) {
        delete row;
        return nullptr;
    }
    row->setContentSize(engine::Size(kWidth, kHeight));
    row->m_target = target;
    row->m_callback = callback;
    row->autorelease();
    return row;
}

void OfficialItem::addMsgInThisItem(const Json::Value& r) {
    const float W = kWidth;
    const float H = kHeight;
    engine::LabelTTF* name = ScreenParts::label(this, jsonString(r, "officerName"), 12, Point(35, H / 2),
                                                engine::Color3B(113, 234, 181));
    const float nameHalf = name ? name->getContentSize().height / 2 : 0;
    // Puts the name's lower edge 3 above the row's middle. With a label 14 high that is 28.75 + 7
    // + 3 = 38.75 for its centre; the merit mirrors this below at 18.75.
    if (name) name->setPositionY(H / 2 + nameHalf + 3);
    engine::LabelTTF* merit = ScreenParts::label(this, std::to_string(jsonInt(r, "exploit")), 12, Point(35, H / 2), kGold);
    const float meritHalf = merit ? merit->getContentSize().height / 2 : 0;
    if (merit) merit->setPositionY(H / 2 - meritHalf - 3);

    const Json::Value& attributes = jsonArray(r, "attribute");
    if (VariableLabelTTF* line = VariableLabelTTF::create(VariableLabelTTF::kAlignLeft)) {
        line->addTTF(ScreenParts::tr("攻"), ScreenParts::kFont, 12, engine::colors::white);
        line->addTTF(percent(attributes, 0), ScreenParts::kFont, 12, kGreen);
        line->addTTF(ScreenParts::tr("  防"), ScreenParts::kFont, 12, engine::colors::white);
        line->addTTF(percent(attributes, 1), ScreenParts::kFont, 12, kGreen);
        // Level with the name's lower edge; without a name label the half height is 0 and the line
        // falls back to the middle.
        line->setPosition(W / 4, (name ? name->getPositionY() : H / 2) - nameHalf);
        addChild(line);
    }
    if (VariableLabelTTF* line = VariableLabelTTF::create(VariableLabelTTF::kAlignLeft)) {
        line->addTTF(ScreenParts::tr("命"), ScreenParts::kFont, 12, engine::colors::white);
        line->addTTF(percent(attributes, 2), ScreenParts::kFont, 12, kGreen);
        // The same for the lower line, which follows the merit label.
        line->setPosition(W / 4, (merit ? merit->getPositionY() : H / 2) - meritHalf);
        addChild(line);
    }
    ScreenParts::label(this, jsonString(r, "generalName"), 12, Point(W / 2 + 35, H / 2),
                       qualityColor(jsonInt(r, "generalQuality")), Point(0, 0.5f));
    const int level = jsonInt(r, "generalLevel");
    // A level of 0 prints nothing instead of "0".
    ScreenParts::label(this, level > 0 ? std::to_string(level) : std::string(), 12, Point(W - 25, H / 2), kGold);
    m_officerId = jsonInt(r, "officerId");
}

void OfficialItem::onEnter() {
    engine::Scale9Sprite::onEnter();
    // The rows listen on their own, beside the list that scrolls them, and false keeps them from
    // swallowing the touch.
    engine::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, TouchPriority::kScreen, false);
}

void OfficialItem::onExit() {
    // Undoes the registration of onEnter, so that the dispatcher has no row that has left the
    // stage.
    engine::Director::getInstance()->getTouchDispatcher()->removeDelegate(this);
    engine::Scale9Sprite::onExit();
}

bool OfficialItem::onTouchBegan(engine::Touch* touch) {
    engine::Node* parent = getParent();
    if (!parent) return true;
    // Taken in the parent's space, because boundingBox is given in that space too.
    m_start = parent->convertTouchToNodeSpace(touch);
    const float h = engine::Director::getInstance()->getWinSize().height;
    const float y = touch->getLocation().y;
    // Only inside the list's visible band.
    if (boundingBox().containsPoint(m_start) && y > h / 2 - 120 && y < h / 2 + 130) {
        m_pressed = true;
        setColor(engine::Color3B(200, 200, 200));
    }
    return true;
}

void OfficialItem::onTouchEnded(engine::Touch* touch) {
    // Colour and flag are reset before any return, so that no way out leaves the row looking
    // pressed or a later touch counting as begun here.
    setColor(engine::colors::white);
    const bool pressed = m_pressed;
    m_pressed = false;
    engine::Node* parent = getParent();
    if (!parent || !pressed || !m_target || !m_callback) return;
    const Point end = parent->convertTouchToNodeSpace(touch);
    // A tap must end on the row and stay under both limits: a vertical move of 14 passes, one of
    // 15 doesn't.
    if (!boundingBox().containsPoint(end) || std::fabs(m_start.x - end.x) >= kTapX ||
        std::fabs(m_start.y - end.y) >= kTapY)
        return;
    // Must come before the callback, which opens the dialog for the officer chosen here.
    m_target->setChosenOfficer(m_officerId);
    // The callback may take the row away with its list.
    engine::RefPtr<OfficialItem> self(this);
    // The page is held as well, since the call runs one of its methods.
    engine::RefPtr<OfficialLayer> target(m_target);
    (m_target->*m_callback)(this, BaseButton::kButtonEvent);
}
