#pragma once
// A window onto a larger content node (the container).
//
// Geometry. The view's own content size is its view size; its bottom-left
// corner is its position (it is a layer). The content offset is the
// container's position in the view's space: (0, 0) puts the content's
// bottom-left corner on the view's, so for a vertical view offset y = 0 shows
// the bottom of the content and offset y = viewHeight - contentHeight its
// top. The offset limits are min = view size - content size x zoom and
// max = (0, 0) on each axis. setContentOffset never clamps: code may place
// the content anywhere; only dragging and the bounce back after it respect
// the limits. When the content is smaller than the view on an axis, its rest
// place is the left edge (x 0) and the top edge (y = min y).
//
// Children. addChild puts nodes into the container, in content coordinates;
// removeChild and removeAllChildren act on the container's children. The
// container is a plain node unless one is given; setContainer replaces it.
//
// Touch. On by default, registered as a standard (all at once) delegate at
// the touch priority; changing the priority, the mode or the swallow flag
// re-registers it (Layer). Every touch handler works per touch: the standard
// handlers pass each touch of the event to onTouchBegan / Moved / Ended /
// Cancelled, so the view behaves the same when an owner registers it as a
// targeted delegate instead, and a subclass overrides those four. A touch is
// taken only while the view and its ancestors are visible, when it falls
// inside the view's rectangle, and while fewer than two are tracked and the
// first has not moved yet. One touch drags the content by the finger's move
// in the view's space, along the view's direction, while the finger stays
// inside the view; two touches pinch the zoom scale (between the min and max
// scale, both 1 by default, so no zoom unless allowed).
//
// Motion. When a finger that moved lifts, the content decelerates on the
// clock: it keeps the last move's distance per 1/60 s, shrinking by 5 % per
// 1/60 s, until it is under a point per frame; a finger that rested more
// than 0.1 s before lifting does not fling. Then the content goes back to
// its limits in 0.15 s. With bounce on, a drag or a fling may pass the
// limits by a fifth of the view size (the scroll insets); with bounce off it
// stops at the limits. Animated offsets move linearly over their duration on
// the clock. Timers run only while the view is running, like every node's.
// A touch-down on the view, setContentOffset without animation and the
// owner's stop calls end the motion in progress.
//
// Drawing. With clipping on (the default), children are drawn only inside
// the view's rectangle, as a scissor in target pixels.

#include <vector>

#include "engine/nodes/Layer.h"

namespace engine {

class ScrollViewDelegate;
class Touch;

enum class ScrollViewDirection { Horizontal, Vertical, Both };

class ScrollView : public Layer {
public:
    // A 0 x 0 view with a plain container.
    static ScrollView* create();
    // container: the content node (null: a plain node); retained as a child.
    static ScrollView* create(const Size& viewSize, Node* container = nullptr);
    ScrollView();
    ~ScrollView() override;
    bool init() override;
    virtual bool initWithViewSize(const Size& viewSize, Node* container = nullptr);

    // --- geometry ---------------------------------------------------------
    virtual void setViewSize(const Size& size);
    const Size& getViewSize() const { return m_viewSize; }

    // The container's content size (the scrollable area).
    void setContentSize(const Size& size) override;
    const Size& getContentSize() const;

    // Replaces the container (the old one is removed with clean-up); null is
    // ignored. The new one gets anchor (0, 0) and keeps its position.
    void setContainer(Node* container);
    Node* getContainer() const { return m_container; }

    void setDirection(ScrollViewDirection direction) { m_direction = direction; }
    ScrollViewDirection getDirection() const { return m_direction; }

    // --- offset -------------------------------------------------------------
    // animated: over kAnimatedScrollDuration.
    void setContentOffset(const Point& offset, bool animated = false);
    // Moves there linearly over the duration on the clock (at once for a
    // duration of 0 or less).
    void setContentOffsetInDuration(const Point& offset, float duration);
    Point getContentOffset() const;

    Point getMinContainerOffset() const;
    Point getMaxContainerOffset() const;
    // The bounds a drag or a fling keeps to: the limits, widened by the
    // bounce distance when bounce is on.
    Point getMinScrollInset() const;
    Point getMaxScrollInset() const;
    // Where the content rests: the offset clamped to the limits (left and
    // top edges for content smaller than the view).
    Point restingOffset(const Point& offset) const;

    // --- zoom ---------------------------------------------------------------
    // The container's scale, kept between min and max scale; the point at
    // the view's centre stays in place.
    void setZoomScale(float scale);
    float getZoomScale() const;
    void setMinScale(float scale) { m_minScale = scale; }
    void setMaxScale(float scale) { m_maxScale = scale; }
    float getMinScale() const { return m_minScale; }
    float getMaxScale() const { return m_maxScale; }

    // --- behaviour ------------------------------------------------------------
    void setBounceable(bool bounce) { m_bounceable = bounce; }
    bool isBounceable() const { return m_bounceable; }
    void setClippingToBounds(bool clip) { m_clippingToBounds = clip; }
    bool isClippingToBounds() const { return m_clippingToBounds; }

    // Turning touch off also forgets the tracked touches.
    void setTouchEnabled(bool enabled) override;

    // A finger is down and dragging (one tracked touch).
    bool isDragging() const { return m_dragging; }
    bool isTouchMoved() const { return m_touchMoved; }
    bool isDecelerating() const { return m_decelerating; }
    bool isAnimatingScroll() const { return m_animating; }
    // Stops a fling where it is (no bounce back).
    void stopDeceleration();
    // Stops an animated offset (or a bounce back) where it is.
    void stopAnimatedScroll();
    // Moves the content to its resting offset, animated or at once.
    void relocateContainer(bool animated);

    // Not retained.
    void setDelegate(ScrollViewDelegate* delegate) { m_delegate = delegate; }
    ScrollViewDelegate* getDelegate() const { return m_delegate; }

    // The view and all its ancestors are visible.
    bool isVisibleInTree() const;
    // Whether a world point lies in the view's rectangle.
    bool containsWorldPoint(const Point& worldPoint) const;
    // The view's rectangle in target pixels under ctx's transform (the
    // scissor that clipping pushes).
    Rect viewRectInTarget(const RenderContext& ctx) const;

    // --- children go to the container -------------------------------------------
    using Layer::addChild;
    void addChild(Node* child, int zOrder, int tag) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup = true) override;

    void onEnter() override;
    void onExit() override;
    void visit(RenderContext& ctx) override;

    // --- touch ---------------------------------------------------------------------
    // The per-touch handlers (see the header comment); subclasses override them.
    bool onTouchBegan(Touch* touch) override;
    void onTouchMoved(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;
    void onTouchCancelled(Touch* touch) override;
    // Route each touch of the event to the handlers above.
    void onTouchesBegan(const std::vector<Touch*>& touches) override;
    void onTouchesMoved(const std::vector<Touch*>& touches) override;
    void onTouchesEnded(const std::vector<Touch*>& touches) override;
    void onTouchesCancelled(const std::vector<Touch*>& touches) override;

    std::string typeName() const override { return "ScrollView"; }

    static constexpr float kAnimatedScrollDuration = 0.15f;
    static constexpr float kBounceDuration = 0.15f;
    // Of the view size, on each axis.
    static constexpr float kBounceDistanceRatio = 0.2f;
    static constexpr float kDecelerationRate = 0.95f;

protected:
    // Every offset change ends here; the base tells the delegate. A table
    // view lays out its cells first.
    virtual void onContentOffsetChanged();
    virtual void onZoomChanged();
    // Moves the container without stopping motion in progress.
    void applyContentOffset(const Point& offset);
    // Keeps an offset inside the scroll insets.
    Point clampToScrollInsets(const Point& offset) const;
    // The part of a move the direction allows.
    Point restrictToDirection(const Point& move) const;
    // Starts a fling with m_scrollDistance per 1/60 s.
    void startDeceleration();

    // The tracked touches, in the order they were taken (at most two). The
    // view holds a reference to each.
    const std::vector<Touch*>& getTouches() const { return m_touches; }
    bool isTracking(const Touch* touch) const;
    void trackTouch(Touch* touch);
    void forgetTouch(Touch* touch);
    void forgetAllTouches();

    Node* m_container = nullptr;
    ScrollViewDelegate* m_delegate = nullptr;
    ScrollViewDirection m_direction = ScrollViewDirection::Both;
    Size m_viewSize;
    // One finger down: it may drag.
    bool m_dragging = false;
    // The dragging finger moved since it went down.
    bool m_touchMoved = false;
    // Last point of the dragging finger (or the pinch's midpoint), view space.
    Point m_touchPoint;
    // The last move applied to the offset; the fling's speed per 1/60 s.
    Point m_scrollDistance;
    // Distance between the two pinching touches at their start, view space.
    float m_touchLength = 0;
    float m_pinchStartScale = 1;
    // Director time of the last move.
    double m_lastMoveTime = 0;
    bool m_bounceable = true;
    bool m_clippingToBounds = true;
    float m_minScale = 1;
    float m_maxScale = 1;

private:
    void decelerationStep(float dt);
    void animationStep(float dt);
    template <class F>
    void callDelegate(F&& f);

    std::vector<Touch*> m_touches;
    // Touches routed through the standard handlers that onTouchBegan took.
    std::vector<Touch*> m_claimed;
    bool m_decelerating = false;
    bool m_animating = false;
    Point m_animFrom;
    Point m_animTo;
    float m_animDuration = 0;
    float m_animElapsed = 0;
};

} // namespace engine
