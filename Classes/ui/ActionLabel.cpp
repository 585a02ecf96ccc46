/*
 * Counts a number up in a label, one step per frame. The step is fixed once from range and
 * duration; startAction rewinds and schedules stepCount, which adds the step until it passes the
 * end and then unschedules itself.
 */
#include "ui/ActionLabel.h"

#include <cmath>
#include <string>

ActionLabel* ActionLabel::create(int start, int end, int fontSize, float duration) {
    auto* label = new ActionLabel();
    if (label->initWithValues(start, end, fontSize, duration)) {
        label->autorelease();
        return label;
    }
    delete label;
    return nullptr;
}

bool ActionLabel::initWithValues(int start, int end, int fontSize, float duration) {
    if (!initWithString("", "Thonburi", static_cast<float>(fontSize))) return false;
    m_start = m_current = start;
    m_end = end;
    m_ticks = duration * 10;
    // Whole tenths of a second; under one there is nothing to divide by.
    double ticks = std::isfinite(m_ticks) && m_ticks >= 1 ? std::floor(static_cast<double>(m_ticks)) : 0;
    if (ticks >= 1 && start != end) {
        // Widened before subtracting, since two ints can lie further apart than an int can hold.
        // From 0 to 100 over 2 s there are 20 ticks and the step is 5.
        m_step = (static_cast<int64_t>(end) - start) / static_cast<int64_t>(std::fmin(ticks, 1e12));
        if (m_step == 0) m_step = end;
    }
    // A step of 0 or less never passes the end: such a count ends at once.
    if (m_step < 0) m_step = 0;
    return true;
}

void ActionLabel::show(int64_t value) { setString(std::to_string(value)); }

void ActionLabel::startAction() {
    m_current = m_start;
    show(m_current);
    m_counting = true;
    schedule(schedule_selector(ActionLabel::stepCount));
}

void ActionLabel::stepCount(float) {
    m_current += m_step;
    // Landing exactly on the end does not finish yet; the next frame passes it and stops the
    // count.
    if (m_step <= 0 || m_current > m_end) {
        m_current = m_end;
        show(m_end);
        m_counting = false;
        unschedule(schedule_selector(ActionLabel::stepCount));
        return;
    }
    show(m_current);
}
