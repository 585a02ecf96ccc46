/*
 * A picture button that starts grey when lit is 0, darkens while pressed and gets its own colour
 * back on release.
 */
#include "user/DicBtn.h"

DicBtn* DicBtn::create(const char* picture, bool, int lit) {
    auto* button = new DicBtn();
    if (!button->initWithTarget(picture, nullptr, false)) {
        delete button;
        return nullptr;
    }
    button->m_lit = lit;
    button->setGrey(lit == 0);
    button->setXYTouch(25, 25);
    button->autorelease();
    return button;
}

void DicBtn::setBtnColor(const engine::Color3B& colour) {
    setColor(colour);
    // Remembered because the pressed tint overwrites the colour, and endTouchEvent needs it to
    // restore the button.
    m_colour = colour;
}

void DicBtn::beganTouchEvent() {
    BaseButton::beganTouchEvent();
    setColor(engine::Color3B(166, 166, 166));
}

void DicBtn::endTouchEvent() {
    BaseButton::endTouchEvent();
    setColor(m_colour);
}
