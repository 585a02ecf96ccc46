/*
 * Calls member-function selectors and keyed callbacks, every frame or at intervals, on behalf of
 * reference-counted targets. A timer sits in m_updates, sorted by priority, or in m_timers, in
 * order of scheduling, while m_targets keeps a pause flag and a timer count per target. addTimer()
 * and removeTimer() keep these in step: a target's first timer retains it and its last removal
 * releases it. update() scales the time and walks a snapshot of each list, per-frame timers first;
 * fire() decides whether a timer is due and whether it has finished.
 */
#include "engine/scheduler/Scheduler.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/base/RetainScope.h"
#include "engine/nodes/Node.h"

namespace engine {

namespace {
// Sums of 1/60 s frames drift a little below whole seconds.
constexpr double kDueSlack = 1e-5;
} // namespace

struct Scheduler::Timer {
    // Not retained by the timer itself; the entry in m_targets stands for the reference. Null is
    // possible for keyed callbacks.
    Ref* target = nullptr;
    SEL_SCHEDULE selector = nullptr;
    bool hasKey = false;
    std::string key;
    Callback callback;
    bool isUpdate = false;
    int priority = 0;
    uint64_t seq = 0;

    double interval = 0;
    double delay = 0;
    // Runs after the first one: 2 means three runs in all.
    unsigned int repeat = kRepeatForever;
    unsigned int timesExecuted = 0;
    double elapsed = 0;
    // True until the first run, which then waits for `delay` in place of `interval`.
    bool useDelay = false;
    // Tells a snapshot in update() that still holds this timer to skip it.
    bool removed = false;
    // Bumped by a re-schedule, so a callback that re-arms its own timer is
    // not counted as a run of the new schedule.
    uint64_t generation = 0;
};

Scheduler* Scheduler::create() {
    auto* s = new Scheduler();
    s->autorelease();
    return s;
}

Scheduler::~Scheduler() { unscheduleAll(); }

// Negative values and NaN become 0. Per-frame callbacks are then still called, with a time step of
// 0.
void Scheduler::setTimeScale(float scale) { m_timeScale = scale > 0 ? scale : 0.0f; }

// With a key only keyed timers match, without one only selector timers, so the two kinds cannot be
// mistaken for each other. Per-frame timers are in the other list and are not found here.
Scheduler::Timer* Scheduler::findTimer(const Ref* target, SEL_SCHEDULE selector,
                                       const std::string* key) const {
    for (const auto& t : m_timers) {
        if (t->removed || t->target != target) continue;
        if (key ? (t->hasKey && t->key == *key) : (!t->hasKey && t->selector == selector)) return t.get();
    }
    return nullptr;
}

void Scheduler::setTimerParams(Timer& t, float interval, unsigned int repeat, float delay) {
    t.interval = std::max(0.0, static_cast<double>(interval));
    t.delay = std::max(0.0, static_cast<double>(delay));
    t.repeat = repeat;
    t.timesExecuted = 0;
    t.useDelay = t.delay > 0;
    // Without a delay the elapsed time is kept, so a re-schedule does not restart the wait: 0.8 s
    // into the old interval, a new interval of 1 s is due after 0.2 s.
    if (t.useDelay) t.elapsed = 0;
    ++t.generation;
}

// `paused` counts only for a target's first timer. Later ones share the state already in the
// target's entry.
void Scheduler::addTimer(std::shared_ptr<Timer> t, bool paused) {
    if (t->target) {
        auto it = m_targets.find(t->target);
        if (it == m_targets.end()) {
            t->target->retain();
            it = m_targets.emplace(t->target, TargetEntry{t->target, paused, 0}).first;
        }
        ++it->second.timers;
    }
    t->seq = m_nextSeq++;
    if (t->isUpdate) {
        // Goes behind timers of equal priority: a new 0 among -1, 0, 0, 5 lands just before the 5.
        // Lower numbers run first.
        auto pos = std::upper_bound(m_updates.begin(), m_updates.end(), t->priority,
                                    [](int p, const std::shared_ptr<Timer>& o) { return p < o->priority; });
        m_updates.insert(pos, std::move(t));
    } else {
        m_timers.push_back(std::move(t));
    }
}

void Scheduler::removeTimer(Timer* t) {
    if (t->removed) return;
    t->removed = true;
    // Copied out now, because the timer may be gone after the erase.
    Ref* target = t->target;
    auto& list = t->isUpdate ? m_updates : m_timers;
    // May destroy *t when no update() snapshot holds it.
    list.erase(std::find_if(list.begin(), list.end(), [t](const auto& p) { return p.get() == t; }));
    if (!target) return;
    auto it = m_targets.find(target);
    if (it != m_targets.end() && --it->second.timers == 0) {
        // Erased before the release, so that code run by the target's destructor finds no entry
        // for it.
        m_targets.erase(it);
        target->release();
    }
}

void Scheduler::scheduleSelector(SEL_SCHEDULE selector, Ref* target, float interval, unsigned int repeat,
                                 float delay, bool paused) {
    if (!selector || !target) {
        log("Scheduler: schedule without a target or selector ignored");
        return;
    }
    // A selector already scheduled is re-armed in place; `paused` is then ignored.
    if (Timer* t = findTimer(target, selector, nullptr)) {
        setTimerParams(*t, interval, repeat, delay);
        return;
    }
    auto t = std::make_shared<Timer>();
    t->target = target;
    t->selector = selector;
    setTimerParams(*t, interval, repeat, delay);
    addTimer(std::move(t), paused);
}

void Scheduler::scheduleSelector(SEL_SCHEDULE selector, Ref* target, float interval, bool paused) {
    scheduleSelector(selector, target, interval, kRepeatForever, 0.0f, paused);
}

void Scheduler::unscheduleSelector(SEL_SCHEDULE selector, Ref* target) {
    if (Timer* t = findTimer(target, selector, nullptr)) removeTimer(t);
}

bool Scheduler::isScheduled(SEL_SCHEDULE selector, const Ref* target) const {
    return findTimer(target, selector, nullptr) != nullptr;
}

void Scheduler::schedule(Callback callback, Ref* target, const std::string& key, float interval,
                         unsigned int repeat, float delay, bool paused) {
    if (!callback) {
        log("Scheduler: schedule of an empty function ignored");
        return;
    }
    if (Timer* t = findTimer(target, nullptr, &key)) {
        t->callback = std::move(callback);
        setTimerParams(*t, interval, repeat, delay);
        return;
    }
    auto t = std::make_shared<Timer>();
    t->target = target;
    t->hasKey = true;
    t->key = key;
    t->callback = std::move(callback);
    setTimerParams(*t, interval, repeat, delay);
    addTimer(std::move(t), paused);
}

void Scheduler::unschedule(const std::string& key, const Ref* target) {
    if (Timer* t = findTimer(target, nullptr, &key)) removeTimer(t);
}

bool Scheduler::isScheduled(const std::string& key, const Ref* target) const {
    return findTimer(target, nullptr, &key) != nullptr;
}

void Scheduler::scheduleUpdate(SEL_SCHEDULE selector, Ref* target, int priority, bool paused) {
    if (!selector || !target) {
        log("Scheduler: update without a target or selector ignored");
        return;
    }
    for (auto it = m_updates.begin(); it != m_updates.end(); ++it) {
        if ((*it)->target != target || (*it)->removed) continue;
        // Keeps the timer alive while it is out of the list. The move bypasses addTimer() because
        // the target's count and reference do not change.
        std::shared_ptr<Timer> u = *it;
        u->selector = selector;
        if (u->priority == priority) return;
        // Moves to its new priority as if scheduled now.
        m_updates.erase(it);
        u->priority = priority;
        u->seq = m_nextSeq++;
        auto pos = std::upper_bound(m_updates.begin(), m_updates.end(), priority,
                                    [](int p, const std::shared_ptr<Timer>& o) { return p < o->priority; });
        m_updates.insert(pos, std::move(u));
        return;
    }
    auto t = std::make_shared<Timer>();
    t->target = target;
    t->selector = selector;
    t->isUpdate = true;
    t->priority = priority;
    addTimer(std::move(t), paused);
}

void Scheduler::scheduleUpdateForTarget(Node* target, int priority, bool paused) {
    scheduleUpdate(schedule_selector(Node::update), target, priority, paused);
}

void Scheduler::unscheduleUpdateForTarget(const Ref* target) {
    for (const auto& u : m_updates) {
        if (u->target == target && !u->removed) {
            removeTimer(u.get());
            // Has to leave at once: the removal has changed the list this loop walks.
            return;
        }
    }
}

bool Scheduler::hasUpdate(const Ref* target) const {
    return std::any_of(m_updates.begin(), m_updates.end(),
                       [target](const auto& u) { return u->target == target && !u->removed; });
}

void Scheduler::unscheduleAllForTarget(const Ref* target) {
    if (!target || m_targets.find(target) == m_targets.end()) return;
    // The last removal releases the target; hold it until we are done.
    RetainScope keep(m_targets.find(target)->second.target);
    // Collected first, since each removal erases from the lists being searched.
    std::vector<Timer*> mine;
    for (const auto& u : m_updates) if (u->target == target) mine.push_back(u.get());
    for (const auto& t : m_timers) if (t->target == target) mine.push_back(t.get());
    for (Timer* t : mine) removeTimer(t);
}

void Scheduler::unscheduleAll() {
    // The copy keeps every timer alive during the loop. A released target may remove further
    // timers, and removeTimer() ignores those already marked as removed.
    std::vector<std::shared_ptr<Timer>> all = m_updates;
    all.insert(all.end(), m_timers.begin(), m_timers.end());
    for (const auto& t : all) removeTimer(t.get());
}

void Scheduler::pauseTarget(Ref* target) {
    auto it = m_targets.find(target);
    // A target without timers has no entry, so pausing it has no effect on timers added later.
    if (it != m_targets.end()) it->second.paused = true;
}

void Scheduler::resumeTarget(Ref* target) {
    auto it = m_targets.find(target);
    if (it != m_targets.end()) it->second.paused = false;
}

bool Scheduler::isTargetPaused(const Ref* target) const {
    auto it = m_targets.find(target);
    return it != m_targets.end() && it->second.paused;
}

std::size_t Scheduler::timerCount(const Ref* target) const {
    // Null asks for the total, including timers that have a target.
    if (!target) return m_updates.size() + m_timers.size();
    auto it = m_targets.find(target);
    return it == m_targets.end() ? 0 : it->second.timers;
}

bool Scheduler::isPaused(const Timer& t) const { return t.target && isTargetPaused(t.target); }

// Runs a timer at most once per call. With an interval of 0.5 and steps of 0.2 the elapsed time
// goes 0.2, 0.4, 0.6; the third step runs it with 0.6 and starts again from 0, without carrying
// over the extra 0.1.
void Scheduler::fire(Timer& t, float dt) {
    float passed = dt;
    if (!t.isUpdate) {
        t.elapsed += dt;
        double due = t.useDelay ? t.delay : t.interval;
        if (t.elapsed + kDueSlack < due) return;
        passed = static_cast<float>(t.elapsed);
        t.elapsed = 0;
    }
    uint64_t generation = t.generation;
    Ref* target = t.target;
    {
        // The callback may unschedule its target's last timer, which releases the target, so it is
        // held until the call returns.
        RetainScope keep(target);
        if (t.callback) {
            Callback cb = t.callback;  // survives the timer being replaced inside
            cb(passed);
        } else {
            (target->*t.selector)(passed);
        }
    }
    // The timer can still be read here because the snapshot in update() shares it, even if the
    // callback removed it.
    if (t.isUpdate || t.removed || t.generation != generation) return;
    t.useDelay = false;
    // With repeat 0 the first run counts 1 > 0 and removes the timer; with repeat 2 the third run
    // does.
    if (t.repeat != kRepeatForever && ++t.timesExecuted > t.repeat) removeTimer(&t);
}

void Scheduler::update(float dt) {
    // Also turns NaN into 0.
    if (!(dt > 0)) dt = 0;
    dt *= m_timeScale;
    // Snapshots: callbacks may add or remove timers.
    std::vector<std::shared_ptr<Timer>> updates = m_updates;
    for (const auto& u : updates) {
        // Checked just before each call, as an earlier callback may have removed the timer or
        // paused its target.
        if (!u->removed && !isPaused(*u)) fire(*u, dt);
    }
    // Taken after the per-frame pass, so an interval timer added there already receives this step.
    // One added during the loop below waits for the next update.
    std::vector<std::shared_ptr<Timer>> timers = m_timers;
    for (const auto& t : timers) {
        if (!t->removed && !isPaused(*t)) fire(*t, dt);
    }
}

} // namespace engine
