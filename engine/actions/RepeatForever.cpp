/*
 * Loops an interval action by restarting it whenever a step finds it done. Starting, stepping and
 * stopping are passed on to the retained inner action, while m_target tells whether this action is
 * still active.
 */
#include "engine/actions/RepeatForever.h"

#include <cmath>

#include "engine/actions/ActionUtil.h"

namespace engine {

using action_util::autoreleased;

RepeatForever* RepeatForever::create(ActionInterval* action) {
    if (!action) return nullptr;
    auto* r = new RepeatForever();
    action->retain();
    r->m_inner = action;
    return autoreleased(r);
}

RepeatForever::~RepeatForever() { safeRelease(m_inner); }

RepeatForever* RepeatForever::clone() const { return create(m_inner->clone()); }

RepeatForever* RepeatForever::reverse() const {
    ActionInterval* r = m_inner->reverse();
    return r ? create(r) : nullptr;
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    m_inner->startWithTarget(target);
}

void RepeatForever::stop() {
    if (m_target) m_inner->stop();
    Action::stop();
}

void RepeatForever::step(float dt) {
    if (!m_target) return;
    m_inner->step(dt);
    // The inner step may have run a callback that stopped this action, so m_target is checked
    // again before the inner action is restarted.
    if (!m_target || !m_inner->isDone()) return;
    const float duration = m_inner->getDuration();
    float over = m_inner->getElapsed() - duration;
    m_inner->stop();
    m_inner->startWithTarget(m_target);
    // A zero-length run waits for the next step, so it cannot spin.
    if (duration <= 0) return;
    if (over < 0) over = 0;
    // Whole runs inside the surplus are skipped: with a 2 s inner action and 5 s left over, fmod
    // leaves 1, so the new run starts 1 s in.
    if (over >= duration) over = std::fmod(over, duration);
    m_inner->step(over);
}

} // namespace engine
