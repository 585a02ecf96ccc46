// The hooks that let services forget a node when it is destroyed.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/nodes/Node.h"
#include "engine/nodes/NodeDestructionHooks.h"

using namespace engine;

TEST(NodeDestructionHooks, EveryDestroyedNodeIsReportedUntilTheHookGoes) {
    std::vector<Ref*> seen;
    const int id = NodeDestructionHooks::add([&](Ref* node) { seen.push_back(node); });
    Node* parent = new Node();
    Node* child = Node::create();
    parent->addChild(child);
    // The child came from create(), so draining the pool leaves the parent as its only owner, and
    // releasing the parent then destroys both, parent reported first.
    AutoreleasePool::getInstance()->drain();
    const std::vector<Ref*> expected = {parent, child};
    parent->release();
    EXPECT_EQ(seen, expected);
    // Not a node: not reported.
    (new Ref())->release();
    EXPECT_EQ(seen.size(), 2u);

    NodeDestructionHooks::remove(id);
    (new Node())->release();
    EXPECT_EQ(seen.size(), 2u);
}

TEST(NodeDestructionHooks, AHookMayRemoveHooksAndDestroyNodesWhileTheyRun) {
    // Other hooks may already be registered, so the later counts are compared with this one and
    // not with zero.
    const std::size_t before = NodeDestructionHooks::count();
    int firstCalls = 0, secondCalls = 0;
    int second = 0;
    Node* other = new Node();
    const int first = NodeDestructionHooks::add([&](Ref*) {
        ++firstCalls;
        // second is captured by reference because its id is only known after this hook has been
        // added.
        NodeDestructionHooks::remove(second);
        if (Node* n = std::exchange(other, nullptr)) n->release();  // the hooks run again inside
    });
    second = NodeDestructionHooks::add([&](Ref*) { ++secondCalls; });
    (new Node())->release();
    // One call is for the new Node and one for other, released inside the first call.
    // std::exchange clears other beforehand, so the nested run does not release it again.
    EXPECT_EQ(firstCalls, 2);
    EXPECT_EQ(secondCalls, 0);
    EXPECT_EQ(NodeDestructionHooks::count(), before + 1);
    NodeDestructionHooks::remove(first);
    EXPECT_EQ(NodeDestructionHooks::count(), before);
}
