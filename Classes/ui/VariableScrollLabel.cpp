/*
 * Keeps one label in a scroll view and switches between two placements of it. setString hangs the
 * label so that the end of a tall text fills the view, and updatePosition puts it back at its
 * resting place, at once or by a timed move. Each placement first stops the label's actions, so a
 * move still running cannot carry the label away from its new place.
 */
#include "ui/VariableScrollLabel.h"

#include "engine/actions/IntervalActions.h"

VariableScrollLabel* VariableScrollLabel::create(const std::string& font, float size, engine::TextHAlignment alignment,
                                                 const engine::Size& viewSize) {
    auto* label = new VariableScrollLabel();
    if (label->initWithFont(font, size, alignment, viewSize)) {
        label->autorelease();
        return label;
    }
    delete label;
    return nullptr;
}

bool VariableScrollLabel::initWithFont(const std::string& font, float size, engine::TextHAlignment alignment,
                                       const engine::Size& viewSize) {
    // A label that already exists makes a second call fail before m_viewSize changes.
    if (m_label) return false;
    m_viewSize = viewSize;
    if (!initLabelAndView(" ", font, size, alignment, viewSize)) return false;
    updatePosition();
    return true;
}

std::string VariableScrollLabel::getString() const { return m_label ? m_label->getString() : std::string(); }

void VariableScrollLabel::setString(const std::string& text) {
    if (!m_label) return;
    m_label->stopAllActions();
    m_label->setString(text);
    const float v = m_viewSize.height;
    const engine::Size t = m_label->getContentSize();
    if (t.height > v) {
        m_scrollView->setContentSize(t);
        // With a view 100 high and a text 260 high, the offset is -160 and the view shows content
        // heights 160 to 260. The label's top goes to 420, so its last 100 points land in that
        // window.
        m_scrollView->setContentOffset(engine::Point(0, v - t.height), false);
        // The last v points of the text fill the view.
        m_label->setPosition(engine::Point(0, 2 * t.height - v));
    } else {
        m_scrollView->setContentSize(m_viewSize);
        m_label->setPosition(engine::Point(0, m_viewSize.height));
    }
}

engine::Point VariableScrollLabel::restingPlace() { return fitContentToLabel(m_viewSize); }

void VariableScrollLabel::updatePosition() {
    if (!m_label) return;
    m_label->stopAllActions();
    m_label->setPosition(restingPlace());
}

void VariableScrollLabel::updatePosition(float seconds) {
    if (!m_label) return;
    m_label->stopAllActions();
    engine::Point place = restingPlace();
    // Zero or negative seconds create no move, and the label is then placed at once.
    engine::MoveTo* move = seconds > 0 ? engine::MoveTo::create(seconds, place) : nullptr;
    if (move) m_label->runAction(move);
    else m_label->setPosition(place);
}

void VariableScrollLabel::setTextColor(const engine::Color3B& color) {
    if (m_label) m_label->setColor(color);
}

void VariableScrollLabel::setTouchPriority(int priority) { registerScrollTouches(priority); }
