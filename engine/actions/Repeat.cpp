/*
 * Runs a retained inner action several times within one interval. Progress over the whole duration
 * is turned into a count of finished runs and a progress inside the current one, and
 * m_innerRunning pairs each start of the inner action with one stop.
 */
#include "engine/actions/Repeat.h"

#include "engine/actions/ActionUtil.h"

namespace engine {

using action_util::autoreleased;

Repeat* Repeat::create(FiniteTimeAction* action, unsigned int times) {
    if (!action) return nullptr;
    auto* r = new Repeat();
    r->initWithDuration(action->getDuration() * static_cast<float>(times));
    action->retain();
    r->m_inner = action;
    r->m_times = times;
    return autoreleased(r);
}

Repeat::~Repeat() { safeRelease(m_inner); }

Repeat* Repeat::clone() const { return create(m_inner->clone(), m_times); }

Repeat* Repeat::reverse() const {
    FiniteTimeAction* r = m_inner->reverse();
    return r ? create(r, m_times) : nullptr;
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    m_completed = 0;
    m_innerRunning = m_times > 0;
    if (m_innerRunning) m_inner->startWithTarget(target);
}

void Repeat::stop() {
    if (m_innerRunning) {
        m_innerRunning = false;
        m_inner->stop();
    }
    ActionInterval::stop();
}

void Repeat::update(float t) {
    if (!m_target) return;
    // With 3 times and t 0.5 runs is 1.5: the loop finishes the first run and the second is set to
    // 0.5.
    const double runs = static_cast<double>(t) * m_times;
    // Every run that this step completes ends before the next one starts.
    while (m_completed < m_times && runs + kActionTimeEpsilon >= m_completed + 1.0) {
        if (!m_innerRunning) {
            m_innerRunning = true;
            m_inner->startWithTarget(m_target);
        }
        // A run that ends gets its final value even when the step jumps past its end.
        m_inner->update(1.0f);
        if (!m_target) return;  // stopped from inside the run
        m_innerRunning = false;
        m_inner->stop();
        ++m_completed;
    }
    // No further run may be started after the last.
    if (m_completed >= m_times) return;
    if (!m_innerRunning) {
        m_innerRunning = true;
        m_inner->startWithTarget(m_target);
    }
    m_inner->update(static_cast<float>(runs - m_completed));
}

} // namespace engine
