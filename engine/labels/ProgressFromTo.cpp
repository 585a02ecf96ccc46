/*
 * Drives a ProgressTimer's percentage between two values fixed at creation, so a run does not
 * depend on what the timer showed before.
 */
#include "engine/labels/ProgressFromTo.h"

#include "engine/actions/ActionUtil.h"
#include "engine/labels/ProgressTimer.h"

namespace engine {

using action_util::autoreleased;
using action_util::lerp;

ProgressFromTo* ProgressFromTo::create(float duration, float fromPercentage, float toPercentage) {
    auto* a = new ProgressFromTo();
    a->initWithDuration(duration);
    a->m_from = fromPercentage;
    a->m_to = toPercentage;
    return autoreleased(a);
}

ProgressFromTo* ProgressFromTo::clone() const { return create(m_duration, m_from, m_to); }

ProgressFromTo* ProgressFromTo::reverse() const { return create(m_duration, m_to, m_from); }

void ProgressFromTo::update(float t) {
    // From 10 to 100, t = 0.5 sets 55; setPercentage() clamps a result outside 0..100.
    if (auto* timer = dynamic_cast<ProgressTimer*>(m_target)) timer->setPercentage(lerp(m_from, m_to, t));
}

} // namespace engine
