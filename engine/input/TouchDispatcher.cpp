/*
 * Routes touches to registered delegates, first to targeted handlers one touch at a time in
 * priority order, then the touches left over to the standard handlers as a group. A targeted
 * handler that answers true to a press claims the touch, and claims decide who hears its later
 * phases. While a dispatch runs, changes to the registrations are queued and applied when the
 * outermost dispatch ends, so the lists stay stable under the callbacks. Barred touches are ones
 * kept from the standard handlers for the rest of their life.
 */
#include "engine/input/TouchDispatcher.h"

#include <algorithm>

#include "engine/base/Ref.h"
#include "engine/base/RetainScope.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchDelegate.h"

namespace engine {

// One registration. It is shared by pointer, so a dispatch's snapshot sees a removed flag set
// during the dispatch and keeps the handler alive until it is done.
struct TouchDispatcher::Handler {
    TouchDelegate* delegate = nullptr;
    // The delegate seen as a Ref, or null when it is not one; in that case its owner must remove
    // it before destroying it.
    Ref* ref = nullptr;  // retained
    bool targeted = true;
    int priority = 0;
    bool swallows = false;
    uint64_t seq = 0;
    // Set during a dispatch to silence the handler at once; the list entry itself goes when the
    // queue is applied.
    bool removed = false;
    std::vector<Touch*> claimed;  // retained

    // Gives back one reference for each claim still held and the one on the delegate, so
    // destroying a handler may run foreign destructors.
    ~Handler() {
        for (Touch* t : claimed) t->release();
        if (ref) ref->release();
    }
    bool claims(const Touch* t) const { return std::find(claimed.begin(), claimed.end(), t) != claimed.end(); }
    void unclaim(Touch* t) {
        auto it = std::find(claimed.begin(), claimed.end(), t);
        if (it == claimed.end()) return;
        // Erased before the release, so the list never holds a touch that may already be gone.
        claimed.erase(it);
        t->release();
    }
};

// A change requested during a dispatch. Copying it does not retain again: the one reference taken
// when it is queued is released by applyPending or by the dispatcher's destructor.
struct TouchDispatcher::Pending {
    enum class Op { Add, Remove, RemoveAll, SetPriority } op;
    TouchDelegate* delegate = nullptr;
    Ref* ref = nullptr;  // retained while queued
    bool targeted = true;
    int priority = 0;
    bool swallows = false;
};

// Defined here and not in the header because the members need the complete Handler and Pending
// types.
TouchDispatcher::TouchDispatcher() = default;

TouchDispatcher::~TouchDispatcher() {
    // Changes still queued are not applied, only their references are returned. The handlers clean
    // up after themselves.
    for (auto& p : m_pending) {
        if (p.ref) p.ref->release();
    }
    for (Touch* t : m_barred) t->release();
}

bool TouchDispatcher::isBarred(const Touch* touch) const {
    return std::find(m_barred.begin(), m_barred.end(), touch) != m_barred.end();
}

void TouchDispatcher::bar(Touch* touch) {
    // Keeps one entry and one reference per touch, matching the single release in unbar. The
    // reference also stops a new touch from getting the same address while this one is barred.
    if (isBarred(touch)) return;
    touch->retain();
    m_barred.push_back(touch);
}

void TouchDispatcher::unbar(Touch* touch) {
    auto it = std::find(m_barred.begin(), m_barred.end(), touch);
    if (it == m_barred.end()) return;
    m_barred.erase(it);
    touch->release();
}

// Skips handlers marked as removed, so to callers a delegate removed during a dispatch is already
// unregistered.
std::shared_ptr<TouchDispatcher::Handler> TouchDispatcher::find(const TouchDelegate* delegate) const {
    for (const auto* list : {&m_targeted, &m_standard}) {
        for (const auto& h : *list) {
            if (h->delegate == delegate && !h->removed) return h;
        }
    }
    return nullptr;
}

void TouchDispatcher::insertSorted(HandlerList& list, std::shared_ptr<Handler> h) {
    // Newest first among equal priorities: before the first handler whose
    // priority is not lower. Plain comparisons, so INT_MIN and INT_MAX are safe.
    auto pos = std::find_if(list.begin(), list.end(),
                            [&h](const std::shared_ptr<Handler>& o) { return o->priority >= h->priority; });
    // The list runs from the lowest number to the highest, and lower numbers are called first.
    // Adding priority 0 to -5, 0, 0, 10 puts it at index 1, ahead of both older zeros.
    list.insert(pos, std::move(h));
}

void TouchDispatcher::doAdd(TouchDelegate* delegate, bool targeted, int priority, bool swallows) {
    // A delegate has one registration across both lists. A second add is ignored, even with
    // another priority or kind.
    if (find(delegate)) return;
    auto h = std::make_shared<Handler>();
    h->delegate = delegate;
    h->ref = dynamic_cast<Ref*>(delegate);
    if (h->ref) h->ref->retain();
    h->targeted = targeted;
    h->priority = priority;
    h->swallows = targeted && swallows;
    h->seq = m_nextSeq++;
    insertSorted(targeted ? m_targeted : m_standard, std::move(h));
}

void TouchDispatcher::doRemove(TouchDelegate* delegate) {
    // Released after the lists are consistent: a release may re-enter.
    HandlerList gone;
    for (auto* list : {&m_targeted, &m_standard}) {
        for (auto it = list->begin(); it != list->end();) {
            if ((*it)->delegate == delegate) {
                // Takes a second reference before the erase, so the handler is destroyed only when
                // gone goes out of scope.
                gone.push_back(*it);
                it = list->erase(it);
            } else {
                ++it;
            }
        }
    }
}

void TouchDispatcher::doRemoveAll() {
    // Clear through swaps: releasing a delegate may re-enter the dispatcher.
    HandlerList t, s;
    t.swap(m_targeted);
    s.swap(m_standard);
}

void TouchDispatcher::doSetPriority(int priority, TouchDelegate* delegate) {
    for (auto* list : {&m_targeted, &m_standard}) {
        auto it = std::find_if(list->begin(), list->end(),
                               [delegate](const std::shared_ptr<Handler>& h) { return h->delegate == delegate; });
        if (it == list->end()) continue;
        // Keeps the handler alive through the erase. The same object goes back in, so the touches
        // it has claimed stay claimed.
        std::shared_ptr<Handler> h = *it;
        // An equal priority changes nothing; a different one places the delegate ahead of the
        // others that share it.
        if (h->priority == priority) return;
        list->erase(it);
        h->priority = priority;
        h->seq = m_nextSeq++;
        insertSorted(*list, std::move(h));
        return;
    }
}

void TouchDispatcher::addTargetedDelegate(TouchDelegate* delegate, int priority, bool swallowsTouches) {
    if (!delegate) return;
    if (m_depth > 0) {
        Pending p{Pending::Op::Add, delegate, dynamic_cast<Ref*>(delegate), true, priority, swallowsTouches};
        // Keeps a Ref delegate alive until the queue is applied, when doAdd takes a reference of
        // its own.
        if (p.ref) p.ref->retain();
        m_pending.push_back(p);
        return;
    }
    doAdd(delegate, true, priority, swallowsTouches);
}

void TouchDispatcher::addStandardDelegate(TouchDelegate* delegate, int priority) {
    if (!delegate) return;
    if (m_depth > 0) {
        Pending p{Pending::Op::Add, delegate, dynamic_cast<Ref*>(delegate), false, priority, false};
        if (p.ref) p.ref->retain();
        m_pending.push_back(p);
        return;
    }
    doAdd(delegate, false, priority, false);
}

void TouchDispatcher::removeDelegate(TouchDelegate* delegate) {
    if (!delegate) return;
    if (m_depth > 0) {
        // The flag stops further calls in the running dispatch. The queued removal keeps the order
        // of requests: remove then add leaves the delegate registered, add then remove leaves it
        // out.
        if (auto h = find(delegate)) h->removed = true;
        // Needs no reference, since doRemove only compares the pointer and does not follow it.
        m_pending.push_back(Pending{Pending::Op::Remove, delegate, nullptr, true, 0, false});
        return;
    }
    doRemove(delegate);
}

void TouchDispatcher::removeAllDelegates() {
    if (m_depth > 0) {
        for (auto* list : {&m_targeted, &m_standard}) {
            // Marks only what is registered now; a delegate added later in the same dispatch is
            // queued behind the RemoveAll and survives it.
            for (auto& h : *list) h->removed = true;
        }
        m_pending.push_back(Pending{Pending::Op::RemoveAll, nullptr, nullptr, true, 0, false});
        return;
    }
    doRemoveAll();
}

void TouchDispatcher::setPriority(int priority, TouchDelegate* delegate) {
    if (!delegate) return;
    if (m_depth > 0) {
        m_pending.push_back(Pending{Pending::Op::SetPriority, delegate, nullptr, true, priority, false});
        return;
    }
    doSetPriority(priority, delegate);
}

void TouchDispatcher::applyPending() {
    while (!m_pending.empty()) {
        std::vector<Pending> ops;
        // Swapped out first, because applying a change may release a delegate whose destructor
        // queues more. Those go into the emptied queue and the outer loop picks them up.
        ops.swap(m_pending);
        for (auto& p : ops) {
            switch (p.op) {
            case Pending::Op::Add: doAdd(p.delegate, p.targeted, p.priority, p.swallows); break;
            case Pending::Op::Remove: doRemove(p.delegate); break;
            case Pending::Op::RemoveAll: doRemoveAll(); break;
            case Pending::Op::SetPriority: doSetPriority(p.priority, p.delegate); break;
            }
            // Released after the change, so a queued delegate does not die before doAdd has
            // retained it.
            if (p.ref) p.ref->release();
        }
    }
}

// Reports the lists as they stand: a delegate added during a dispatch is not found until the queue
// is applied.
std::optional<TouchDispatcher::Registration> TouchDispatcher::registrationOf(const TouchDelegate* delegate) const {
    auto h = find(delegate);
    if (!h) return std::nullopt;
    return Registration{h->targeted, h->priority, h->swallows};
}

std::size_t TouchDispatcher::delegateCount() const {
    std::size_t n = 0;
    for (const auto* list : {&m_targeted, &m_standard}) {
        for (const auto& h : *list) n += h->removed ? 0 : 1;
    }
    return n;
}

// Each touch goes down the targeted handlers until a swallowing one takes it. With A at 0
// claiming, B at 5 claiming and swallowing, and C at 10, a press reaches A and B; C and the
// standard handlers do not get it.
void TouchDispatcher::dispatch(Phase phase, const std::vector<Touch*>& touches) {
    if (touches.empty()) return;
    // Counts nested dispatches, since a callback may start another. Above 0, changes to the
    // registrations are queued.
    ++m_depth;
    // Held for the dispatch: a handler may end the touch's owner.
    std::vector<Touch*> held = touches;
    for (Touch* t : held) t->retain();
    // What the standard handlers will get; touches are taken out as they are swallowed or found
    // barred.
    std::vector<Touch*> rest = touches;

    HandlerList targeted = m_targeted;
    for (Touch* touch : touches) {
        // Only the standard handlers lose a barred touch: targeted handlers that claimed it
        // earlier still get its later phases below.
        if (phase != Phase::Began && isBarred(touch)) {
            rest.erase(std::remove(rest.begin(), rest.end(), touch), rest.end());
        }
        for (const auto& h : targeted) {
            if (h->removed) {
                // A swallowing handler removed while this press is being
                // dispatched (a screen closed by the press) still covers what
                // lies below it, for the rest of the touch.
                if (phase == Phase::Began && h->swallows) {
                    bar(touch);
                    rest.erase(std::remove(rest.begin(), rest.end(), touch), rest.end());
                    break;
                }
                continue;
            }
            bool handled = false;
            RetainScope keep(h->ref);
            if (phase == Phase::Began) {
                handled = h->delegate->onTouchBegan(touch);
                // A handler removed in its own onTouchBegan gets no claim, as it will hear nothing
                // more. The claims check prevents a second entry and reference for the same touch.
                if (handled && !h->removed && !h->claims(touch)) {
                    touch->retain();
                    h->claimed.push_back(touch);
                }
            } else if (h->claims(touch)) {
                handled = true;
                switch (phase) {
                case Phase::Moved: h->delegate->onTouchMoved(touch); break;
                case Phase::Ended: h->delegate->onTouchEnded(touch); break;
                case Phase::Cancelled: h->delegate->onTouchCancelled(touch); break;
                case Phase::Began: break;
                }
            }
            // Applies to later phases as well, so a touch claimed by a swallowing handler stays
            // hidden from those after it while it moves and ends.
            if (handled && h->swallows) {
                rest.erase(std::remove(rest.begin(), rest.end(), touch), rest.end());
                break;
            }
        }
    }

    if (!rest.empty()) {
        HandlerList standard = m_standard;
        // Standard handlers do not claim or swallow: each one gets the same remaining touches in a
        // single call.
        for (const auto& h : standard) {
            if (h->removed) continue;
            RetainScope keep(h->ref);
            switch (phase) {
            case Phase::Began: h->delegate->onTouchesBegan(rest); break;
            case Phase::Moved: h->delegate->onTouchesMoved(rest); break;
            case Phase::Ended: h->delegate->onTouchesEnded(rest); break;
            case Phase::Cancelled: h->delegate->onTouchesCancelled(rest); break;
            }
        }
    }

    if (phase == Phase::Ended || phase == Phase::Cancelled) {
        // A finished touch is nobody's any more, whoever did not hear of it.
        for (const auto& h : m_targeted) {
            // Includes handlers that were skipped as removed, so no claim outlives its touch.
            for (Touch* t : touches) h->unclaim(t);
        }
        for (Touch* t : touches) unbar(t);
    }
    // Comes after the claims and bars are dropped, because those steps still use the touch
    // pointers.
    for (Touch* t : held) t->release();
    // Only the outermost dispatch applies the queue; an inner one leaves it, as the outer loops
    // are still running.
    if (--m_depth == 0) applyPending();
}

// Claims and bars are found by pointer, so a finger must keep the same Touch object from its press
// to its end or cancel.
void TouchDispatcher::touchesBegan(const std::vector<Touch*>& touches) { dispatch(Phase::Began, touches); }
void TouchDispatcher::touchesMoved(const std::vector<Touch*>& touches) { dispatch(Phase::Moved, touches); }
void TouchDispatcher::touchesEnded(const std::vector<Touch*>& touches) { dispatch(Phase::Ended, touches); }
void TouchDispatcher::touchesCancelled(const std::vector<Touch*>& touches) { dispatch(Phase::Cancelled, touches); }

} // namespace engine
