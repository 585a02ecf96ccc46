/*
 * Drives a ProgressTimer's percentage to a fixed end value, starting from the one it has when the
 * action starts.
 */
#include "engine/labels/ProgressTo.h"

#include "engine/actions/ActionUtil.h"
#include "engine/labels/ProgressTimer.h"

namespace engine {

using action_util::autoreleased;
using action_util::lerp;

ProgressTo* ProgressTo::create(float duration, float percentage) {
    auto* a = new ProgressTo();
    a->initWithDuration(duration);
    a->m_to = percentage;
    return autoreleased(a);
}

ProgressTo* ProgressTo::clone() const { return create(m_duration, m_to); }

void ProgressTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Read here and not in create(), so a clone or a later run starts from the timer's percentage
    // at that moment.
    if (auto* timer = dynamic_cast<ProgressTimer*>(target)) m_from = timer->getPercentage();
}

void ProgressTo::update(float t) {
    if (auto* timer = dynamic_cast<ProgressTimer*>(m_target)) timer->setPercentage(lerp(m_from, m_to, t));
}

} // namespace engine
