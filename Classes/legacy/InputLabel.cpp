/*
 * Wraps a text field in a layer that opens the keyboard on a tap and shifts its parent so the
 * field can stay in view. onTouchEnded raises the parent and keyboardWillHide lowers it, with
 * m_lifted keeping the two moves in pairs. The layer listens for keyboard events only between
 * onEnter and onExit.
 */
#include "legacy/InputLabel.h"

#include "engine/director/Director.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/views/IMEDispatcher.h"
#include "ui/ScreenParts.h"

// The unnamed bool and int are ignored, so their values have no effect.
InputLabel* InputLabel::create(const engine::Point& position, const engine::Size& size, bool, int, float lift) {
    auto* label = new InputLabel(position, size, lift);
    if (!label->initField()) {
        delete label;
        return nullptr;
    }
    label->autorelease();
    return label;
}

InputLabel::InputLabel(const engine::Point& position, const engine::Size& size, float lift)
    : m_position(position), m_size(size), m_lift(lift) {}

bool InputLabel::initField() {
    if (!engine::Layer::init()) return false;
    setTouchEnabled(true);
    m_field = engine::TextFieldTTF::create("  ", m_size, engine::TextHAlignment::Center, ScreenParts::kFont, 13);
    if (!m_field) return false;
    m_field->setPosition(m_position);
    m_field->setText("");
    m_field->setDelegate(this);
    addChild(m_field);
    // touchesField depends on the layer having the field's size.
    setContentSize(m_field->getContentSize());
    return true;
}

void InputLabel::onEnter() {
    engine::Layer::onEnter();
    engine::IMEDispatcher::getInstance()->addDelegate(this);
}

void InputLabel::onExit() {
    engine::IMEDispatcher::getInstance()->removeDelegate(this);
    engine::Layer::onExit();
}

void InputLabel::registerWithTouchDispatcher() {
    // The last argument swallows a touch that onTouchBegan accepts, keeping it from targets of
    // lower priority.
    engine::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority, true);
}

// The box lies left of and below the position, which suits points measured from the centre of a
// layer of equal size. For position (200, 100) and size 120 by 20 it spans x 80 to 200; adding
// back half the width gives 140 to 260, centred on the field.
engine::Rect InputLabel::getRect(const engine::Node* node) {
    if (!node) return engine::Rect();
    const engine::Size s = node->getContentSize();
    const engine::Point p = node->getPosition();
    return engine::Rect(p.x - s.width, p.y - s.height, s.width, s.height);
}

bool InputLabel::touchesField(engine::Touch* touch) const {
    return touch && m_field && getRect(m_field).containsPoint(convertTouchToNodeSpaceAR(touch));
}

bool InputLabel::onTouchBegan(engine::Touch* touch) { return touchesField(touch); }

void InputLabel::onTouchEnded(engine::Touch* touch) {
    if (!m_field) return;
    if (!touchesField(touch)) {
        m_field->detachWithIME();
        return;
    }
    m_field->attachWithIME();
    // Up once per keyboard: a second tap must not lift it again.
    if (!m_lifted) {
        m_lifted = true;
        moveParent(m_lift);
    }
}

void InputLabel::keyboardWillHide(engine::IMEKeyboardNotificationInfo&) {
    // The flag limits the return to one per lift, and ignores a keyboard this field did not raise.
    if (m_lifted) {
        m_lifted = false;
        moveParent(-m_lift);
    }
    if (m_field) m_field->detachWithIME();
}

void InputLabel::moveParent(float dy) {
    if (engine::Node* parent = getParent()) parent->setPosition(parent->getPositionX(), parent->getPositionY() + dy);
}
