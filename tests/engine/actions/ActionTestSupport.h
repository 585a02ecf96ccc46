#pragma once
// Fixture for the action tests: the director's action manager (the one that
// Node::runAction and clean-up use) driven by hand on a fixed dt, a leak
// check, and a callback target whose calls run test code.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/actions/ActionManager.h"
#include "engine/base/Ref.h"
#include "engine/director/Director.h"
#include "engine/nodes/Node.h"

namespace engine::testing {

// A callback target; every call is recorded and then runs `onCall`.
class Callee : public Ref {
public:
    static Callee* create() {
        auto* c = new Callee();
        c->autorelease();
        return c;
    }
    ~Callee() override { ++destroyed; }

    void call() { record("call", nullptr); }
    void callN(Node* n) { record("callN", n); }
    void callND(Node* n, void* data) {
        lastData = data;
        record("callND", n);
    }
    void callO(Ref* o) {
        lastObject = o;
        record("callO", nullptr);
    }

    std::vector<std::string> calls;
    std::vector<Node*> nodes;
    std::function<void(Node*)> onCall;
    void* lastData = nullptr;
    Ref* lastObject = nullptr;
    static inline int destroyed = 0;

private:
    void record(const char* what, Node* n) {
        calls.push_back(what);
        nodes.push_back(n);
        if (onCall) onCall(n);
    }
};

class ActionTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60;

    void SetUp() override {
        mgr = Director::getInstance()->getActionManager();
        mgr->removeAllActions();
        AutoreleasePool::getInstance()->drain();
        liveBefore = Ref::liveCount();
    }

    void TearDown() override {
        mgr->removeAllActions();
        AutoreleasePool::getInstance()->drain();
        EXPECT_EQ(Ref::liveCount(), liveBefore) << "objects leaked";
    }

    // A node whose actions step (as if it were in the running scene).
    Node* node(Point at = Point()) {
        Node* n = Node::create();
        n->setPosition(at);
        return n;
    }
    Action* run(Node* n, Action* a) {
        mgr->addAction(a, n, false);
        return a;
    }
    // Steps in frames of dt until `seconds` more have passed.
    void advance(double seconds, float dt = kFrame) {
        long frames = std::lround(seconds / dt);
        for (long i = 0; i < frames; ++i) mgr->update(dt);
    }

    ActionManager* mgr = nullptr;
    long liveBefore = 0;
};

} // namespace engine::testing
