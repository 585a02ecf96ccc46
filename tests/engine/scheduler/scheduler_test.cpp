/*
 * Drives the scheduler with simulated frames and checks which callbacks run, when, in what order
 * and with what dt. A harness supplies the director and a running scene; clocks record the dt of
 * their calls and can write their names into one shared log for the order tests. Frames last 1/60
 * s, so an interval of 0.5 s is due on frame 30, and several tests stop one frame early to pin
 * down the exact one. Later tests cover ownership, changes made inside callbacks, function timers
 * and pausing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/nodes/Node.h"
#include "engine/scheduler/Scheduler.h"
#include "support/Harness.h"

using namespace engine;
using testsupport::Harness;

namespace {

// A node that records what the scheduler calls on it: the size of a list gives the number of runs,
// its values the time passed to each.
class Clock : public Node {
public:
    ENGINE_CREATE_FUNC(Clock)
    std::vector<float> calls;  // dt of each call of tick
    // Points at a vector owned by the test, which several clocks can share; null turns the log
    // off.
    std::vector<std::string>* order = nullptr;
    std::string name;
    std::function<void()> onTick;

    void tick(float dt) {
        calls.push_back(dt);
        if (order) order->push_back(name + ".tick");
        // Runs last, so the callback already finds this call counted in calls.
        if (onTick) onTick();
    }
    void tock(float) {
        if (order) order->push_back(name + ".tock");
    }
    void update(float dt) override {
        if (order) order->push_back(name + ".update");
        updates.push_back(dt);
    }
    std::vector<float> updates;
};

// The scene is running, so timers set on the returned node are active at once. The pointer is
// borrowed; the scene keeps the node alive.
Clock* addClock(Harness& h) {
    auto* c = Clock::create();
    h.scene()->addChild(c);
    return c;
}

constexpr float kFrame = Harness::kFrame;

} // namespace

TEST(Scheduler, IntervalPassesElapsedTimeAndFiresOnTheDueFrame) {
    Harness h;
    Clock* c = addClock(h);
    c->schedule(schedule_selector(Clock::tick), 0.5f);
    // 29 frames are about 0.483 s, one frame short of the interval.
    h.stepFrames(29);
    EXPECT_TRUE(c->calls.empty());
    h.stepFrames(1);
    ASSERT_EQ(c->calls.size(), 1u);
    EXPECT_NEAR(c->calls[0], 0.5f, 1e-4);
    // step() splits the second into frames, which is why two more calls fit; a single long frame
    // would give one.
    h.step(1.0f);
    ASSERT_EQ(c->calls.size(), 3u);
    EXPECT_NEAR(c->calls[2], 0.5f, 1e-4);
}

TEST(Scheduler, WholeSecondsOnSixtiethFramesDoNotSlipAFrame) {
    Harness h;
    Clock* c = addClock(h);
    c->schedule(schedule_selector(Clock::tick), 1.0f);
    // Adding 1/60 sixty times in floating point can end just short of 1. That must not push the
    // call to frame 61, nor may the error build up over 600 frames.
    h.stepFrames(59);
    EXPECT_TRUE(c->calls.empty());
    h.stepFrames(1);
    EXPECT_EQ(c->calls.size(), 1u);
    h.stepFrames(600 - 60);
    EXPECT_EQ(c->calls.size(), 10u);
}

TEST(Scheduler, FiresAtMostOncePerFrame) {
    Harness h;
    Clock* c = addClock(h);
    c->schedule(schedule_selector(Clock::tick), 0.1f);
    // One frame of a full second spans ten intervals, yet gives one call that carries the whole
    // second.
    h.director()->mainLoop(1.0f);
    ASSERT_EQ(c->calls.size(), 1u);
    EXPECT_FLOAT_EQ(c->calls[0], 1.0f);
    h.stepFrames(1);  // 1/60 since it last ran: not due
    EXPECT_EQ(c->calls.size(), 1u);
}

TEST(Scheduler, OnceAndNextFrame) {
    Harness h;
    Clock* once = addClock(h);
    once->scheduleOnce(schedule_selector(Clock::tick), 0.25f);
    Clock* next = addClock(h);
    // A delay of 0 means the next frame; the callback does not run inside this call.
    next->scheduleOnce(schedule_selector(Clock::tick), 0);
    h.stepFrames(1);
    EXPECT_EQ(next->calls.size(), 1u);
    EXPECT_TRUE(once->calls.empty());
    // With the frame above this makes 15 frames, or 0.25 s.
    h.stepFrames(14);
    ASSERT_EQ(once->calls.size(), 1u);
    EXPECT_NEAR(once->calls[0], 0.25f, 1e-4);
    h.step(2.0f);
    EXPECT_EQ(once->calls.size(), 1u);
    EXPECT_EQ(next->calls.size(), 1u);
    // A finished one-shot timer is removed, not just left idle.
    EXPECT_EQ(h.director()->getScheduler()->timerCount(once), 0u);
}

TEST(Scheduler, RepeatCountAndDelay) {
    Harness h;
    Clock* c = addClock(h);
    // First after 0.5 s, then every 0.25 s, 1 + 2 runs in all.
    c->schedule(schedule_selector(Clock::tick), 0.25f, 2, 0.5f);
    h.stepFrames(29);
    EXPECT_TRUE(c->calls.empty());
    h.stepFrames(1);
    EXPECT_EQ(c->calls.size(), 1u);
    h.stepFrames(15);
    EXPECT_EQ(c->calls.size(), 2u);
    h.stepFrames(15);
    EXPECT_EQ(c->calls.size(), 3u);
    // The runs fell on frames 30, 45 and 60. Three more seconds hold twelve intervals, so a lost
    // repeat limit would show.
    h.step(3.0f);
    EXPECT_EQ(c->calls.size(), 3u);
}

TEST(Scheduler, NodeTimersPausedUntilRunningPauseOnExitResumeOnEnter) {
    Harness h;
    Clock* c = Clock::create();
    // Needed because the node starts outside the tree and later leaves it but must live on;
    // release() at the end pairs with it.
    c->retain();
    c->schedule(schedule_selector(Clock::tick));
    c->scheduleUpdate();
    h.stepFrames(3);
    EXPECT_TRUE(c->calls.empty());
    EXPECT_TRUE(c->updates.empty());

    h.scene()->addChild(c);
    h.stepFrames(2);
    EXPECT_EQ(c->calls.size(), 2u);
    EXPECT_EQ(c->updates.size(), 2u);

    c->removeFromParentAndCleanup(false);  // exits: paused, still scheduled
    h.stepFrames(5);
    EXPECT_EQ(c->calls.size(), 2u);
    EXPECT_TRUE(h.director()->getScheduler()->isScheduled(schedule_selector(Clock::tick), c));

    h.scene()->addChild(c);
    h.stepFrames(1);
    EXPECT_EQ(c->calls.size(), 3u);
    // Paused frames did not count towards the time passed.
    EXPECT_FLOAT_EQ(c->calls.back(), kFrame);

    c->onExit();  // a direct call, node stays in the tree
    h.stepFrames(1);
    EXPECT_EQ(c->calls.size(), 3u);
    c->onEnter();
    h.stepFrames(1);
    EXPECT_EQ(c->calls.size(), 4u);
    c->release();
}

TEST(Scheduler, RescheduleUpdatesTheIntervalInsteadOfAddingATimer) {
    Harness h;
    Clock* c = addClock(h);
    c->schedule(schedule_selector(Clock::tick), 1.0f);
    // Had the 1.0 s timer stayed beside this one, the second stepped below would give three calls,
    // not two.
    c->schedule(schedule_selector(Clock::tick), 0.5f);
    EXPECT_EQ(h.director()->getScheduler()->timerCount(c), 1u);
    h.step(1.0f);
    EXPECT_EQ(c->calls.size(), 2u);
}

TEST(Scheduler, TimeScaleMultipliesDt) {
    Harness h;
    Clock* c = addClock(h);
    c->schedule(schedule_selector(Clock::tick), 1.0f);
    c->scheduleUpdate();
    h.director()->getScheduler()->setTimeScale(2.0f);
    // 30 frames are 0.5 s of real time and 1.0 s of scaled time, just enough for one call.
    h.stepFrames(30);
    ASSERT_EQ(c->calls.size(), 1u);
    EXPECT_NEAR(c->calls[0], 1.0f, 1e-4);
    EXPECT_FLOAT_EQ(c->updates[0], 2 * kFrame);
    EXPECT_NEAR(h.director()->getTotalTime(), 0.5, 1e-6);  // the clock itself is not scaled
}

TEST(Scheduler, UnscheduleInsideCallbacks) {
    Harness h;
    std::vector<std::string> order;
    Clock* a = addClock(h);
    Clock* b = addClock(h);
    a->name = "a";
    b->name = "b";
    a->order = b->order = &order;
    // a unschedules itself and b's timer that comes later in the same frame.
    a->onTick = [a, b] {
        a->unschedule(schedule_selector(Clock::tick));
        b->unschedule(schedule_selector(Clock::tick));
    };
    a->schedule(schedule_selector(Clock::tick));
    b->schedule(schedule_selector(Clock::tick));
    b->schedule(schedule_selector(Clock::tock));
    h.stepFrames(2);
    // In frame 1 a.tick removes itself and b.tick, then b.tock still runs; in frame 2 only b.tock
    // is left. Removal during the walk must neither run the removed timer nor skip the one after
    // it.
    EXPECT_EQ(order, (std::vector<std::string>{"a.tick", "b.tock", "b.tock"}));
}

TEST(Scheduler, OrderIsUpdatesByPriorityThenTimersByScheduling) {
    Harness h;
    std::vector<std::string> order;
    Clock* a = addClock(h);
    Clock* b = addClock(h);
    Clock* c = addClock(h);
    a->name = "a";
    b->name = "b";
    c->name = "c";
    a->order = b->order = c->order = &order;
    b->schedule(schedule_selector(Clock::tick));
    a->schedule(schedule_selector(Clock::tock));
    a->scheduleUpdateWithPriority(5);
    b->scheduleUpdateWithPriority(-1);
    c->scheduleUpdateWithPriority(5);
    b->schedule(schedule_selector(Clock::tick), 0.0f);  // re-schedule keeps its place
    h.stepFrames(1);
    // Updates come before timers although they were scheduled later: -1 first, then the two at 5
    // in the order they were scheduled. b.tick stays ahead of a.tock because its second schedule()
    // changed the existing timer.
    EXPECT_EQ(order, (std::vector<std::string>{"b.update", "a.update", "c.update", "b.tick", "a.tock"}));
}

TEST(Scheduler, TargetsRetainedWhileScheduledAndAroundTheCallback) {
    Harness h;
    long before = Ref::liveCount();
    {
        Clock* c = Clock::create();
        c->schedule(schedule_selector(Clock::tick));
        // Drops the reference left by create(), so the one that remains is the scheduler's.
        AutoreleasePool::getInstance()->drain();
        EXPECT_EQ(c->retainCount(), 1u);  // the scheduler's
        // Lets go of the last reference, so c is destroyed and must not be used after this.
        c->unscheduleAllSelectors();
    }
    EXPECT_EQ(Ref::liveCount(), before);

    // A callback that removes its own node (the tree's only reference) and
    // then touches it: the scheduler holds the node for the call.
    Clock* c = addClock(h);
    h.stepFrames(1);  // drains the pool: the scene owns c
    // The lambda captures a raw pointer and holds no reference, so it cannot hide a missing hold
    // by the scheduler.
    c->onTick = [c] {
        c->removeFromParent();
        c->calls.push_back(-1);
    };
    c->schedule(schedule_selector(Clock::tick));
    h.stepFrames(3);
    EXPECT_EQ(Ref::liveCount(), before);
}

TEST(Scheduler, RearmingOnceFromItsOwnCallbackRunsAgain) {
    Harness h;
    Clock* c = addClock(h);
    // The timer is rearmed while its last run is still finishing, so its removal must not take the
    // new one with it. Calls 1 and 2 rearm, call 3 does not, and the spare frames show that it
    // stops there.
    c->onTick = [c] {
        if (c->calls.size() < 3) c->scheduleOnce(schedule_selector(Clock::tick), 0);
    };
    c->scheduleOnce(schedule_selector(Clock::tick), 0);
    h.stepFrames(10);
    EXPECT_EQ(c->calls.size(), 3u);
}

TEST(Scheduler, FunctionTimers) {
    Harness h;
    Scheduler* s = h.director()->getScheduler();
    int service = 0, owned = 0;
    // With no target the key alone names the timer, and null is passed again to remove it.
    s->schedule([&](float) { ++service; }, nullptr, "svc", 0, kRepeatForever, 0, false);
    Clock* c = addClock(h);
    s->schedule([&](float) { ++owned; }, c, "anim", 0, 1, 0, !c->isRunning());
    // The first function never runs, as the same target and key replace it before a frame passes.
    // Two runs of 10 give 20; a leftover timer would add its own ones.
    s->schedule([&](float) { owned += 10; }, c, "anim", 0, 1, 0, false);  // replaces, one timer
    EXPECT_EQ(s->timerCount(c), 1u);
    h.stepFrames(3);
    EXPECT_EQ(service, 3);
    EXPECT_EQ(owned, 20);  // repeat 1: two runs
    s->unschedule("svc", nullptr);
    h.stepFrames(1);
    EXPECT_EQ(service, 3);
}

TEST(Scheduler, CleanupStopsTimersOfTheSubtree) {
    Harness h;
    Clock* parent = addClock(h);
    Clock* child = Clock::create();
    parent->addChild(child);
    child->schedule(schedule_selector(Clock::tick));
    parent->scheduleUpdate();
    Scheduler* s = h.director()->getScheduler();
    EXPECT_EQ(s->timerCount(child), 1u);
    // No frame has passed since the nodes were created, so the autorelease pool still holds both
    // and the pointers stay valid after the removal.
    parent->removeFromParent();
    EXPECT_EQ(s->timerCount(child), 0u);
    EXPECT_EQ(s->timerCount(parent), 0u);
}

TEST(Scheduler, ExplicitPauseHoldsForTimersScheduledLater) {
    Harness h;
    Clock* c = addClock(h);
    // The pause has to be remembered for the node itself, as there is no timer yet to mark. The
    // node is in a running scene, so nothing else would keep the later timer from firing.
    c->pauseSchedulerAndActions();  // no timers yet
    c->schedule(schedule_selector(Clock::tick));
    h.stepFrames(2);
    EXPECT_TRUE(c->calls.empty());
    c->resumeSchedulerAndActions();
    h.stepFrames(1);
    EXPECT_EQ(c->calls.size(), 1u);
}
