#pragma once
// Timers on the director's clock.
//
// A timer belongs to a target (or to no target, for engine services) and is
// named by its selector or by a string key. Every frame the director calls
// update(dt); dt is multiplied by the time scale first. Order within a frame:
//   1. per-frame updates, by ascending priority; equal priorities in the
//      order they were scheduled;
//   2. selector and function timers, in the order they were first scheduled
//      (re-scheduling keeps a timer's place).
// Timers scheduled during update() start counting on the next frame.
//
// A timer fires at most once per frame; its callback receives the time since
// it last ran (for its first run: since it was scheduled), however many
// intervals have passed. An interval counts as passed within 10 microseconds,
// so a 1 s timer on a clock of 1/60 s frames fires on frame 60, not 61.
//
// Targets are retained while they have timers and around every callback.
// Unscheduling from inside any callback is safe: a removed timer is not
// called again, not even later in the same frame.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Selectors.h"
#include "engine/nodes/Node.h"  // kRepeatForever

namespace engine {

class Scheduler : public Ref {
public:
    using Callback = std::function<void(float dt)>;

    static Scheduler* create();
    ~Scheduler() override;

    // Multiplies dt for timers (the director applies it to actions too).
    // Negative values count as 0.
    void setTimeScale(float scale);
    float getTimeScale() const { return m_timeScale; }

    // Runs selector on target every interval seconds (0: every frame),
    // repeat + 1 times (kRepeatForever: until unscheduled), the first time
    // after delay. Scheduling a selector the target already has updates that
    // timer (interval, repeat count and delay) instead of adding another.
    // paused is used only when the target has no timers yet; otherwise the
    // target keeps its current pause state.
    void scheduleSelector(SEL_SCHEDULE selector, Ref* target, float interval, unsigned int repeat,
                          float delay, bool paused);
    void scheduleSelector(SEL_SCHEDULE selector, Ref* target, float interval, bool paused);
    void unscheduleSelector(SEL_SCHEDULE selector, Ref* target);
    bool isScheduled(SEL_SCHEDULE selector, const Ref* target) const;

    // Per-frame update: calls selector(dt) every frame. One per target; a
    // second call changes the priority.
    void scheduleUpdate(SEL_SCHEDULE selector, Ref* target, int priority, bool paused);
    // The node's virtual update(dt).
    void scheduleUpdateForTarget(Node* target, int priority, bool paused);
    void unscheduleUpdateForTarget(const Ref* target);
    bool hasUpdate(const Ref* target) const;

    // A function timer named by key (per target; target may be null for
    // engine services, which are never paused). Same rules as selectors.
    void schedule(Callback callback, Ref* target, const std::string& key, float interval,
                  unsigned int repeat, float delay, bool paused);
    void unschedule(const std::string& key, const Ref* target);
    bool isScheduled(const std::string& key, const Ref* target) const;

    // Every timer and the update of the target.
    void unscheduleAllForTarget(const Ref* target);
    void unscheduleAll();

    void pauseTarget(Ref* target);
    void resumeTarget(Ref* target);
    // False for a target without timers.
    bool isTargetPaused(const Ref* target) const;

    // Timers (updates included) of the target; all timers for null.
    std::size_t timerCount(const Ref* target) const;

    void update(float dt);

private:
    Scheduler() = default;
    struct Timer;
    struct TargetEntry {
        Ref* target = nullptr;
        bool paused = false;
        std::size_t timers = 0;
    };

    Timer* findTimer(const Ref* target, SEL_SCHEDULE selector, const std::string* key) const;
    void addTimer(std::shared_ptr<Timer> t, bool paused);
    void setTimerParams(Timer& t, float interval, unsigned int repeat, float delay);
    void removeTimer(Timer* t);
    bool isPaused(const Timer& t) const;
    void fire(Timer& t, float dt);

    float m_timeScale = 1.0f;
    uint64_t m_nextSeq = 1;
    std::vector<std::shared_ptr<Timer>> m_updates;  // sorted by (priority, seq)
    std::vector<std::shared_ptr<Timer>> m_timers;   // order of scheduling
    std::unordered_map<const Ref*, TargetEntry> m_targets;
};

} // namespace engine
