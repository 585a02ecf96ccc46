/*
 * Steps the director's main loop by hand to show that a node's timer stays idle until onEnter()
 * and runs on the frame after it.
 */
#include <gtest/gtest.h>

#include "engine/director/Director.h"
#include "engine/nodes/Node.h"
#include "engine/scheduler/Scheduler.h"

using namespace engine;

namespace {
class Ticker : public Node {
public:
    ENGINE_CREATE_FUNC(Ticker)
    int ticks = 0;
    void tick(float) { ++ticks; }
};
} // namespace

TEST(SchedulerSmoke, NodeTimerRunsOnlyWhileRunning) {
    auto* n = Ticker::create();
    // Held by hand since no parent owns the node; release() below balances it.
    n->retain();
    n->schedule(schedule_selector(Ticker::tick));
    Director::getInstance()->mainLoop(1 / 60.f);
    EXPECT_EQ(n->ticks, 0);
    n->onEnter();
    Director::getInstance()->mainLoop(1 / 60.f);
    EXPECT_EQ(n->ticks, 1);
    n->onExit();
    n->cleanup();
    n->release();
    Director::getInstance()->reset();
}
