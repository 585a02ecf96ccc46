/*
 * Shows text in a label and puts up a native edit box only while the player types. The owner
 * passes each press to touchBegan and its release to touchEnded, since the release is judged
 * against the point the press stored. A tap makes a box through openBox; the box then reports
 * through the delegate methods, which copy typed text back to the label. The label therefore holds
 * the text throughout, and dropping the box loses nothing already reported.
 */
#include "social/TapEditField.h"

#include <cmath>

#include "engine/actions/Actions.h"
#include "engine/input/Touch.h"
#include "engine/sprites/Scale9Sprite.h"
#include "ui/GameEditBox.h"
#include "ui/ScreenParts.h"
#include "ui/VariableScrollLabel.h"

TapEditField* TapEditField::create(engine::Node* area, const engine::Size& labelSize,
                                   const engine::Point& labelPosition, const Style& style, bool showPlaceholder) {
    auto* field = new TapEditField();
    if (field->initWithArea(area, labelSize, labelPosition, style, showPlaceholder)) {
        field->autorelease();
        return field;
    }
    delete field;
    return nullptr;
}

TapEditField::~TapEditField() {
    // Child nodes are released only after this body has run, so the box is cut off first and
    // cannot call into a half-destroyed field.
    if (m_box) m_box->setDelegate(nullptr);
}

bool TapEditField::initWithArea(engine::Node* area, const engine::Size& labelSize,
                                const engine::Point& labelPosition, const Style& style, bool placeholder) {
    if (!area || !Node::init()) return false;
    m_style = style;
    m_area = area;
    m_label = VariableScrollLabel::create("Thonburi", style.fontSize, engine::TextHAlignment::Left, labelSize);
    if (!m_label) return false;
    m_label->setPosition(labelPosition);
    addChild(m_label);
    if (placeholder) {
        showPlaceholder();
    } else {
        m_label->setString("");
        m_label->updatePosition();
    }
    return true;
}

bool TapEditField::inArea(engine::Touch* touch) const {
    // The bounding box is in the parent's space, so the touch is converted to that space; an area
    // without a parent counts as not hit.
    const engine::Node* parent = m_area->getParent();
    if (!touch || !parent) return false;
    return m_area->boundingBox().containsPoint(parent->convertTouchToNodeSpace(touch));
}

bool TapEditField::touchBegan(engine::Touch* touch) {
    if (inArea(touch)) {
        m_downPoint = touch->getLocation();
        return true;
    }
    closeBox();
    return false;
}

void TapEditField::touchEnded(engine::Touch* touch) {
    if (!inArea(touch)) {
        closeBox();
        return;
    }
    // Only vertical travel counts: after a press at y 200, a release at 209 opens the box and one
    // at 210 does not, while sideways movement within the area is ignored.
    if (std::fabs(touch->getLocation().y - m_downPoint.y) < kTapSlop) openBox();
}

void TapEditField::openBox() {
    closeBox();
    if (m_firstTap) {
        m_firstTap = false;
        // Only the placeholder goes: an emoticon picked before the first tap stays.
        if (getText() == m_style.placeholder) setText("");
    }
    m_label->setTextColor(m_style.editingColor);
    engine::Scale9Sprite* background = engine::Scale9Sprite::create(kBoxImage);
    const engine::Size size = background ? background->getOriginalSize() : engine::Size(200, 30);
    m_box = GameEditBox::create(size, background);
    if (!m_box) return;
    m_box->setPlaceHolder(ScreenParts::tr(kBoxPlaceholder));
    m_box->setMaxLength(m_style.maxLength);
    m_box->setDelegate(this);
    m_box->setTouchPriority(m_style.boxPriority);
    m_box->setPosition(m_style.boxPosition);
    addChild(m_box, 1);
    // The tap that made the box is the one that brings the keyboard up in it.
    m_box->openKeyboard();
}

void TapEditField::closeBox() {
    if (!m_box) return;
    // Detached before removal, so an end of editing caused by the removal cannot reach this field
    // and schedule releaseBox.
    m_box->setDelegate(nullptr);
    m_box->removeFromParent();
    m_box = nullptr;
}

std::string TapEditField::getText() const { return m_label ? m_label->getString() : std::string(); }

void TapEditField::setText(const std::string& text) {
    if (m_label) m_label->setString(text);
}

void TapEditField::showPlaceholder() {
    m_firstTap = true;
    m_label->setString(ScreenParts::tr(m_style.placeholder.c_str()));
    m_label->setTextColor(m_style.placeholderColor);
    m_label->updatePosition();
}

void TapEditField::editBoxEditingDidBegin(engine::EditBox* box) {
    if (box) box->setText(getText());
}

void TapEditField::editBoxTextChanged(engine::EditBox*, const std::string& text) { setText(text); }

void TapEditField::editBoxReturn(engine::EditBox*) {}

void TapEditField::editBoxEditingDidEnd(engine::EditBox*) {
    m_label->setTextColor(m_style.restingColor);
    // Put off to an action because this runs inside the box's own callback, and closeBox would
    // remove the box while it is still calling.
    runAction(engine::CallFunc::create(this, callfunc_selector(TapEditField::releaseBox)));
}

void TapEditField::releaseBox() {
    m_label->updatePosition();
    closeBox();
}
