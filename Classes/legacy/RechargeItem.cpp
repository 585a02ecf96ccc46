/*
 * Draws one recharge amount as a picture with labels laid out from left to right, and forwards a
 * press of its button to the target given at creation. create makes the background and stores the
 * callback; addMsgInThisItem then adds the contents. Call that once per row, since it adds new
 * labels and a new button each time.
 */
#include "legacy/RechargeItem.h"

#include "base/JsonRead.h"
#include "engine/director/Director.h"
#include "engine/labels/LabelTTF.h"
#include "ui/BaseButton.h"
#include "ui/ScreenParts.h"

namespace {
const engine::Color3B kYellow(255, 222, 0);
std::string number(int v) { return std::to_string(static_cast<unsigned int>(v)); }
} // namespace

RechargeItem* RechargeItem::create(engine::Ref* target, engine::SEL_EventHandler callback) {
    auto* row = new RechargeItem();
    if (!row->initWithTarget(target, callback)) {
        delete row;
        return nullptr;
    }
    row->autorelease();
    return row;
}

bool RechargeItem::initWithTarget(engine::Ref* target, engine::SEL_EventHandler callback) {
    if (!initWithFile(kBackground)) return false;
    m_target = target;
    m_callback = callback;
    return true;
}

void RechargeItem::addMsgInThisItem(const Json::Value& record) {
    m_id = jsonInt(record, "id");
    m_rmb = jsonInt(record, "rmb");
    const engine::Size size = getContentSize();
    const float mid = size.height / 2;
    const engine::Point left(0, 0.5f);
    // Anchored at its right end, so amounts of different lengths all end at 57, just before the
    // gold picture.
    ScreenParts::label(this, number(m_rmb) + ScreenParts::tr("元 ＝"), 13, engine::Point(57, mid), kYellow,
                       engine::Point(1, 0.5f));
    float x = 57 + 3;
    if (engine::Sprite* gold = ScreenParts::frameSprite(this, "0012_0003.png", engine::Point(x, mid))) {
        gold->setAnchorPoint(left);
        // The anchor has to be set before the box is read. A picture 20 wide spans 60 to 80 and
        // the gold figure starts at 83; without a picture it starts at 63.
        x = gold->boundingBox().getMaxX();
    }
    ScreenParts::label(this, number(jsonInt(record, "gold")), 13, engine::Point(x + 3, mid), kYellow, left);
    const float winWidth = engine::Director::getInstance()->getWinSize().width;
    engine::LabelTTF* extra =
        ScreenParts::label(this, ScreenParts::tr("额外赠送"), 13, engine::Point(winWidth / 2 - 30, mid), engine::colors::white, left);
    // The figure follows the caption's real end, which varies with the translation.
    const float presentX = extra ? extra->boundingBox().getMaxX() : winWidth / 2 - 30;
    ScreenParts::label(this, number(jsonInt(record, "present")), 13, engine::Point(presentX, mid), kYellow, left);
    m_button = ScreenParts::button(this, "0002_0001.png", nullptr, engine::Point(), this,
                                   event_selector(RechargeItem::ClickRecharge), 1, ScreenParts::tr("充值"), 15);
    // For a row 300 wide and a button 60 wide, x is 300 - 8 - 30 = 262.
    if (m_button) m_button->setPosition(size.width - 8 - m_button->getContentSize().width / 2, mid);
}

// The button calls the row first so that the row can put itself in as sender; a row without target
// or callback ignores the press.
void RechargeItem::ClickRecharge(engine::Ref*, unsigned int) {
    if (!m_target || !m_callback) return;
    (m_target->*m_callback)(this, BaseButton::kButtonEvent);
}
