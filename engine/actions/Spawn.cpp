/*
 * Runs its children side by side on one clock. Starting the spawn starts them all; each update
 * converts the overall fraction into seconds and then into a fraction of each child's own
 * duration. The running flag per child marks who still needs updates and a stop, and is shared by
 * update and stop().
 */
#include "engine/actions/Spawn.h"

#include <algorithm>

#include "engine/actions/ActionUtil.h"
#include "engine/actions/IntervalActions.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/base/Values.h"

namespace engine {

using action_util::autoreleased;

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    auto* s = new Spawn();
    return autoreleased(s, s->initWithActions(actions));
}

Spawn* Spawn::create(const Array* actions) { return create(action_util::finiteActionsOf(actions, "Spawn")); }

Spawn* Spawn::createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second) {
    return create(std::vector<FiniteTimeAction*>{first, second});
}

bool Spawn::initWithActions(const std::vector<FiniteTimeAction*>& actions) {
    float longest = 0;
    for (FiniteTimeAction* a : actions) {
        if (!a) {
            log("Spawn: skipping a null action");
            continue;
        }
        a->retain();
        m_children.push_back(Child{a, false});
        // The longest child sets the length: durations 3 and 1 give a spawn of 3 s.
        longest = std::max(longest, a->getDuration());
    }
    if (m_children.empty()) {
        log("Spawn: no actions");
        return false;
    }
    return initWithDuration(longest);
}

Spawn::~Spawn() {
    for (Child& c : m_children) c.action->release();
}

Spawn* Spawn::clone() const {
    std::vector<FiniteTimeAction*> copies;
    for (const Child& c : m_children) copies.push_back(c.action->clone());
    return create(copies);
}

Spawn* Spawn::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    for (const Child& c : m_children) {
        FiniteTimeAction* r = c.action->reverse();
        if (!r) return nullptr;
        // With children of 3 s and 1 s, the short one ended 2 s before the spawn did, so its
        // reverse first waits 2 s. Without the delay it would play back too early.
        float wait = m_duration - c.action->getDuration();
        if (wait > 0) r = Sequence::createWithTwoActions(DelayTime::create(wait), r);
        reversed.push_back(r);
    }
    return create(reversed);
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    for (Child& c : m_children) {
        c.running = true;
        c.action->startWithTarget(target);
    }
}

void Spawn::stop() {
    for (Child& c : m_children) {
        if (c.running) {
            // Clearing the flag first keeps a nested stop() from stopping this child again.
            c.running = false;
            c.action->stop();
        }
    }
    ActionInterval::stop();
}

// For children of 3 s and 1 s, t = 0.5 gives now = 1.5: the long child gets 0.5, and the short one
// gets its final update(1) and is stopped. Later updates pass over it.
void Spawn::update(float t) {
    if (!m_target) return;
    const float now = t * m_duration;
    for (Child& c : m_children) {
        if (!c.running) continue;
        const float d = c.action->getDuration();
        const bool reachedEnd = now + kActionTimeEpsilon >= d;
        // The longest children are left to stop(), so that easing may
        // overshoot them.
        if (d <= 0 || (reachedEnd && d < m_duration)) {
            c.action->update(1.0f);
            // The child's update may have stopped the whole spawn, in which case stop() has
            // already ended the children and cleared their flags.
            if (!m_target) return;
            c.running = false;
            c.action->stop();
            continue;
        }
        // Zero durations were handled above, so this division has a positive divisor.
        float f = now / d;
        // A time within the epsilon of the end counts as 1; larger values from easing pass
        // through.
        if (reachedEnd) f = std::max(f, 1.0f);
        c.action->update(f);
        if (!m_target) return;
    }
}

} // namespace engine
