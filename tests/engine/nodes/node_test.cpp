/*
 * Checks the node tree: child order, entering and leaving, cleanup, coordinate conversion, drawing
 * and ownership. A Harness supplies the running scene and the frame steps, and Probes write their
 * enter, exit and draw calls to a shared list, so one comparison checks both the calls and their
 * order. Nodes from create() are autoreleased, so a test that needs one beyond its parent or a
 * pool drain retains it first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/actions/IntervalActions.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/RenderContext.h"
#include "engine/nodes/Scene.h"
#include "engine/scheduler/Scheduler.h"
#include "support/Harness.h"

using namespace engine;
using testsupport::Harness;

namespace {

using Events = std::vector<std::string>;

// Enter and exit are logged before the base class is called, so a parent's entry comes ahead of
// those of its children. A null list turns logging off.
class Probe : public Node {
public:
    static Probe* create(std::string name, Events* events) {
        auto* p = new Probe();
        p->name = std::move(name);
        p->events = events;
        p->autorelease();
        return p;
    }
    void onEnter() override {
        if (events) events->push_back(name + ".enter");
        Node::onEnter();
    }
    void onExit() override {
        if (events) events->push_back(name + ".exit");
        // Runs before the base class has done its part, so a hook can change the tree in the
        // middle of an exit.
        if (onExitHook) onExitHook();
        Node::onExit();
    }
    void draw(RenderContext& ctx) override {
        if (events) events->push_back(name);
        // Keeps the transform in force at drawing time, to be compared with what
        // convertToWorldSpace gives.
        drawnWith = ctx.transform();
    }
    // Exists only to be scheduled.
    void tick(float) {}

    std::string name;
    Events* events = nullptr;
    std::function<void()> onExitHook;
    AffineTransform drawnWith;
};

std::vector<int> tagsOf(const Node* n) {
    std::vector<int> out;
    for (const Node* c : n->getChildren()) out.push_back(c->getTag());
    return out;
}

// Rotation works with sines and cosines in floating point, so results are compared to within
// 0.001.
void expectPoint(const Point& p, float x, float y) {
    EXPECT_NEAR(p.x, x, 1e-3);
    EXPECT_NEAR(p.y, y, 1e-3);
}

void expectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.origin.x, x, 1e-3);
    EXPECT_NEAR(r.origin.y, y, 1e-3);
    EXPECT_NEAR(r.size.width, w, 1e-3);
    EXPECT_NEAR(r.size.height, h, 1e-3);
}

} // namespace

TEST(Node, ChildrenKeepZThenArrivalOrder) {
    Harness h;
    Node* p = Node::create();
    p->addChild(Node::create(), 1, 1);
    p->addChild(Node::create(), -1, 2);
    p->addChild(Node::create(), 0, 3);
    p->addChild(Node::create(), 1, 4);
    p->addChild(Node::create(), 0, 5);
    Node* own = Node::create();
    own->setZOrder(-1);
    own->setTag(6);
    p->addChild(own);  // its own z
    // The tags number the arrivals. Z -1 holds 2 and 6, z 0 holds 3 and 5, z 1 holds 1 and 4, each
    // group in order of arrival.
    EXPECT_EQ(tagsOf(p), (std::vector<int>{2, 6, 3, 5, 1, 4}));

    p->reorderChild(p->getChildByTag(2), -1);  // same z, new arrival: after 6
    EXPECT_EQ(tagsOf(p), (std::vector<int>{6, 2, 3, 5, 1, 4}));
    p->reorderChild(p->getChildByTag(3), 5);
    EXPECT_EQ(tagsOf(p), (std::vector<int>{6, 2, 5, 1, 4, 3}));
    p->getChildByTag(6)->setZOrder(1);  // on a child: reorders
    // Node 6 joins z 1 as its newest arrival, after 1 and 4 but still before 3, which is at z 5.
    EXPECT_EQ(tagsOf(p), (std::vector<int>{2, 5, 1, 4, 6, 3}));
}

TEST(Node, TagsAndRemoval) {
    Harness h;
    Node* p = Node::create();
    Node* a = Node::create();
    Node* b = Node::create();
    p->addChild(a, 0, 7);
    p->addChild(b, 0, 7);
    // Both children have tag 7, and the first in child order is found.
    EXPECT_EQ(p->getChildByTag(7), a);
    EXPECT_EQ(p->getChildByTag(8), nullptr);

    Node* stranger = Node::create();
    p->removeChild(stranger);  // not a child: nothing
    p->removeChild(nullptr);
    EXPECT_EQ(p->getChildrenCount(), 2u);

    // Takes out the first match only, so b keeps its place.
    p->removeChildByTag(7);
    EXPECT_EQ(p->getChildByTag(7), b);
    EXPECT_EQ(a->getParent(), nullptr);

    // A node with a parent cannot be added elsewhere.
    Node* q = Node::create();
    q->addChild(b);
    EXPECT_EQ(b->getParent(), p);
    EXPECT_EQ(q->getChildrenCount(), 0u);
}

TEST(Node, EnterAndExitCounts) {
    Harness h;
    Events ev;
    Probe* a = Probe::create("a", &ev);
    Probe* b = Probe::create("b", &ev);
    a->addChild(b);  // a is not running: nobody enters
    EXPECT_TRUE(ev.empty());

    h.scene()->addChild(a);
    EXPECT_EQ(ev, (Events{"a.enter", "b.enter"}));
    EXPECT_TRUE(a->isRunning() && b->isRunning());

    ev.clear();
    Probe* c = Probe::create("c", &ev);
    a->addChild(c);  // running parent: c enters
    EXPECT_EQ(ev, (Events{"c.enter"}));

    ev.clear();
    // After this call c is still a child but no longer running, so its removal must not log a
    // second exit.
    c->onExit();  // direct call: c stays in the tree, no longer running
    EXPECT_EQ(ev, (Events{"c.exit"}));
    ev.clear();
    a->removeChild(c);  // not running: no second onExit
    EXPECT_TRUE(ev.empty());

    a->removeFromParent();
    EXPECT_EQ(ev, (Events{"a.exit", "b.exit"}));
    EXPECT_FALSE(b->isRunning());
}

TEST(Node, RemovingSiblingsFromOnExitIsSafe) {
    Harness h;
    Events ev;
    Node* p = Node::create();
    h.scene()->addChild(p);
    Probe* a = Probe::create("a", &ev);
    Probe* b = Probe::create("b", &ev);
    Probe* c = Probe::create("c", &ev);
    p->addChild(a);
    p->addChild(b);
    p->addChild(c);
    // a's exit removes its sibling while removeChild(a) is still at work. Each of the two must
    // exit once, and c must stay.
    a->onExitHook = [p, b] { p->removeChild(b); };
    p->removeChild(a);
    EXPECT_EQ(ev, (Events{"a.enter", "b.enter", "c.enter", "a.exit", "b.exit"}));
    EXPECT_EQ(p->getChildrenCount(), 1u);

    ev.clear();
    Probe* d = Probe::create("d", &ev);
    p->addChild(d);
    // c's exit removes d before removeAllChildren gets to it, so d must not exit again when its
    // turn comes.
    c->onExitHook = [p, d] { p->removeChild(d); };
    p->removeAllChildren();
    EXPECT_EQ(p->getChildrenCount(), 0u);
    EXPECT_EQ(ev, (Events{"d.enter", "c.exit", "d.exit"}));

    // A parent leaving: a child's onExit removes itself.
    ev.clear();
    Probe* e = Probe::create("e", &ev);
    p->addChild(e);
    // The child leaves while its parent is passing the exit on to it, and a single "e.exit" shows
    // that it is not told twice.
    e->onExitHook = [e] { e->removeFromParent(); };
    p->removeFromParent();
    EXPECT_EQ(ev, (Events{"e.enter", "e.exit"}));
}

TEST(Node, RemovalWithCleanupStopsTimersAndActionsRecursively) {
    Harness h;
    Node* p = Node::create();
    h.scene()->addChild(p);
    Probe* child = Probe::create("c", nullptr);
    p->addChild(child);
    child->schedule(schedule_selector(Probe::tick), 0.5f);
    child->runAction(MoveBy::create(1.0f, Point(10, 0)));
    EXPECT_EQ(child->numberOfRunningActions(), 1u);

    // Holds the child across the gap between leaving the parent and being added again.
    child->retain();
    child->removeFromParentAndCleanup(false);  // kept, paused
    EXPECT_TRUE(h.director()->getScheduler()->isScheduled(schedule_selector(Probe::tick), child));
    EXPECT_EQ(child->numberOfRunningActions(), 1u);
    p->addChild(child);
    child->release();

    p->removeFromParent();  // cleanup reaches the grandchild
    EXPECT_FALSE(h.director()->getScheduler()->isScheduled(schedule_selector(Probe::tick), child));
    EXPECT_EQ(child->numberOfRunningActions(), 0u);
}

TEST(Node, ActionsStartPausedUntilRunning) {
    Harness h;
    Node* n = Node::create();
    // No parent holds the node during the first step, so it needs a reference of its own.
    n->retain();
    n->runAction(MoveBy::create(0.5f, Point(30, 0)));
    h.step(1.0f);
    // A full second, twice the length of the action, has passed without any movement. The action
    // has not used up that time either: it still covers the whole distance once the node runs.
    EXPECT_FLOAT_EQ(n->getPositionX(), 0);
    h.scene()->addChild(n);
    h.step(1.0f);
    EXPECT_NEAR(n->getPositionX(), 30, 1e-3);
    n->release();
}

TEST(Node, TransformsWithAnchorScaleAndRotation) {
    Harness h;
    Node* n = Node::create();
    n->setContentSize(Size(100, 50));
    n->setAnchorPoint(Point(0.5f, 0.5f));
    n->setPosition(200, 100);
    // The anchor is the centre, so the box starts half a size before the position: 200 - 50 = 150
    // and 100 - 25 = 75. Scaled by 2, the halves are 100 and 50, which gives 100 and 50.
    expectRect(n->boundingBox(), 150, 75, 100, 50);
    n->setScale(2);
    expectRect(n->boundingBox(), 100, 50, 200, 100);
    n->setRotation(90);  // clockwise: the long side turns upright
    // The turned box is 100 wide and 200 high around the same point: 200 - 50 = 150 and 100 - 100
    // = 0.
    expectRect(n->boundingBox(), 150, 0, 100, 200);
    // The node's top-right corner: right of the anchor turns downwards.
    Node* parent = Node::create();
    parent->setPosition(10, 20);
    parent->addChild(n);
    // The corner lies (50, 25) from the anchor, (100, 50) after scaling and (50, -100) after the
    // clockwise turn. Adding the position (200, 100) gives (250, 0), and the parent then adds (10,
    // 20).
    expectPoint(n->convertToWorldSpace(Point(100, 50)), 10 + 250, 20 + 0);
    expectPoint(n->convertToNodeSpace(Point(260, 20)), 100, 50);
    // The AR form measures from the anchor instead of the corner: 100 - 50 = 50 and 50 - 25 = 25.
    expectPoint(n->convertToNodeSpaceAR(Point(260, 20)), 50, 25);
    expectPoint(n->convertToWorldSpaceAR(Point(0, 0)), 210, 120);

    n->setRotation(30);
    Point local(12.5f, -7.0f);
    expectPoint(n->convertToNodeSpace(n->convertToWorldSpace(local)), local.x, local.y);
    // Unequal scales, one of them negative and so mirroring the node, must still be undone exactly
    // by the way back.
    n->setScaleX(1.5f);
    n->setScaleY(-0.5f);
    expectPoint(n->convertToNodeSpace(n->convertToWorldSpace(local)), local.x, local.y);
}

TEST(Node, BoundingBoxEdgesAndParentSpace) {
    Harness h;
    Node* n = Node::create();
    n->setContentSize(Size(40, 20));
    n->setPosition(5, 5);
    // With no anchor set the box starts at the position, and it ends at 5 + 40 = 45 and 5 + 20 =
    // 25. Both edges belong to it.
    Rect bb = n->boundingBox();
    EXPECT_TRUE(bb.containsPoint(Point(45, 25)));
    EXPECT_TRUE(bb.containsPoint(Point(5, 5)));
    EXPECT_FALSE(bb.containsPoint(Point(45.01f, 25)));
    // The parent's own transform is not part of the child's box.
    Node* p = Node::create();
    p->setScale(3);
    p->setPosition(100, 100);
    p->addChild(n);
    expectRect(n->boundingBox(), 5, 5, 40, 20);
}

TEST(Node, LayersAndScenesIgnoreTheAnchorForPosition) {
    Harness h;
    Layer* l = Layer::create();
    EXPECT_EQ(l->getContentSize(), Size(320, 480));
    EXPECT_TRUE(l->isIgnoreAnchorPointForPosition());
    l->setPosition(10, 20);
    expectRect(l->boundingBox(), 10, 20, 320, 480);
    l->ignoreAnchorPointForPosition(false);
    // Once the anchor counts, the box moves back by half its size, 160 and 240.
    expectRect(l->boundingBox(), 10 - 160, 20 - 240, 320, 480);

    Scene* s = Scene::create();
    EXPECT_TRUE(s->isIgnoreAnchorPointForPosition());
    EXPECT_EQ(s->getContentSize(), Size(320, 480));

    // Scaling a layer happens about its centre, its position stays its corner.
    Layer* k = Layer::create();
    k->setScale(0.5f);
    // Half the size is 160 by 240. Around the unmoved centre (160, 240) it starts at 160 - 80 = 80
    // and 240 - 120 = 120.
    expectRect(k->boundingBox(), 80, 120, 160, 240);
}

TEST(Node, VisitOrderAndTransforms) {
    Harness h;
    Events ev;
    Probe* root = Probe::create("root", &ev);
    root->setPosition(100, 0);
    Probe* back = Probe::create("back", &ev);
    Probe* mid = Probe::create("mid", &ev);
    Probe* front = Probe::create("front", &ev);
    Probe* hidden = Probe::create("hidden", &ev);
    Probe* underHidden = Probe::create("underHidden", &ev);
    root->addChild(front, 1);
    root->addChild(mid, 0);
    root->addChild(back, -1);
    root->addChild(hidden, 2);
    hidden->addChild(underHidden);
    hidden->setVisible(false);
    Probe* backChild = Probe::create("backChild", &ev);
    back->addChild(backChild, -5);
    front->setPosition(5, 6);
    front->setScale(2);

    RenderContext ctx(nullptr);
    root->visit(ctx);
    // Children with a negative z are drawn before their parent and the others after it, at each
    // level. A hidden node takes its whole subtree with it.
    EXPECT_EQ(ev, (Events{"backChild", "back", "root", "mid", "front"}));
    Point p = front->drawnWith.apply(Point(1, 1));
    // (1, 1) doubles to (2, 2), front's position makes it (7, 8), and root adds 100 to x.
    expectPoint(p, 107, 8);
    Point w = front->convertToWorldSpace(Point(1, 1));
    expectPoint(w, p.x, p.y);
    expectPoint(ctx.transform().apply(Point()), 0, 0);  // popped back
}

TEST(Node, RemovingNodesDuringVisitIsSafe) {
    Harness h;
    Events ev;
    Node* root = Node::create();
    root->retain();
    Probe* a = Probe::create("a", &ev);
    Probe* b = Probe::create("b", &ev);
    root->addChild(a);
    root->addChild(b);
    // Changes the child list while the parent is walking through it: a later sibling goes, and so
    // does the node being drawn.
    struct Remover : Probe {
        Node* victim = nullptr;
        void draw(RenderContext& ctx) override {
            Probe::draw(ctx);
            victim->removeFromParent();
            removeFromParent();
        }
    };
    auto* r = new Remover();
    r->name = "r";
    r->events = &ev;
    r->victim = b;
    root->addChild(r, -1);
    r->release();
    // After the drain the tree holds the only references to r and b, so the removals inside draw()
    // put their lifetime to the test. root survives because it was retained above.
    AutoreleasePool::getInstance()->drain();
    RenderContext ctx(nullptr);
    root->visit(ctx);
    EXPECT_EQ(ev, (Events{"r", "a"}));  // b left the tree before its turn
    EXPECT_EQ(root->getChildrenCount(), 1u);
    root->release();
}

TEST(Node, UserObjectRetained) {
    Harness h;
    long before = Ref::liveCount();
    {
        Node* n = new Node();
        Node* o = Node::create();
        n->setUserObject(o);
        AutoreleasePool::getInstance()->drain();
        // The pool has let go, so the reference taken by setUserObject is the only one left.
        EXPECT_EQ(o->retainCount(), 1u);
        // Setting null has to drop that reference; otherwise the live count would not return to
        // its first value.
        n->setUserObject(nullptr);
        n->release();
    }
    EXPECT_EQ(Ref::liveCount(), before);
}
