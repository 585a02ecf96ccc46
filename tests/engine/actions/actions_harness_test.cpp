/*
 * Runs actions through the whole frame loop instead of a hand-driven manager: a node is added to
 * the harness scene, given an action, and h.step() moves the clock. This covers what the loop
 * adds, namely the scheduler's time scale and the pause when a node leaves the scene.
 */
#include <gtest/gtest.h>

#include "engine/actions/Actions.h"
#include "engine/scheduler/Scheduler.h"
#include "support/Harness.h"

using namespace engine;
using testsupport::Harness;

namespace {

class Counter : public Ref {
public:
    void hit() { ++hits; }
    int hits = 0;
};

// The director's frame steps the actions of nodes in the running scene: the
// timeline is measured from runAction.
TEST(ActionsInTheScene, TimelineOnTheHarnessClock) {
    Harness h;
    auto* counter = new Counter();
    Node* n = Node::create();
    h.scene()->addChild(n);
    n->runAction(Sequence::create({MoveTo::create(1, Point(100, 0)), DelayTime::create(0.5f),
                                   CallFunc::create(counter, callfunc_selector(Counter::hit)),
                                   RemoveSelf::create()}));
    h.step(0.5f);
    EXPECT_NEAR(n->getPositionX(), 50, 1e-3);
    h.step(0.5f);
    EXPECT_EQ(n->getPositionX(), 100);
    // The delay ends at 1.5 s, and the call and the removal take no time, so both happen in this
    // one step.
    h.step(0.5f);
    EXPECT_EQ(counter->hits, 1);
    EXPECT_EQ(h.scene()->getChildrenCount(), 0u);
    counter->release();
}

TEST(ActionsInTheScene, TimeScaleAndExitFromTheScene) {
    Harness h;
    Node* n = Node::create();
    h.scene()->addChild(n);
    n->runAction(MoveBy::create(1, Point(100, 0)));
    h.director()->getScheduler()->setTimeScale(2);
    h.step(0.25f);
    EXPECT_NEAR(n->getPositionX(), 50, 1e-3);
    // Holds the node while it has no parent; the scene takes over again before the release.
    n->retain();
    n->removeFromParentAndCleanup(false);  // leaves the scene: its actions pause
    h.step(0.25f);
    EXPECT_NEAR(n->getPositionX(), 50, 1e-3);
    h.scene()->addChild(n);
    n->release();
    // At double speed 0.25 s counts as 0.5 s, the half of the move that was left when the node
    // went out.
    h.step(0.25f);
    EXPECT_EQ(n->getPositionX(), 100);
}

} // namespace
