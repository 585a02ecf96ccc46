/*
 * Moves interval actions along by summing frame times and passing update() the fraction reached,
 * while instant actions pass it 1 at once; the base class only tracks the target.
 */
#include "engine/actions/Action.h"

#include <algorithm>

namespace engine {

Action::~Action() = default;

bool Action::isDone() const { return true; }

void Action::startWithTarget(Node* target) {
    m_originalTarget = target;
    m_target = target;
}

void Action::stop() { m_target = nullptr; }

void Action::step(float) {}

void Action::update(float) {}

bool ActionInterval::initWithDuration(float d) {
    m_duration = d > 0 ? d : 0;
    m_elapsed = 0;
    m_elapsedTime = 0;
    m_firstTick = true;
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    m_elapsed = 0;
    m_elapsedTime = 0;
    m_firstTick = true;
}

bool ActionInterval::isDone() const { return m_elapsedTime + kActionTimeEpsilon >= m_duration; }

float ActionInterval::progress() const {
    // A zero duration already counts as done, so the division below never meets it.
    if (isDone()) return 1.0f;
    return static_cast<float>(std::clamp(m_elapsedTime / m_duration, 0.0, 1.0));
}

void ActionInterval::step(float dt) {
    m_firstTick = false;
    // A NaN dt fails this test too, so the clock never runs backwards.
    if (dt > 0) m_elapsedTime += dt;
    m_elapsed = static_cast<float>(m_elapsedTime);
    update(progress());
}

void ActionInstant::step(float) { update(1.0f); }

} // namespace engine
