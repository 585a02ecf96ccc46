/*
 * Builds the label and view through the base class, then puts the label at the top of the content.
 */
#include "ui/ScrollTextLabel.h"

ScrollTextLabel* ScrollTextLabel::create(const std::string& text, const std::string& font, float size,
                                         engine::TextHAlignment alignment, const engine::Size& viewSize) {
    auto* label = new ScrollTextLabel();
    if (label->initWithString(text, font, size, alignment, viewSize)) {
        label->autorelease();
        return label;
    }
    delete label;
    return nullptr;
}

bool ScrollTextLabel::initWithString(const std::string& text, const std::string& font, float size,
                                     engine::TextHAlignment alignment, const engine::Size& viewSize) {
    if (!initLabelAndView(text, font, size, alignment, viewSize)) return false;
    layout();
    return true;
}

// Runs only once both members exist. With the anchor (0, 1), a 300 high text in a 100 high view
// goes to y 300.
void ScrollTextLabel::layout() { m_label->setPosition(fitContentToLabel(m_scrollView->getViewSize())); }

// The priority is read here, so a later change needs another call.
void ScrollTextLabel::setTouchPriorityPlus() { registerScrollTouches(touchPriority); }
