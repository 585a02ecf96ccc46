/*
 * Makes a row out of two buttons: the row itself picks an account, and its child on the right
 * deletes one. Each has its own callback, and both use the drop-down's touch priority.
 */
#include "login/MoreAccountBar.h"

#include "engine/labels/LabelTTF.h"
#include "login/MoreAccountLayer.h"
#include "ui/TTFFromat_beta.h"

MoreAccountBar* MoreAccountBar::create() {
    auto* bar = new MoreAccountBar();
    if (!bar->init()) {
        delete bar;
        return nullptr;
    }
    bar->autorelease();
    return bar;
}

bool MoreAccountBar::init() {
    if (!initWithTarget(kImage, false)) return false;
    setTouchPriority(MoreAccountLayer::kTouchPriority);
    setXYTouch(25, 25);
    // The right end belongs to the delete button.
    expansionTouchRect(0, 0, -30, 0);
    m_delete = BaseButton::create("0014_0006.png", "0014_0010.png", true);
    if (m_delete) {
        m_delete->setTouchPriority(MoreAccountLayer::kTouchPriority);
        m_delete->setXYTouch(25, 25);
        const engine::Size size = getContentSize();
        // The offset counts from the middle of the row: with a width of 160 the button's x would
        // be 80 + 70 = 150.
        m_delete->setPosition(size.width / 2 + kDeleteOffset, size.height / 2);
        addChild(m_delete, 1);
    }
    return true;
}

void MoreAccountBar::setAccountName(const std::string& name) {
    setBtnName(TTFFromat_beta::formateString(name, "Thonburi", 12, kNameWidth), "Thonburi", 12);
}

void MoreAccountBar::setDelTouchEvent(engine::Ref* target, engine::SEL_EventHandler selector, int id) {
    // Without a delete button the row still works for picking.
    if (!m_delete) return;
    m_delete->setID(id);
    m_delete->setTouchEvent(target, selector);
}
