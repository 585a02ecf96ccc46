/*
 * Checks the actions that finish within the step that reaches them: showing, hiding, placing and
 * flipping a node, calling back into an object, and taking a node out of its parent. A test hands
 * actions to nodes with run(), steps the manager with update(kFrame) or advance(), and then reads
 * the nodes or the Callee. Delays and moves appear only to fix the moment at which an instant
 * action fires, or to show what goes on beside it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ActionTestSupport.h"
#include "engine/actions/Actions.h"
#include "engine/base/Values.h"

using namespace engine;
using engine::testing::ActionTest;
using engine::testing::Callee;

namespace {

using InstantActions = ActionTest;

// Keeps the last flip values it was given. Being Flippable as well as a Node is what lets the flip
// actions reach it.
class FlipNode : public Node, public Flippable {
public:
    ENGINE_CREATE_FUNC(FlipNode)
    void setFlipX(bool f) override { flipX = f; }
    void setFlipY(bool f) override { flipY = f; }
    bool flipX = false, flipY = false;
};

TEST_F(InstantActions, VisibilityPlaceAndFlips) {
    FlipNode* n = FlipNode::create();
    Node* plain = node();
    // One update is enough for the whole sequence, since none of its four children takes time.
    run(n, Sequence::create({Hide::create(), Place::create(Point(3, 4)), FlipX::create(true), FlipY::create(true)}));
    run(plain, Sequence::create({ToggleVisibility::create(), FlipX::create(true)}));  // no flip hook: ignored
    mgr->update(kFrame);
    EXPECT_FALSE(n->isVisible());
    EXPECT_EQ(n->getPosition(), Point(3, 4));
    EXPECT_TRUE(n->flipX);
    EXPECT_TRUE(n->flipY);
    EXPECT_FALSE(plain->isVisible());
    // Reversing FlipX(true) gives FlipX(false), so flipX goes back from true to false.
    run(n, Sequence::create({Show::create(), FlipX::create(true)->reverse()}));
    // A reversed toggle toggles again: the first run hid this node, so this one shows it.
    run(plain, ToggleVisibility::create()->reverse());
    mgr->update(kFrame);
    EXPECT_TRUE(n->isVisible());
    EXPECT_FALSE(n->flipX);
    EXPECT_TRUE(plain->isVisible());
    EXPECT_NE(dynamic_cast<Hide*>(Show::create()->reverse()), nullptr);
    EXPECT_NE(dynamic_cast<Show*>(Hide::create()->reverse()), nullptr);
    EXPECT_EQ(Place::create(Point())->reverse(), nullptr);
}

TEST_F(InstantActions, CallVariantsPassTheNodeDataAndObject) {
    Callee* c = Callee::create();
    Node* n = node();
    int data = 0;
    String* object = String::create("x");
    // The last child has neither target nor selector. It has to pass without a call, which leaves
    // four entries in calls.
    run(n, Sequence::create({CallFunc::create(c, callfunc_selector(Callee::call)),
                             CallFuncN::create(c, callfuncN_selector(Callee::callN)),
                             CallFuncND::create(c, callfuncND_selector(Callee::callND), &data),
                             CallFuncO::create(c, callfuncO_selector(Callee::callO), object),
                             CallFunc::create(nullptr, nullptr)}));
    mgr->update(kFrame);
    EXPECT_EQ(c->calls, (std::vector<std::string>{"call", "callN", "callND", "callO"}));
    // The entries of nodes line up with those of calls, so 1 and 2 belong to callN and callND.
    EXPECT_EQ(c->nodes[1], n);
    EXPECT_EQ(c->nodes[2], n);
    EXPECT_EQ(c->lastData, &data);
    EXPECT_EQ(c->lastObject, object);
}

TEST_F(InstantActions, CallTargetAndObjectLiveUntilTheCallHasRun) {
    // The counter is static and outlives a test, so it starts from zero here.
    Callee::destroyed = 0;
    auto* c = new Callee();  // one reference, ours
    String* object = String::create("kept");
    object->retain();
    bool ranWithObject = false;
    c->onCall = [&](Node*) {
        auto* o = dynamic_cast<String*>(c->lastObject);
        ranWithObject = Callee::destroyed == 0 && o && o->getString() == "kept";
    };
    Node* n = node();
    run(n, Sequence::createWithTwoActions(DelayTime::create(1),
                                          CallFuncO::create(c, callfuncO_selector(Callee::callO), object)));
    c->release();
    object->release();
    // Draining gives up the pool's reference to the string. From here on only the waiting action
    // keeps the callee and the string alive.
    AutoreleasePool::getInstance()->drain();
    EXPECT_EQ(Callee::destroyed, 0);
    advance(1);
    EXPECT_TRUE(ranWithObject);
    // The finished action dropped the target and the object.
    EXPECT_EQ(Callee::destroyed, 1);
}

TEST_F(InstantActions, CallReverseMakesTheSameCall) {
    Callee* c = Callee::create();
    Node* n = node();
    // Forward this moves and then calls; reversed it calls first and then moves by -10. The two
    // together take 1 s, make two calls and end at x 0.
    auto* seq = Sequence::createWithTwoActions(MoveBy::create(0.5f, Point(10, 0)),
                                               CallFunc::create(c, callfunc_selector(Callee::call)));
    run(n, Sequence::createWithTwoActions(seq, seq->reverse()));
    advance(1);
    EXPECT_EQ(c->calls.size(), 2u);
    EXPECT_NEAR(n->getPositionX(), 0, 1e-4);
}

TEST_F(InstantActions, RemoveSelfTakesTheNodeOutOfTheTree) {
    Node* parent = node();
    Node* child = node();
    Node* keep = node();
    parent->addChild(child);
    parent->addChild(keep);
    run(child, Sequence::createWithTwoActions(DelayTime::create(0.5f), RemoveSelf::create()));
    run(child, MoveBy::create(2, Point(10, 0)));  // stopped by the clean-up
    run(keep, Sequence::createWithTwoActions(DelayTime::create(0.5f), RemoveSelf::create(false)));
    run(keep, MoveBy::create(2, Point(10, 0)));  // no clean-up: keeps running
    // Stops one frame short of the half second, so that the removal is pinned to the next update.
    advance(0.5 - kFrame);
    EXPECT_EQ(parent->getChildrenCount(), 2u);
    mgr->update(kFrame);
    EXPECT_EQ(parent->getChildrenCount(), 0u);
    EXPECT_EQ(child->numberOfRunningActions(), 0u);
    EXPECT_EQ(keep->numberOfRunningActions(), 1u);
    EXPECT_EQ(RemoveSelf::create()->reverse(), nullptr);
}

} // namespace
