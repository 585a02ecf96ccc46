/*
 * Ties the row picture's opacity to the pressed state, so both change together in the two touch
 * callbacks.
 */
#include "ui/HighlightRowButton.h"

#include "engine/sprites/Sprite.h"

bool HighlightRowButton::initRow(const char* picture, const char* line) {
    if (picture ? !initWithTarget(picture, false) : !BaseButton::init()) return false;
    setOpacity(0);
    setXYTouch(kTolerance, kTolerance);
    if (line) {
        if (engine::Sprite* l = engine::Sprite::createWithSpriteFrameName(line)) {
            // Placed from the content size as it stands now; a later resize does not move the
            // line.
            l->setPosition(getContentSize().width / 2, 0);
            addChild(l);
        }
    }
    return true;
}

void HighlightRowButton::beganTouchEvent() {
    m_pressed = true;
    setOpacity(255);
}

void HighlightRowButton::endTouchEvent() {
    m_pressed = false;
    setOpacity(0);
}
