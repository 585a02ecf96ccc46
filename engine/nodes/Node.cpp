/*
 * Implements the scene tree: ownership and order of children, enter and exit callbacks,
 * transforms, drawing, and forwarding of timers and actions to the director's scheduler and action
 * manager. A parent holds one reference on each child, while the child's parent pointer is not
 * retained. Entering, exiting and drawing go from parent to children over retained copies of the
 * child list, because callbacks may change the tree meanwhile. The running and paused flags decide
 * whether new timers and actions start at once or wait.
 */
#include "engine/nodes/Node.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/input/Touch.h"
#include "engine/nodes/NodeDestructionHooks.h"
#include "engine/nodes/RenderContext.h"
#include "engine/scheduler/Scheduler.h"

namespace engine {

namespace {
// Shared by all parents, so a later insertion anywhere has a higher number. It starts at 1; 0
// marks a node that was never inserted.
uint64_t g_nextArrival = 1;

constexpr float kPi = 3.14159265358979323846f;

// Children retained for the length of a walk, so callbacks may remove them.
class ChildSnapshot {
public:
    // Copies the list as well as retaining its nodes, so changes to the parent's list cannot
    // invalidate the loop.
    explicit ChildSnapshot(const std::vector<Node*>& children) : m_nodes(children) {
        for (Node* n : m_nodes) n->retain();
    }
    ~ChildSnapshot() {
        for (Node* n : m_nodes) n->release();
    }
    // A copy would release the same nodes a second time.
    ChildSnapshot(const ChildSnapshot&) = delete;
    ChildSnapshot& operator=(const ChildSnapshot&) = delete;
    const std::vector<Node*>& nodes() const { return m_nodes; }

private:
    std::vector<Node*> m_nodes;
};
} // namespace

Node::Node() = default;

// The hooks run first, while the children and user object are still attached. A child that someone
// else also retains survives without a parent, and gets neither onExit nor cleanup from here.
Node::~Node() {
    NodeDestructionHooks::run(this);
    for (Node* child : m_children) {
        child->m_parent = nullptr;
        child->release();
    }
    m_children.clear();
    safeRelease(m_userObject);
}

bool Node::init() { return true; }

Scheduler* Node::getScheduler() const { return Director::getInstance()->getScheduler(); }
ActionManager* Node::getActionManager() const { return Director::getInstance()->getActionManager(); }

// --- tree ------------------------------------------------------------------

void Node::addChild(Node* child) {
    if (!child) {
        log("Node::addChild: null child ignored");
        return;
    }
    addChild(child, child->m_zOrder, child->m_tag);
}

void Node::addChild(Node* child, int zOrder) {
    if (!child) {
        log("Node::addChild: null child ignored");
        return;
    }
    addChild(child, zOrder, child->m_tag);
}

void Node::addChild(Node* child, int zOrder, int tag) {
    if (!child) {
        log("Node::addChild: null child ignored");
        return;
    }
    if (child->m_parent) {
        log("Node::addChild: the child already has a parent; ignored");
        return;
    }
    if (child == this) {
        log("Node::addChild: a node cannot be its own child; ignored");
        return;
    }
    // Taken before anything else sees the child; this is the reference that detachChild or the
    // destructor gives back.
    child->retain();
    child->m_tag = tag;
    insertChild(child, zOrder);
    child->m_parent = this;
    // The parent and list position are already set, so onEnter can use both. Under a parent that
    // is not running, the child enters later with it.
    if (m_running) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

// Relies on the list being sorted already, so a child's z must not change while it is in the list;
// reorderChild takes it out first. With z values -1, 0, 0, 5, a new child of z 0 goes to index 3,
// just before the 5.
void Node::insertChild(Node* child, int z) {
    child->m_zOrder = z;
    child->m_orderOfArrival = g_nextArrival++;
    // The newest arrival goes after every child of the same z.
    auto pos = std::upper_bound(m_children.begin(), m_children.end(), z,
                                [](int zz, const Node* n) { return zz < n->m_zOrder; });
    m_children.insert(pos, child);
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->m_parent != this) return;
    detachChild(child, cleanup);
}

void Node::detachChild(Node* child, bool cleanup) {
    auto it = std::find(m_children.begin(), m_children.end(), child);
    // The parent pointer can still be set when the child has left the list, as during a removal
    // already under way; that removal then finishes the job.
    if (it == m_children.end()) return;
    // Out of the list first: a removal from inside onExit finds nothing to do.
    // The list's reference now belongs to this call.
    m_children.erase(it);
    // An onExit override may remove its node before calling Node::onExit, when the node still
    // counts as running. The exiting mark prevents a second exit then.
    if (child->isRunning() && !child->m_exiting) exitNode(child, true);
    // Without cleanup, timers and actions stay registered but paused, and resume if the node is
    // added to a running parent again.
    if (cleanup) child->cleanup();
    child->m_parent = nullptr;
    // May destroy the child, so it must come last.
    child->release();
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    std::vector<Node*> children;
    // Emptying the list first means a callback that removes a sibling finds nothing to do, and a
    // child added by a callback goes into the fresh list and stays.
    children.swap(m_children);
    for (Node* child : children) {
        if (child->isRunning() && !child->m_exiting) exitNode(child, true);
        if (cleanup) child->cleanup();
        child->m_parent = nullptr;
    }
    // Released in a second pass, so siblings are still alive while the callbacks above run.
    for (Node* child : children) child->release();
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    // If the parent held the last reference, this node is destroyed inside the call; do not touch
    // members after it.
    if (m_parent) m_parent->removeChild(this, cleanup);
}

void Node::reorderChild(Node* child, int zOrder) {
    if (!child || child->m_parent != this) return;
    auto it = std::find(m_children.begin(), m_children.end(), child);
    if (it == m_children.end()) return;
    m_children.erase(it);
    // Gives a new arrival number, so even an unchanged z moves the child behind its equals and on
    // top of them when drawn.
    insertChild(child, zOrder);
}

Node* Node::getChildByTag(int tag) const {
    for (Node* child : m_children) {
        if (child->m_tag == tag) return child;
    }
    return nullptr;
}

void Node::setZOrder(int z) {
    if (m_parent) {
        m_parent->reorderChild(this, z);
    } else {
        m_zOrder = z;
    }
}

// --- life cycle ----------------------------------------------------------------

void Node::onEnter() {
    // Running before the children enter: a child added during their onEnter
    // enters once, through addChild.
    m_running = true;
    // Also clears a pause made by hand before the node entered.
    resumeSchedulerAndActions();
    ChildSnapshot snap(m_children);
    for (Node* child : snap.nodes()) {
        // Skips a child that an earlier sibling's callback has removed or moved elsewhere.
        if (child->m_parent == this) child->onEnter();
    }
}

void Node::onEnterTransitionDidFinish() {
    ChildSnapshot snap(m_children);
    for (Node* child : snap.nodes()) {
        if (child->m_parent == this) child->onEnterTransitionDidFinish();
    }
}

void Node::onExitTransitionDidStart() {
    ChildSnapshot snap(m_children);
    for (Node* child : snap.nodes()) {
        if (child->m_parent == this) child->onExitTransitionDidStart();
    }
}

void Node::onExit() {
    pauseSchedulerAndActions();
    // Cleared before the children exit, so a child added by one of their callbacks is not entered
    // under a parent that is leaving.
    m_running = false;
    ChildSnapshot snap(m_children);
    for (Node* child : snap.nodes()) {
        // No transition callback here: onExitTransitionDidStart walks the subtree by itself, and
        // passing true would repeat it at each level.
        if (child->m_parent == this) exitNode(child, false);
    }
}

// The caller must hold a reference on the node, since the callbacks may remove it and the mark is
// written afterwards. The old mark is put back rather than cleared, so a nested exit does not
// unmark the outer one.
void Node::exitNode(Node* n, bool transition) {
    bool was = n->m_exiting;
    n->m_exiting = true;
    if (transition) n->onExitTransitionDidStart();
    n->onExit();
    n->m_exiting = was;
}

// Independent of the running state: it drops timers and actions for this node first, then for its
// descendants.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllSelectors();
    ChildSnapshot snap(m_children);
    for (Node* child : snap.nodes()) child->cleanup();
}

// --- properties ------------------------------------------------------------------

void Node::setPosition(const Point& p) { m_position = p; }
void Node::setAnchorPoint(const Point& p) { m_anchorPoint = p; }

// The anchor is a fraction of the size: (0.5, 0.5) on 200 x 100 gives (100, 50).
Point Node::getAnchorPointInPoints() const {
    return Point(m_anchorPoint.x * m_contentSize.width, m_anchorPoint.y * m_contentSize.height);
}

void Node::setContentSize(const Size& s) { m_contentSize = s; }

void Node::setScale(float s) {
    m_scaleX = s;
    m_scaleY = s;
}
void Node::setScaleX(float s) { m_scaleX = s; }
void Node::setScaleY(float s) { m_scaleY = s; }
void Node::setRotation(float degrees) { m_rotation = degrees; }
void Node::setVisible(bool v) { m_visible = v; }
void Node::setOpacity(uint8_t o) { m_opacity = o; }
void Node::setColor(const Color3B& c) { m_color = c; }
void Node::ignoreAnchorPointForPosition(bool ignore) { m_ignoreAnchorPointForPosition = ignore; }
void Node::setUserObject(Ref* o) { assignRetained(m_userObject, o); }

// --- transforms --------------------------------------------------------------------

AffineTransform Node::nodeToParentTransform() const {
    Point ap = getAnchorPointInPoints();
    // Where the anchor lands in the parent.
    Point pivot = m_position;
    // The bottom-left corner then sits at the position when the node is unscaled and unrotated,
    // while scaling and rotation still turn about the anchor.
    if (m_ignoreAnchorPointForPosition) pivot = pivot + ap;

    float rad = m_rotation * kPi / 180.0f;
    float cs = 1.0f, sn = 0.0f;
    // An unrotated node keeps the exact values 1 and 0 and skips the trigonometry.
    if (m_rotation != 0.0f) {
        cs = std::cos(rad);
        sn = std::sin(rad);
    }
    // Clockwise in a y-up space: x' = x cos + y sin, y' = -x sin + y cos.
    AffineTransform t;
    // The matrix maps x' = a x + c y + tx and y' = b x + d y + ty, with scale applied before
    // rotation. At 90 degrees and scale 1, (1, 0) goes to about (0, -1): right turns to down.
    t.a = cs * m_scaleX;
    t.b = -sn * m_scaleX;
    t.c = sn * m_scaleY;
    t.d = cs * m_scaleY;
    // Chooses the translation that puts the anchor on the pivot. For size 100 x 50, anchor (0.5,
    // 0.5), scale 2 and position (200, 100), the anchor is (50, 25), so tx = 200 - 100 = 100 and
    // ty = 100 - 50 = 50.
    t.tx = pivot.x - (t.a * ap.x + t.c * ap.y);
    t.ty = pivot.y - (t.b * ap.x + t.d * ap.y);
    return t;
}

AffineTransform Node::parentToNodeTransform() const { return nodeToParentTransform().inverted(); }

AffineTransform Node::nodeToWorldTransform() const {
    AffineTransform t = nodeToParentTransform();
    // Goes outwards from the node, so the order of concatenation matters. Nothing is cached: each
    // call walks up to the root.
    for (const Node* p = m_parent; p; p = p->m_parent) t = t.concat(p->nodeToParentTransform());
    return t;
}

AffineTransform Node::worldToNodeTransform() const { return nodeToWorldTransform().inverted(); }

Point Node::convertToNodeSpace(const Point& worldPoint) const {
    return worldToNodeTransform().apply(worldPoint);
}

Point Node::convertToWorldSpace(const Point& nodePoint) const {
    return nodeToWorldTransform().apply(nodePoint);
}

Point Node::convertToNodeSpaceAR(const Point& worldPoint) const {
    // Makes the anchor point the origin: a world point lying on the anchor gives (0, 0).
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Point Node::convertToWorldSpaceAR(const Point& nodePoint) const {
    // The anchor offset is in node space, so it is added before the transform, not after.
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Point Node::convertTouchToNodeSpace(const Touch* touch) const {
    return touch ? convertToNodeSpace(touch->getLocation()) : Point();
}

Point Node::convertTouchToNodeSpaceAR(const Touch* touch) const {
    return touch ? convertToNodeSpaceAR(touch->getLocation()) : Point();
}

// Covers this node's content size alone; children reaching beyond it do not count.
Rect Node::boundingBox() const {
    return nodeToParentTransform().applyRect(Rect(0, 0, m_contentSize.width, m_contentSize.height));
}

// --- drawing -----------------------------------------------------------------------------

void Node::visit(RenderContext& ctx) {
    if (!m_visible) return;
    ctx.pushTransform(nodeToParentTransform());
    // The children retained for the pass, as ChildSnapshot does, on one
    // stack that every visit shares (by index: nested visits grow it).
    static std::vector<Node*> stack;
    // The count is fixed here, so a child added during the pass is first drawn in the next one.
    // With base 3 and two children this visit owns slots 3 and 4, and a nested visit starts at 5.
    const std::size_t base = stack.size(), count = m_children.size();
    for (Node* child : m_children) {
        child->retain();
        stack.push_back(child);
    }
    std::size_t i = 0;
    // A child removed earlier in this pass is not drawn.
    for (; i < count && stack[base + i]->m_zOrder < 0; ++i) {
        if (stack[base + i]->m_parent == this) stack[base + i]->visit(ctx);
    }
    // The index carries on from the first loop, which depends on the sorted list: for z values -2,
    // -1, 0, 3 it stops at 2, so two children are drawn behind the node and two in front.
    draw(ctx);
    for (; i < count; ++i) {
        if (stack[base + i]->m_parent == this) stack[base + i]->visit(ctx);
    }
    for (i = 0; i < count; ++i) stack[base + i]->release();
    // Drops this visit's slots and leaves those of the enclosing visits in place.
    stack.resize(base);
    ctx.popTransform();
}

void Node::draw(RenderContext& ctx) {}

// --- timers --------------------------------------------------------------------------------

void Node::schedule(SEL_SCHEDULE selector) { schedule(selector, 0.0f, kRepeatForever, 0.0f); }

void Node::schedule(SEL_SCHEDULE selector, float interval) {
    schedule(selector, interval, kRepeatForever, 0.0f);
}

void Node::schedule(SEL_SCHEDULE selector, float interval, unsigned int repeat, float delay) {
    // The paused state is read at the time of the call, so a timer set up in init waits until
    // onEnter resumes the node.
    getScheduler()->scheduleSelector(selector, this, interval, repeat, delay, startsPaused());
}

// A repeat count of 0 means one run with no repeats.
void Node::scheduleOnce(SEL_SCHEDULE selector, float delay) { schedule(selector, 0.0f, 0, delay); }

void Node::unschedule(SEL_SCHEDULE selector) { getScheduler()->unscheduleSelector(selector, this); }

void Node::unscheduleAllSelectors() { getScheduler()->unscheduleAllForTarget(this); }

void Node::scheduleUpdate() { scheduleUpdateWithPriority(0); }

void Node::scheduleUpdateWithPriority(int priority) {
    getScheduler()->scheduleUpdateForTarget(this, priority, startsPaused());
}

void Node::unscheduleUpdate() { getScheduler()->unscheduleUpdateForTarget(this); }

void Node::update(float dt) {}

// Affects this node and not its children. The flag is no counter: one resume ends several pauses.
void Node::pauseSchedulerAndActions() {
    m_schedulerPaused = true;
    getScheduler()->pauseTarget(this);
    getActionManager()->pauseTarget(this);
}

void Node::resumeSchedulerAndActions() {
    m_schedulerPaused = false;
    getScheduler()->resumeTarget(this);
    getActionManager()->resumeTarget(this);
}

// --- actions ---------------------------------------------------------------------------------

Action* Node::runAction(Action* action) {
    if (!action) {
        log("Node::runAction: null action ignored");
        return nullptr;
    }
    // An action given to a node that is not running yet is added paused, and onEnter sets it
    // going.
    getActionManager()->addAction(action, this, startsPaused());
    return action;
}

void Node::stopAllActions() { getActionManager()->removeAllActionsFromTarget(this); }

void Node::stopAction(Action* action) {
    // Passes the action without this node, whereas stopActionByTag restricts the search to this
    // node.
    if (action) getActionManager()->removeAction(action);
}

void Node::stopActionByTag(int tag) { getActionManager()->removeActionByTag(tag, this); }

Action* Node::getActionByTag(int tag) const { return getActionManager()->getActionByTag(tag, this); }

unsigned int Node::numberOfRunningActions() const {
    return getActionManager()->numberOfRunningActionsInTarget(this);
}

} // namespace engine
