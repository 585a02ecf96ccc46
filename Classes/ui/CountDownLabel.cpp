/*
 * A tick scheduled once a second lowers the counter and rewrites the label from it. At zero the
 * tick ends its own schedule before it calls the target, so the callback may set a new time on the
 * same label and start it again.
 */
#include "ui/CountDownLabel.h"

#include <cstdio>

#include "engine/base/RetainScope.h"

CountDownLabel* CountDownLabel::create(int seconds, engine::Ref* target, engine::SEL_CallFuncO member, int fontSize) {
    auto* label = new CountDownLabel();
    if (label->initWithSeconds(seconds, target, member, fontSize)) {
        label->autorelease();
        return label;
    }
    delete label;
    return nullptr;
}

CountDownLabel::~CountDownLabel() = default;

std::string CountDownLabel::format(int seconds) {
    if (seconds < 1) return "00:00:00";
    // For 3725 seconds: 3725 / 3600 = 1, the remaining 125 / 60 = 2, and 3725 % 60 = 5, giving
    // "01:02:05".
    int h = seconds / 3600, m = seconds % 3600 / 60, s = seconds % 60;
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", h, m, s);
    return text;
}

// A start value of 0 still goes through one tick, so the callback comes a second later and not
// from inside create.
bool CountDownLabel::initWithSeconds(int seconds, engine::Ref* target, engine::SEL_CallFuncO member, int fontSize) {
    if (!Node::init()) return false;
    m_remaining = seconds;
    m_target = target;
    m_member = member;
    m_fontSize = fontSize;
    m_label = engine::LabelTTF::create(format(seconds), "Thonburi", static_cast<float>(fontSize));
    if (!m_label) return false;
    m_label->setAnchorPoint(engine::Point(0.5f, 0.5f));
    m_label->setPosition(engine::Point(0, 0));
    addChild(m_label);
    startTicking();
    return true;
}

void CountDownLabel::startTicking() {
    // Scheduled anew, so the next second is counted from now.
    unschedule(schedule_selector(CountDownLabel::tick));
    schedule(schedule_selector(CountDownLabel::tick), 1.0f);
    m_counting = true;
}

void CountDownLabel::redraw() { m_label->setString(format(m_remaining)); }

void CountDownLabel::tick(float) {
    if (m_remaining > 0) --m_remaining;
    redraw();
    // With no target or no selector the schedule keeps running and the label stays at zero.
    if (m_remaining > 0 || !m_target || !m_member) return;
    unschedule(schedule_selector(CountDownLabel::tick));
    m_counting = false;
    engine::Ref* target = m_target;
    // The callback may remove the label or let go of the target, so both are held until the call
    // is over.
    engine::RetainScope keepTarget(target);
    engine::RetainScope keep(this);
    (target->*m_member)(this);
}

void CountDownLabel::setCountDownLabel(int seconds) {
    m_remaining = seconds;
    redraw();
    // Zero or less neither starts nor stops the schedule: a running count ends at its next tick, a
    // stopped one stays stopped.
    if (seconds > 0) startTicking();
}
