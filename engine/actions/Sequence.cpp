/*
 * Plays its children along one timeline. Initialization retains each child and gives it a start
 * and end in seconds; update then turns the overall fraction into a time and walks the children in
 * order, starting, finishing or advancing them. The state kept per child ensures that a start is
 * paired with one stop, whether update or stop() ends the child.
 */
#include "engine/actions/Sequence.h"

#include <algorithm>

#include "engine/actions/ActionUtil.h"
#include "engine/base/Log.h"
#include "engine/base/Values.h"

namespace engine {

using action_util::autoreleased;

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    auto* s = new Sequence();
    return autoreleased(s, s->initWithActions(actions));
}

Sequence* Sequence::create(const Array* actions) { return create(action_util::finiteActionsOf(actions, "Sequence")); }

Sequence* Sequence::createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second) {
    return create(std::vector<FiniteTimeAction*>{first, second});
}

bool Sequence::initWithActions(const std::vector<FiniteTimeAction*>& actions) {
    float at = 0;
    for (FiniteTimeAction* a : actions) {
        if (!a) {
            log("Sequence: skipping a null action");
            continue;
        }
        a->retain();
        // Spans are laid end to end: durations 1, 0 and 2 give 0-1, 1-1 and 1-3, and a total
        // duration of 3.
        float end = at + a->getDuration();
        m_children.push_back(Child{a, at, end, ChildState::Waiting});
        at = end;
    }
    if (m_children.empty()) {
        log("Sequence: no actions");
        return false;
    }
    return initWithDuration(at);
}

Sequence::~Sequence() {
    for (Child& c : m_children) c.action->release();
}

Sequence* Sequence::clone() const {
    std::vector<FiniteTimeAction*> copies;
    for (const Child& c : m_children) copies.push_back(c.action->clone());
    return create(copies);
}

Sequence* Sequence::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    for (auto it = m_children.rbegin(); it != m_children.rend(); ++it) {
        FiniteTimeAction* r = it->action->reverse();
        // The copies reversed so far are simply dropped here; this method holds no reference of
        // its own to them.
        if (!r) return nullptr;
        reversed.push_back(r);
    }
    return create(reversed);
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // No child is started yet. update starts each one when its time comes, so that it sees the
    // target as the previous child left it.
    for (Child& c : m_children) c.state = ChildState::Waiting;
}

void Sequence::stop() {
    for (Child& c : m_children) {
        if (c.state == ChildState::Running) {
            // The state changes before the call, so a nested stop() does not stop the same child
            // twice. Waiting children were never started and get no stop.
            c.state = ChildState::Finished;
            c.action->stop();
        }
    }
    ActionInterval::stop();
}

// One large step can pass through several children. With durations 1, 0 and 2, t = 0.5 gives now =
// 1.5: the first two get update(1) and stop, then the third starts and gets (1.5 - 1) / 2 = 0.25.
void Sequence::update(float t) {
    if (!m_target) return;
    const float now = t * m_duration;
    for (std::size_t i = 0; i < m_children.size(); ++i) {
        Child& c = m_children[i];
        // A finished child stays finished even when easing moves the time back into its span.
        if (c.state == ChildState::Finished) continue;
        if (now + kActionTimeEpsilon < c.start) break;
        if (c.state == ChildState::Waiting) {
            c.state = ChildState::Running;
            c.action->startWithTarget(m_target);
        }
        const float d = c.action->getDuration();
        const bool reachedEnd = now + kActionTimeEpsilon >= c.end;
        // The last child is not stopped here: an eased sequence may still
        // overshoot it, and stop() ends it.
        if (d <= 0 || (reachedEnd && i + 1 < m_children.size())) {
            c.action->update(1.0f);
            // A callback may have stopped this sequence (its target removed,
            // its actions stopped); stop() has then ended the children.
            if (!m_target) return;
            c.state = ChildState::Finished;
            c.action->stop();
            continue;
        }
        float f = (now - c.start) / d;
        // Within the epsilon, now can still lie just below the end; the child then gets exactly 1,
        // while an overshoot above 1 is kept.
        if (reachedEnd) f = std::max(f, 1.0f);
        c.action->update(f);
        break;
    }
}

} // namespace engine
