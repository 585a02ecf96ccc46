/*
 * Checks how the director's action manager treats its targets: how long it holds them, when it
 * steps or pauses them, and what happens when a callback changes the list while a frame is being
 * stepped. The fixture clears the manager before and after each test, drives it in fixed 1/60 s
 * frames, and compares the count of live objects at the end. Tests that call run() add an action
 * unpaused to a node outside the scene; those that call runAction() depend on onEnter and onExit
 * to start and pause it. The callback tests put their code in Callee::onCall, so it runs in the
 * middle of a manager update.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ActionTestSupport.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"

using namespace engine;
using engine::testing::ActionTest;
using engine::testing::Callee;

namespace {

// Counts its destructions in a static, so a test can see that a node is gone without touching its
// pointer. The count carries over between tests, so each test that reads it sets it to zero first.
class TrackedNode : public Node {
public:
    ENGINE_CREATE_FUNC(TrackedNode)
    ~TrackedNode() override { ++destroyed; }
    static inline int destroyed = 0;
};

using ActionManagerTest = ActionTest;

// Passes the target node on to the callback, which is how an onCall body learns which node to act
// on; call() below passes null instead.
CallFuncN* callN(Callee* c) { return CallFuncN::create(c, callfuncN_selector(Callee::callN)); }
CallFunc* call(Callee* c) { return CallFunc::create(c, callfunc_selector(Callee::call)); }

// The move is over after 0.5 s, and from then on the 1 s delay alone keeps the node alive. Once
// the delay ends the node is destroyed, so n must not be used after the second advance.
TEST_F(ActionManagerTest, TargetIsRetainedWhileItHasActions) {
    TrackedNode::destroyed = 0;
    Node* n = TrackedNode::create();
    run(n, MoveBy::create(0.5f, Point(10, 0)));
    run(n, DelayTime::create(1));
    AutoreleasePool::getInstance()->drain();  // the manager's reference is the only one left
    advance(0.5);
    EXPECT_EQ(TrackedNode::destroyed, 0);
    EXPECT_FLOAT_EQ(n->getPositionX(), 10);
    advance(0.5);
    EXPECT_EQ(TrackedNode::destroyed, 1);
}

TEST_F(ActionManagerTest, PausedTargetDoesNotStepAndResumesWhereItWas) {
    Node* n = node();
    Node* other = node();
    run(n, MoveBy::create(1, Point(10, 0)));
    run(other, MoveBy::create(1, Point(10, 0)));
    advance(0.25);
    mgr->pauseTarget(n);
    EXPECT_TRUE(mgr->isTargetPaused(n));
    advance(0.5);
    EXPECT_FLOAT_EQ(n->getPositionX(), 2.5f);
    EXPECT_FLOAT_EQ(other->getPositionX(), 7.5f);
    mgr->resumeTarget(n);
    advance(0.5);
    EXPECT_FLOAT_EQ(n->getPositionX(), 7.5f);
}

// Goes through runAction() rather than run(), because the paused state must come from the node: it
// has not been entered yet, so the action is held at its start. The 0.5 s before onEnter does not
// count towards the move.
TEST_F(ActionManagerTest, ActionsOfANodeThatIsNotRunningWaitForOnEnter) {
    Node* n = node();
    n->runAction(MoveBy::create(1, Point(10, 0)));
    advance(0.5);
    EXPECT_FLOAT_EQ(n->getPositionX(), 0);
    n->onEnter();
    advance(0.5);
    EXPECT_FLOAT_EQ(n->getPositionX(), 5);
    n->onExit();
    advance(0.5);
    EXPECT_FLOAT_EQ(n->getPositionX(), 5);
}

TEST_F(ActionManagerTest, ActionsKeepRunningOnHiddenNodes) {
    Node* n = node();
    n->setVisible(false);
    run(n, MoveBy::create(1, Point(10, 0)));
    advance(1);
    EXPECT_FLOAT_EQ(n->getPositionX(), 10);
}

TEST_F(ActionManagerTest, TagsAndCounts) {
    Node* n = node();
    Action* a = run(n, DelayTime::create(1));
    Action* b = run(n, DelayTime::create(1));
    // Left without a tag on purpose: the lookup of kActionTagInvalid below must return null even
    // with an untagged action running.
    run(n, DelayTime::create(1));
    a->setTag(7);
    b->setTag(7);
    EXPECT_EQ(mgr->numberOfRunningActionsInTarget(n), 3u);
    EXPECT_EQ(mgr->getActionByTag(7, n), a);
    EXPECT_EQ(mgr->getActionByTag(kActionTagInvalid, n), nullptr);
    EXPECT_EQ(mgr->getActionByTag(7, node()), nullptr);
    n->stopActionByTag(7);  // the first match only
    EXPECT_EQ(n->getActionByTag(7), b);
    EXPECT_EQ(n->numberOfRunningActions(), 2u);
    n->stopAction(b);
    n->stopAction(b);  // no longer there: ignored
    EXPECT_EQ(n->numberOfRunningActions(), 1u);
}

// The four refusals are the same action again on its own node, the same action on a second node, a
// null action and a null target. None of them disturbs the first, valid addition, which still
// moves the node the full 10 units.
TEST_F(ActionManagerTest, BadAdditionsAreRefusedWithALogLine) {
    std::vector<std::string> lines;
    Log::setSink([&](const std::string& l) { lines.push_back(l); });
    Node* n = node();
    auto* a = MoveBy::create(1, Point(10, 0));
    run(n, a);
    run(n, a);
    run(node(), a);
    mgr->addAction(nullptr, n, false);
    mgr->addAction(DelayTime::create(1), nullptr, false);
    // The sink writes to a local vector by reference, so it has to be removed before the test
    // returns.
    Log::setSink(nullptr);
    EXPECT_EQ(lines.size(), 4u);
    EXPECT_EQ(n->numberOfRunningActions(), 1u);
    advance(1);
    EXPECT_FLOAT_EQ(n->getPositionX(), 10);
}

TEST_F(ActionManagerTest, RunningActionMayStopItselfFromItsCallback) {
    Callee* c = Callee::create();
    Node* n = node();
    Action* seq = nullptr;
    // Captures seq by reference because it is still null here. It is set when run() returns, which
    // is before the first update can fire the callback.
    c->onCall = [&](Node* target) { target->stopAction(seq); };
    // The move takes no time, so without the stop it and the last call would run in the same frame
    // as the first callback.
    seq = run(n, Sequence::create({callN(c), MoveBy::create(0, Point(10, 0)), call(c)}));
    advance(1);
    EXPECT_EQ(c->calls, (std::vector<std::string>{"callN"}));
    EXPECT_FLOAT_EQ(n->getPositionX(), 0);  // the rest of the sequence never ran
    EXPECT_EQ(n->numberOfRunningActions(), 0u);
}

TEST_F(ActionManagerTest, CallbackMayRemoveItsTargetFromTheTree) {
    TrackedNode::destroyed = 0;
    Callee* c = Callee::create();
    Node* parent = node();
    // The parent is in no tree, so this reference is what carries it through the drain below.
    parent->retain();
    Node* child = TrackedNode::create();
    parent->addChild(child);
    c->onCall = [](Node* target) { target->removeFromParentAndCleanup(true); };
    run(child, Sequence::create({DelayTime::create(0.5f), callN(c), MoveBy::create(0, Point(10, 0))}));
    // A later action of the same target, due in the same frame.
    Callee* late = Callee::create();
    // Keeps late alive after its sequence is dropped with the child, so that its empty call list
    // can still be read.
    late->retain();
    run(child, Sequence::createWithTwoActions(DelayTime::create(0.5f), call(late)));
    // From here the child is held by its parent and by the manager, and the callback makes both
    // let go during a step.
    AutoreleasePool::getInstance()->drain();
    advance(0.5);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    EXPECT_TRUE(late->calls.empty());  // cleaned up before its turn in the frame
    EXPECT_EQ(TrackedNode::destroyed, 1);
    late->release();
    parent->release();
}

// Actions of a target step in the order they were added. The callback removes the second before
// its first step, so x stays 0, and the third must not be skipped when the list shrinks: it still
// covers its full 10 units.
TEST_F(ActionManagerTest, ActionMayStopALaterActionOfItsTargetBeforeItSteps) {
    Callee* c = Callee::create();
    Node* n = node();
    c->onCall = [](Node* target) { target->stopActionByTag(5); };
    run(n, callN(c));
    run(n, MoveBy::create(1, Point(10, 0)))->setTag(5);
    run(n, MoveBy::create(1, Point(0, 10)));
    advance(1);
    EXPECT_EQ(n->getPosition(), Point(0, 10));
}

TEST_F(ActionManagerTest, CallbackMayRemoveEveryAction) {
    Callee* c = Callee::create();
    Node* a = node();
    Node* b = node();
    c->onCall = [this](Node*) { mgr->removeAllActions(); };
    run(a, Sequence::createWithTwoActions(DelayTime::create(0.5f), callN(c)));
    run(b, MoveBy::create(1, Point(10, 0)));
    // Stops after 29 frames, one short of the end of the delay. In the next frame a, added first,
    // steps before b and its callback empties the manager.
    advance(0.5 - kFrame);
    float before = b->getPositionX();
    advance(1);
    EXPECT_FLOAT_EQ(b->getPositionX(), before);  // b did not step in the frame of the removal
    EXPECT_EQ(a->numberOfRunningActions() + b->numberOfRunningActions(), 0u);
}

// The callback fires in frame 1 and stops both actions, so neither the 99 unit move nor the
// rotation gets a step. The move it starts waits for frame 2, so after 60 frames it has had 59
// steps and stands at 10 x 59/60, about 9.83.
TEST_F(ActionManagerTest, StopAllThenRunAgainFromACallbackKeepsTheNewAction) {
    Callee* c = Callee::create();
    Node* n = node();
    c->onCall = [](Node* target) {
        target->stopAllActions();
        target->runAction(MoveBy::create(1, Point(10, 0)));
    };
    n->onEnter();
    n->runAction(Sequence::createWithTwoActions(callN(c), MoveBy::create(1, Point(0, 99))));
    n->runAction(RotateBy::create(1, 90));
    advance(1);
    EXPECT_EQ(c->calls.size(), 1u);
    EXPECT_NEAR(n->getPositionX(), 10 * (1 - kFrame), 1e-4);  // started stepping one frame later
    EXPECT_FLOAT_EQ(n->getPositionY(), 0);
    EXPECT_FLOAT_EQ(n->getRotation(), 0);
    advance(kFrame);
    EXPECT_FLOAT_EQ(n->getPositionX(), 10);
    n->onExit();
}

// Each call queues the next one. An action added during an update has to wait for the following
// frame, or this chain would never let the update return; three frames therefore give exactly
// three calls.
TEST_F(ActionManagerTest, CallsThatStartMoreCallsDoNotSpinWithinAFrame) {
    Callee* c = Callee::create();
    Node* n = node();
    c->onCall = [c](Node* target) {
        target->runAction(CallFuncN::create(c, callfuncN_selector(Callee::callN)));
    };
    n->onEnter();
    n->runAction(callN(c));
    advance(3 * kFrame);
    EXPECT_EQ(c->calls.size(), 3u);
    n->onExit();
    // The third call has queued a fourth, which is dropped here before it can run.
    n->stopAllActions();
}

} // namespace
