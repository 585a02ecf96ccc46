/*
 * Stacks the offer's text, picture and caption downward from the close button, and places two
 * buttons near the bottom of the frame. Both buttons lead to recharge(), which passes the pressed
 * one to the creator's callback, where its tag tells which package was chosen, and then removes
 * the dialog. The target is a plain pointer and must still be alive when a button is pressed.
 */
#include "store/FirstRechargeLayer.h"

#include "engine/base/RetainScope.h"
#include "engine/director/Director.h"
#include "engine/labels/LabelTTF.h"
#include "ui/VariableLabelTTF.h"

namespace {

const engine::Color3B kGold(255, 222, 0);
constexpr float kExtraHeight = 40;

} // namespace

FirstRechargeLayer* FirstRechargeLayer::create(engine::Ref* target, engine::SEL_EventHandler callback, int rmb) {
    auto* d = new FirstRechargeLayer();
    if (!d->init(target, callback, rmb)) {
        delete d;
        return nullptr;
    }
    d->autorelease();
    return d;
}

bool FirstRechargeLayer::init(engine::Ref* target, engine::SEL_EventHandler callback, int rmb) {
    if (!BaseDialogLayer::init()) return false;
    m_target = target;
    m_callback = callback;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const float cx = win.width / 2;
    if (m_frame) {
        const engine::Size s = m_frame->getContentSize();
        m_frame->setPreferredSize(engine::Size(s.width, s.height + kExtraHeight));
    }
    // The frame grows by 40 around its centre, so its top edge rises by half of that and the
    // button follows by 20.
    if (m_closeBtn) m_closeBtn->setPositionY(m_closeBtn->getPositionY() + kExtraHeight / 2);

    // y is the running upper limit for the next piece. The pieces are anchored at their top edge,
    // and one that can't be created leaves y alone, so the next moves up into its place.
    float y = m_closeBtn ? m_closeBtn->boundingBox().getMinY() - 10 : frameY() + frameHeight() / 2 - 30;
    if (engine::LabelTTF* offer = engine::LabelTTF::create("首次充值可获得双倍元宝，机会仅有一次!", "Thonburi", 13)) {
        offer->setColor(engine::Color3B(255, 152, 24));
        offer->setAnchorPoint(engine::Point(0.5f, 1));
        offer->setPosition(cx, y);
        addChild(offer);
        y = offer->boundingBox().getMinY();
    }
    if (engine::Sprite* picture = engine::Sprite::create("SC/sc_yuanbao.jpg")) {
        picture->setAnchorPoint(engine::Point(0.5f, 1));
        picture->setPosition(cx, y - 25);
        addChild(picture);
        y = picture->boundingBox().getMinY();
    }
    if (engine::LabelTTF* twice = engine::LabelTTF::create("双倍元宝", "Thonburi", 13)) {
        twice->setAnchorPoint(engine::Point(0.5f, 1));
        twice->setPosition(cx, y - 3);
        addChild(twice);
    }

    const float bottom = frameBottom() + 20;
    addButton("充值" + std::to_string(rmb), kTappedTag, cx - 10, bottom);
    BaseButton* first = addButton("充2000", kFirstPackageTag, cx + 10, bottom);
    if (VariableLabelTTF* line = VariableLabelTTF::create()) {
        line->addTTF("首次充值", "Thonburi", 13);
        line->addTTF("2000", "Thonburi", 13, kGold);
        line->addTTF("元，您可获得", "Thonburi", 13);
        line->addTTF("50000", "Thonburi", 13, kGold);
        line->addTTF("元宝", "Thonburi", 13);
        // The line is centred over the right button, the one it describes, or over the window's
        // centre if that button is missing.
        const float centre = first ? first->getPositionX() : cx;
        const float top = first ? first->boundingBox().getMaxY() : bottom;
        line->setPosition(centre - line->getTotalWidth() / 2, top + 10);
        addChild(line);
    }
    return true;
}

// edge is the button's inner side, not its centre. With cx at 240 and a width of 80, the left
// button's edge of 230 puts its centre at 190, and the right one's edge of 250 puts it at 290.
BaseButton* FirstRechargeLayer::addButton(const std::string& caption, int tag, float edge, float bottom) {
    BaseButton* button = BaseButton::create("0008_0060.png", "0008_0061.png", true);
    if (!button) return nullptr;
    const engine::Size s = button->getContentSize();
    // 10 points either side of the centre.
    const float x = tag == kTappedTag ? edge - s.width / 2 : edge + s.width / 2;
    button->setPosition(x, bottom + s.height / 2);
    button->setBtnName(caption, "Thonburi", 16);
    button->setTouchPriority(kTouchPriority);
    button->setTouchEvent(this, event_selector(FirstRechargeLayer::recharge));
    addChild(button, 1, tag);
    return button;
}

BaseButton* FirstRechargeLayer::getButton(int tag) const { return dynamic_cast<BaseButton*>(getChildByTag(tag)); }

void FirstRechargeLayer::recharge(engine::Ref* sender, unsigned int event) {
    // Removal may drop the last reference to the dialog, so it is held until the method ends.
    engine::RetainScope keep(this);
    // Called before the removal, while the sender is still a child of this dialog.
    if (m_target && m_callback) (m_target->*m_callback)(sender, event);
    removeFromParentAndCleanup(true);
}
