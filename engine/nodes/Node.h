#pragma once
// The scene-graph node. Children are kept sorted by (z, arrival); the last
// child is drawn on top. A node's timers and actions are paused until it is
// running (in the tree under the running scene), pause at onExit and resume
// at onEnter.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Selectors.h"
#include "engine/base/Types.h"

namespace engine {

class Action;
class ActionManager;
class RenderContext;
class Scheduler;
class Touch;

// The per-node camera: plain values that the orbit-camera action changes.
struct Camera {
    float eyeX = 0, eyeY = 0, eyeZ = 1;
    float centerX = 0, centerY = 0, centerZ = 0;
    float upX = 0, upY = 1, upZ = 0;
    bool isDirty = false;
    void restore() { *this = Camera(); }
};

constexpr int kNodeTagInvalid = -1;
// repeat count meaning "for ever" for schedule(selector, interval, repeat, delay)
constexpr unsigned int kRepeatForever = 0xfffffffe;

class Node : public Ref {
public:
    ENGINE_CREATE_FUNC(Node)
    Node();
    // Runs the NodeDestructionHooks: registrations kept for the node end.
    ~Node() override;
    virtual bool init();

    // --- tree -----------------------------------------------------------
    // addChild(child) uses the child's own z order.
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int zOrder);
    virtual void addChild(Node* child, int zOrder, int tag);
    // Ignores a node that is not a child.
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    virtual void removeAllChildrenWithCleanup(bool cleanup = true);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    virtual void reorderChild(Node* child, int zOrder);
    // First child with the tag, or null.
    Node* getChildByTag(int tag) const;
    const std::vector<Node*>& getChildren() const { return m_children; }
    std::size_t getChildrenCount() const { return m_children.size(); }
    Node* getParent() const { return m_parent; }
    void setParent(Node* parent) { m_parent = parent; }

    // --- life cycle ---------------------------------------------------------
    // May be called directly on a node that stays in the tree.
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExit();
    virtual void onExitTransitionDidStart();
    // Stops actions and timers, recursively.
    virtual void cleanup();
    bool isRunning() const { return m_running; }

    // --- properties ---------------------------------------------------------
    virtual void setPosition(const Point& p);
    void setPosition(float x, float y) { setPosition(Point(x, y)); }
    const Point& getPosition() const { return m_position; }
    float getPositionX() const { return m_position.x; }
    float getPositionY() const { return m_position.y; }
    void setPositionX(float x) { setPosition(Point(x, m_position.y)); }
    void setPositionY(float y) { setPosition(Point(m_position.x, y)); }

    virtual void setAnchorPoint(const Point& p);
    const Point& getAnchorPoint() const { return m_anchorPoint; }
    Point getAnchorPointInPoints() const;

    virtual void setContentSize(const Size& s);
    const Size& getContentSize() const { return m_contentSize; }

    virtual void setScale(float s);
    virtual void setScaleX(float s);
    virtual void setScaleY(float s);
    // Meaningful when scaleX == scaleY.
    float getScale() const { return m_scaleX; }
    float getScaleX() const { return m_scaleX; }
    float getScaleY() const { return m_scaleY; }

    // Degrees, clockwise.
    virtual void setRotation(float degrees);
    float getRotation() const { return m_rotation; }

    virtual void setVisible(bool v);
    bool isVisible() const { return m_visible; }

    // Opacity and colour belong to the node; they do not pass to children.
    virtual void setOpacity(uint8_t o);
    uint8_t getOpacity() const { return m_opacity; }
    virtual void setColor(const Color3B& c);
    const Color3B& getColor() const { return m_color; }

    void setTag(int tag) { m_tag = tag; }
    int getTag() const { return m_tag; }
    // On a node that is already a child this is parent->reorderChild(this, z),
    // so the parent's order stays sorted.
    void setZOrder(int z);
    int getZOrder() const { return m_zOrder; }
    // Grows with every insertion or reorder; breaks ties between equal z.
    uint64_t getOrderOfArrival() const { return m_orderOfArrival; }

    // Layers and scenes ignore the anchor point for their position.
    void ignoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return m_ignoreAnchorPointForPosition; }

    void setUserData(void* d) { m_userData = d; }
    void* getUserData() const { return m_userData; }
    // Retained.
    void setUserObject(Ref* o);
    Ref* getUserObject() const { return m_userObject; }

    Camera& getCamera() { return m_camera; }
    const Camera& getCamera() const { return m_camera; }

    // --- transforms ---------------------------------------------------------
    AffineTransform nodeToParentTransform() const;
    AffineTransform parentToNodeTransform() const;
    AffineTransform nodeToWorldTransform() const;
    AffineTransform worldToNodeTransform() const;
    Point convertToNodeSpace(const Point& worldPoint) const;
    Point convertToWorldSpace(const Point& nodePoint) const;
    // Relative to the anchor point.
    Point convertToNodeSpaceAR(const Point& worldPoint) const;
    Point convertToWorldSpaceAR(const Point& nodePoint) const;
    Point convertTouchToNodeSpace(const Touch* touch) const;
    Point convertTouchToNodeSpaceAR(const Touch* touch) const;
    // In the parent's space.
    Rect boundingBox() const;

    // --- drawing --------------------------------------------------------------
    // Draws children with z < 0, then the node, then the rest; skips
    // invisible nodes and their subtrees.
    virtual void visit(RenderContext& ctx);
    // The node's own drawing; nothing for a plain node.
    virtual void draw(RenderContext& ctx);

    // --- timers ---------------------------------------------------------------
    // Every frame.
    void schedule(SEL_SCHEDULE selector);
    // Repeating; the callback gets the time since it last ran. Scheduling a
    // selector again updates its interval.
    void schedule(SEL_SCHEDULE selector, float interval);
    void schedule(SEL_SCHEDULE selector, float interval, unsigned int repeat, float delay);
    // Once after delay (0: on the next frame).
    void scheduleOnce(SEL_SCHEDULE selector, float delay);
    void unschedule(SEL_SCHEDULE selector);
    void unscheduleAllSelectors();
    // Calls update(dt) every frame.
    void scheduleUpdate();
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    virtual void update(float dt);
    void pauseSchedulerAndActions();
    void resumeSchedulerAndActions();
    // The director's.
    Scheduler* getScheduler() const;
    ActionManager* getActionManager() const;

    // --- actions --------------------------------------------------------------
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    unsigned int numberOfRunningActions() const;

    // --- description ------------------------------------------------------------
    // Type name used by tree dumps and queries ("Node", "Sprite", ...).
    virtual std::string typeName() const { return "Node"; }
    // The text a node shows (labels, buttons with a title); empty for nodes
    // without text. Test queries find nodes by it.
    virtual std::string queryText() const { return std::string(); }

protected:
    // Keeps children sorted by (z, arrival).
    void insertChild(Node* child, int z);
    void detachChild(Node* child, bool cleanup);
    // New timers and actions start paused: not running, or paused by hand.
    bool startsPaused() const { return !m_running || m_schedulerPaused; }
    // onExitTransitionDidStart + onExit on a child, marked as exiting.
    static void exitNode(Node* n, bool transition);

    std::vector<Node*> m_children;
    Node* m_parent = nullptr;
    bool m_running = false;
    // Set by pauseSchedulerAndActions, so timers and actions added later
    // start paused too.
    bool m_schedulerPaused = false;
    // Inside an onExit the tree started: removing the node from there does
    // not exit it a second time.
    bool m_exiting = false;

    Point m_position;
    Point m_anchorPoint;
    Size m_contentSize;
    float m_scaleX = 1.0f, m_scaleY = 1.0f;
    float m_rotation = 0.0f;
    bool m_visible = true;
    uint8_t m_opacity = 255;
    Color3B m_color;
    int m_tag = kNodeTagInvalid;
    int m_zOrder = 0;
    uint64_t m_orderOfArrival = 0;
    bool m_ignoreAnchorPointForPosition = false;
    void* m_userData = nullptr;
    Ref* m_userObject = nullptr;
    Camera m_camera;
};

} // namespace engine
