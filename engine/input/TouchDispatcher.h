#pragma once
// Routes touches to delegates.
//
// Targeted delegates are asked in order of priority, lower numbers first;
// among equal priorities the one registered last is asked first. A delegate
// claims a touch by answering true at began; moved, ended and cancelled go
// only to the claimers, in the same order. When a swallowing delegate claims
// a touch (or handles a touch it claimed), no delegate after it sees that
// touch, standard ones included. Standard delegates (same ordering) then get
// the touches of the event that were not swallowed.
//
// During a dispatch, registrations, removals and priority changes are queued
// and take effect when the dispatch is over, in the order they were made; a
// delegate removed during a dispatch gets no further calls in it. A
// swallowing delegate removed while a press is dispatched (the screen that a
// button closes on the press) still stops that touch where it stood: nothing
// after it sees the touch until it ends, standard delegates included. A
// delegate that is a Ref is retained while registered. Registering a delegate that is
// already registered (either way) is ignored.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace engine {

class Ref;
class Touch;
class TouchDelegate;

class TouchDispatcher {
public:
    TouchDispatcher();
    ~TouchDispatcher();
    TouchDispatcher(const TouchDispatcher&) = delete;
    TouchDispatcher& operator=(const TouchDispatcher&) = delete;

    void addTargetedDelegate(TouchDelegate* delegate, int priority, bool swallowsTouches);
    void addStandardDelegate(TouchDelegate* delegate, int priority);
    void removeDelegate(TouchDelegate* delegate);
    void removeAllDelegates();
    // Moves a registered delegate to the priority, as if registered now.
    void setPriority(int priority, TouchDelegate* delegate);

    struct Registration {
        bool targeted = true;
        int priority = 0;
        bool swallowsTouches = false;
    };
    // The delegate's registration in effect now (not counting queued changes).
    std::optional<Registration> registrationOf(const TouchDelegate* delegate) const;
    bool isRegistered(const TouchDelegate* delegate) const { return registrationOf(delegate).has_value(); }
    std::size_t delegateCount() const;
    bool isDispatching() const { return m_depth > 0; }

    // The host's events (through the GL view), locations in design points.
    void touchesBegan(const std::vector<Touch*>& touches);
    void touchesMoved(const std::vector<Touch*>& touches);
    void touchesEnded(const std::vector<Touch*>& touches);
    void touchesCancelled(const std::vector<Touch*>& touches);

private:
    enum class Phase { Began, Moved, Ended, Cancelled };
    struct Handler;
    struct Pending;
    using HandlerList = std::vector<std::shared_ptr<Handler>>;

    void dispatch(Phase phase, const std::vector<Touch*>& touches);
    void applyPending();
    void doAdd(TouchDelegate* delegate, bool targeted, int priority, bool swallows);
    void doRemove(TouchDelegate* delegate);
    void doRemoveAll();
    void doSetPriority(int priority, TouchDelegate* delegate);
    std::shared_ptr<Handler> find(const TouchDelegate* delegate) const;
    void insertSorted(HandlerList& list, std::shared_ptr<Handler> h);
    bool isBarred(const Touch* touch) const;
    void bar(Touch* touch);
    void unbar(Touch* touch);

    HandlerList m_targeted;
    HandlerList m_standard;
    std::vector<Pending> m_pending;
    std::vector<Touch*> m_barred;  // retained: touches stopped by a removed swallower
    int m_depth = 0;
    uint64_t m_nextSeq = 1;
};

} // namespace engine
