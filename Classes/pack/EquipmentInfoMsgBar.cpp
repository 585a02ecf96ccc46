/*
 * Builds an action row of fixed height around a text and a button supplied by the caller. The
 * target, callback and id given to create are stored and passed to the button in setBtn, so a
 * press goes straight to the target, which can tell the rows apart by the button's id.
 */
#include "pack/EquipmentInfoMsgBar.h"

#include "ui/BaseButton.h"
#include "ui/ScreenParts.h"

namespace {
constexpr float kButtonScaleX = 0.7f;
}

EquipmentInfoMsgBar* EquipmentInfoMsgBar::create(engine::Ref* target, engine::SEL_EventHandler callback, int extra,
                                                 int id) {
    auto* bar = new EquipmentInfoMsgBar();
    if (!bar->initWithFile("MainView/0008_0086.png", engine::Rect(), engine::Rect())) {
        delete bar;
        return nullptr;
    }
    bar->setPreferredSize(engine::Size(bar->getOriginalSize().width, kHeight));
    bar->m_target = target;
    bar->m_callback = callback;
    bar->m_extra = extra;
    bar->m_id = id;
    bar->autorelease();
    return bar;
}

void EquipmentInfoMsgBar::setTextMsg(engine::Node* text, float) {
    if (!text) return;
    const engine::Size s = getContentSize();
    // In a row 280 wide and 35 high this gives (10, 9.5).
    text->setPosition(s.width / 2 - 130, s.height / 2 - 8);
    addChild(text);
}

void EquipmentInfoMsgBar::setBtn(BaseButton* button, const std::string& caption, float x) {
    if (!button) return;
    const engine::Size s = getContentSize();
    button->setBtnName(caption, ScreenParts::kFont, 12);
    ScreenParts::squeezeX(button, kButtonScaleX);
    // x counts from the row's middle: 95 in a row 280 wide puts the button's position at 235.
    button->setPosition(s.width / 2 + x, s.height / 2);
    button->setTouchEvent(m_target, m_callback);
    button->setID(m_id);
    button->expansionTouchRect(-10, -5, 20, 10);
    addChild(button);
}
