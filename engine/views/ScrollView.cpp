/*
 * Scrolls and zooms a content node by setting its position and scale, and tells a delegate about
 * both. Drags, fling steps, animation steps and offsets set by code all reach applyContentOffset,
 * which moves the container and then notifies. The touch handlers fill m_scrollDistance,
 * startDeceleration turns it into a timed fling, and once that is slow relocateContainer animates
 * back to the limits. Fling and animation are separate timers, and starting either stops the
 * other. Calls written with Layer:: or Node:: bypass this class's overrides, which redirect to the
 * container.
 */
#include "engine/views/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/base/RetainScope.h"
#include "engine/director/Director.h"
#include "engine/input/Touch.h"
#include "engine/nodes/RenderContext.h"
#include "engine/render/Canvas.h"
#include "engine/views/ScrollViewDelegate.h"

namespace engine {

namespace {
// A fling ends below this speed, in points per 1/60 s.
constexpr float kMinFlingSpeed = 1.0f;
// A finger resting this long before it lifts does not fling.
constexpr double kFlingMaxRest = 0.1;

// With lo above hi the result is lo, so restingOffset compares the limits before it clamps.
float clampf(float v, float lo, float hi) { return std::max(lo, std::min(v, hi)); }
} // namespace

ScrollView* ScrollView::create() {
    auto* v = new ScrollView();
    if (v->init()) {
        v->autorelease();
        return v;
    }
    delete v;
    return nullptr;
}

ScrollView* ScrollView::create(const Size& viewSize, Node* container) {
    auto* v = new ScrollView();
    if (v->initWithViewSize(viewSize, container)) {
        v->autorelease();
        return v;
    }
    delete v;
    return nullptr;
}

ScrollView::ScrollView() { m_touchMode = TouchMode::AllAtOnce; }

ScrollView::~ScrollView() {
    // Tracked and claimed touches each hold a reference that has to be given back here.
    forgetAllTouches();
    safeRelease(m_container);
}

bool ScrollView::init() { return initWithViewSize(Size(), nullptr); }

bool ScrollView::initWithViewSize(const Size& viewSize, Node* container) {
    if (!Layer::init()) return false;
    if (!container) container = Node::create();
    if (!container) return false;
    // setContainer refuses a node that already has a parent. m_container then stays null, init
    // fails and create returns null.
    setContainer(container);
    if (!m_container) return false;
    setViewSize(viewSize);
    setTouchEnabled(true);
    return true;
}

// --- geometry ---------------------------------------------------------------------------

void ScrollView::setViewSize(const Size& size) {
    m_viewSize = size;
    // The override of setContentSize would resize the container, so the view's own size is set
    // through Node. The content offset is left as it is.
    Node::setContentSize(size);
}

void ScrollView::setContentSize(const Size& size) {
    if (m_container) {
        m_container->setContentSize(size);
    } else {
        Node::setContentSize(size);
    }
}

const Size& ScrollView::getContentSize() const {
    return m_container ? m_container->getContentSize() : Node::getContentSize();
}

void ScrollView::setContainer(Node* container) {
    if (!container || container == m_container) return;
    if (container->getParent()) {
        log("ScrollView::setContainer: the container already has a parent; ignored");
        return;
    }
    // The old container loses two references: the one held as a child and the view's own.
    // Layer::removeChild is needed because this class's removeChild refuses the container.
    if (m_container) {
        Layer::removeChild(m_container, true);
        m_container->release();
    }
    m_container = container;
    m_container->retain();
    // With the anchor at the corner, the position is the content's bottom-left and scaling grows
    // up and right from it. The offset limits rely on both.
    m_container->setAnchorPoint(Point(0, 0));
    Layer::addChild(m_container, 0, m_container->getTag());
}

// --- offset -------------------------------------------------------------------------------

Point ScrollView::getContentOffset() const { return m_container ? m_container->getPosition() : Point(); }

void ScrollView::setContentOffset(const Point& offset, bool animated) {
    if (animated) {
        setContentOffsetInDuration(offset, kAnimatedScrollDuration);
        return;
    }
    stopDeceleration();
    stopAnimatedScroll();
    applyContentOffset(offset);
}

void ScrollView::setContentOffsetInDuration(const Point& offset, float duration) {
    // Written as a negation so that NaN also takes the immediate path.
    if (!(duration > 0)) {
        setContentOffset(offset, false);
        return;
    }
    stopDeceleration();
    // A call during an animation starts afresh from the current offset and reuses the timer that
    // is already scheduled.
    m_animFrom = getContentOffset();
    m_animTo = offset;
    m_animDuration = duration;
    m_animElapsed = 0;
    if (!m_animating) {
        m_animating = true;
        schedule(schedule_selector(ScrollView::animationStep));
    }
}

void ScrollView::animationStep(float dt) {
    m_animElapsed += dt;
    // Within 10 microseconds counts as done, as for timers: frames of 1/60 s
    // end a 0.5 s animation on frame 30.
    float t = m_animElapsed >= m_animDuration - 1e-5f ? 1.0f : m_animElapsed / m_animDuration;
    // Moving y from 0 to -90 in 0.15 s, a first frame of 1/60 s gives t = 0.111 and y = -10; frame
    // 9 ends it.
    Point p = m_animFrom + (m_animTo - m_animFrom) * t;
    if (t >= 1.0f) {
        // The end point is taken as given, free of rounding. The timer stops before the offset is
        // applied, so an animation the delegate starts from its callback is not cancelled.
        p = m_animTo;
        stopAnimatedScroll();
    }
    RetainScope keepSelf(this);
    applyContentOffset(p);
}

void ScrollView::stopAnimatedScroll() {
    if (!m_animating) return;
    m_animating = false;
    unschedule(schedule_selector(ScrollView::animationStep));
}

void ScrollView::applyContentOffset(const Point& offset) {
    if (!m_container) return;
    // The position is set before the notification, so getContentOffset already returns the new
    // value inside the callback.
    m_container->setPosition(offset);
    onContentOffsetChanged();
}

void ScrollView::onContentOffsetChanged() {
    callDelegate([this](ScrollViewDelegate* d) { d->scrollViewDidScroll(this); });
}

void ScrollView::onZoomChanged() {
    callDelegate([this](ScrollViewDelegate* d) { d->scrollViewDidZoom(this); });
}

template <class F>
void ScrollView::callDelegate(F&& f) {
    if (!m_delegate) return;
    // The callback may replace m_delegate or drop the last reference to the view, hence the local
    // pointer and the two scopes. For a delegate that is not a Ref the cast gives null, and its
    // owner must keep it alive during the call.
    ScrollViewDelegate* d = m_delegate;
    RetainScope keepDelegate(dynamic_cast<Ref*>(d));
    RetainScope keepSelf(this);
    f(d);
}

Point ScrollView::getMinContainerOffset() const {
    const Size& c = getContentSize();
    float sx = m_container ? m_container->getScaleX() : 1.0f;
    float sy = m_container ? m_container->getScaleY() : 1.0f;
    // A view 200 high with content 500 high gives -300 at scale 1 and -800 at scale 2. Content 150
    // high gives +50, above the maximum of 0; the other methods recognise small content by this
    // reversed order.
    return Point(m_viewSize.width - c.width * sx, m_viewSize.height - c.height * sy);
}

Point ScrollView::getMaxContainerOffset() const { return Point(0, 0); }

Point ScrollView::restingOffset(const Point& offset) const {
    Point lo = getMinContainerOffset();
    Point hi = getMaxContainerOffset();
    // Content narrower than the view rests at the left edge; lower than the
    // view, at the top edge.
    float x = lo.x <= hi.x ? clampf(offset.x, lo.x, hi.x) : hi.x;
    // For a view 200 high and content 150 high, lo.y is 50: the content spans 50 to 200 and
    // touches the top edge.
    float y = lo.y <= hi.y ? clampf(offset.y, lo.y, hi.y) : lo.y;
    return Point(x, y);
}

Point ScrollView::getMinScrollInset() const {
    Point lo = getMinContainerOffset();
    Point hi = getMaxContainerOffset();
    if (m_bounceable) {
        // Taking the smaller limit keeps the range in order for small content too. With a view 200
        // high, content of 500 may go from -340 to 40, and content of 150 from -40 to 90.
        return Point(std::min(lo.x, hi.x) - m_viewSize.width * kBounceDistanceRatio,
                     std::min(lo.y, hi.y) - m_viewSize.height * kBounceDistanceRatio);
    }
    // Used only on axes where the content is smaller than the view; there the result does not
    // depend on the argument. Minimum and maximum then coincide, so without bounce such an axis
    // cannot be dragged.
    Point rest = restingOffset(Point());
    return Point(lo.x <= hi.x ? lo.x : rest.x, lo.y <= hi.y ? lo.y : rest.y);
}

Point ScrollView::getMaxScrollInset() const {
    Point lo = getMinContainerOffset();
    Point hi = getMaxContainerOffset();
    if (m_bounceable) {
        return Point(std::max(lo.x, hi.x) + m_viewSize.width * kBounceDistanceRatio,
                     std::max(lo.y, hi.y) + m_viewSize.height * kBounceDistanceRatio);
    }
    Point rest = restingOffset(Point());
    return Point(lo.x <= hi.x ? hi.x : rest.x, lo.y <= hi.y ? hi.y : rest.y);
}

Point ScrollView::clampToScrollInsets(const Point& offset) const {
    Point lo = getMinScrollInset();
    Point hi = getMaxScrollInset();
    return Point(clampf(offset.x, lo.x, hi.x), clampf(offset.y, lo.y, hi.y));
}

Point ScrollView::restrictToDirection(const Point& move) const {
    switch (m_direction) {
    case ScrollViewDirection::Horizontal: return Point(move.x, 0);
    case ScrollViewDirection::Vertical: return Point(0, move.y);
    case ScrollViewDirection::Both: break;
    }
    return move;
}

void ScrollView::relocateContainer(bool animated) {
    Point target = restingOffset(getContentOffset());
    // Content already at rest causes no motion and no delegate call.
    if (target == getContentOffset()) return;
    if (animated) {
        setContentOffsetInDuration(target, kBounceDuration);
    } else {
        setContentOffset(target, false);
    }
}

// --- deceleration -----------------------------------------------------------------------------

void ScrollView::startDeceleration() {
    // The speed is not checked here. With m_scrollDistance at zero the first step finds it slow
    // and goes straight to the return to the limits, which onTouchEnded uses for a rested finger.
    stopAnimatedScroll();
    if (!m_decelerating) {
        m_decelerating = true;
        schedule(schedule_selector(ScrollView::decelerationStep));
    }
}

void ScrollView::stopDeceleration() {
    if (!m_decelerating) return;
    m_decelerating = false;
    unschedule(schedule_selector(ScrollView::decelerationStep));
}

void ScrollView::decelerationStep(float dt) {
    if (m_dragging) {
        stopDeceleration();
        return;
    }
    // Scaling by elapsed frames keeps the speed independent of the frame rate. At dt = 1/30 s,
    // frames is 2: a distance of 10 moves the content 20 points and then shrinks to 10 x 0.95 x
    // 0.95 = 9.025.
    float frames = dt * 60.0f;
    Point wanted = getContentOffset() + m_scrollDistance * frames;
    Point next = clampToScrollInsets(wanted);
    // An axis that hit its bound stops moving.
    if (next.x != wanted.x) m_scrollDistance.x = 0;
    if (next.y != wanted.y) m_scrollDistance.y = 0;
    m_scrollDistance = m_scrollDistance * std::pow(kDecelerationRate, frames);
    bool slow = std::fabs(m_scrollDistance.x) < kMinFlingSpeed && std::fabs(m_scrollDistance.y) < kMinFlingSpeed;
    RetainScope keepSelf(this);
    // The timer stops before the offset is applied, because that call runs delegate and subclass
    // code. The flags are read again afterwards, so a fling or drag begun there is not overridden
    // by the return to the limits.
    if (slow) stopDeceleration();
    applyContentOffset(next);
    if (slow && !m_decelerating && !m_dragging) relocateContainer(true);
}

// --- zoom -------------------------------------------------------------------------------------

float ScrollView::getZoomScale() const { return m_container ? m_container->getScaleX() : 1.0f; }

void ScrollView::setZoomScale(float scale) {
    if (!m_container) return;
    // Sorting the two scales makes the clamp work even if the minimum was set above the maximum.
    float lo = std::min(m_minScale, m_maxScale);
    float hi = std::max(m_minScale, m_maxScale);
    scale = clampf(scale, lo, hi);
    if (scale == m_container->getScaleX() && scale == m_container->getScaleY()) return;
    // Keep the content point under the view's centre where it is.
    Point centre(m_viewSize.width / 2, m_viewSize.height / 2);
    // The content point under the centre is noted before scaling, then looked up again in view
    // space. For a 100 x 100 view at offset (0, 0) going from scale 1 to 2, point (50, 50) lands
    // at (100, 100), so the offset shifts by (-50, -50).
    Point before = m_container->convertToNodeSpace(convertToWorldSpace(centre));
    m_container->setScale(scale);
    Point after = convertToNodeSpace(m_container->convertToWorldSpace(before));
    RetainScope keepSelf(this);
    // The zoom callback comes before the shift, so the delegate sees the new scale with the old
    // offset; the scroll callback follows with the final one.
    onZoomChanged();
    applyContentOffset(getContentOffset() + (centre - after));
}

// --- behaviour ----------------------------------------------------------------------------------

void ScrollView::setTouchEnabled(bool enabled) {
    // Touches are let go first, so no drag or pinch stays half finished while touch is off.
    if (!enabled) forgetAllTouches();
    Layer::setTouchEnabled(enabled);
}

bool ScrollView::isVisibleInTree() const {
    for (const Node* n = this; n; n = n->getParent()) {
        if (!n->isVisible()) return false;
    }
    return true;
}

bool ScrollView::containsWorldPoint(const Point& worldPoint) const {
    Point p = convertToNodeSpace(worldPoint);
    return Rect(0, 0, m_viewSize.width, m_viewSize.height).containsPoint(p);
}

Rect ScrollView::viewRectInTarget(const RenderContext& ctx) const {
    // The view's own transform is put in front because visit calls this before Layer::visit, while
    // ctx does not yet include it.
    AffineTransform t = nodeToParentTransform().concat(ctx.transform());
    return t.applyRect(Rect(0, 0, m_viewSize.width, m_viewSize.height));
}

// --- children -------------------------------------------------------------------------------------

void ScrollView::addChild(Node* child, int zOrder, int tag) {
    // The container itself, or a child added before there is one, becomes a direct child of the
    // view.
    if (m_container && child != m_container) {
        m_container->addChild(child, zOrder, tag);
    } else {
        Layer::addChild(child, zOrder, tag);
    }
}

void ScrollView::removeChild(Node* child, bool cleanup) {
    if (!child) return;
    if (m_container && child != m_container && child->getParent() == m_container) {
        m_container->removeChild(child, cleanup);
        return;
    }
    if (child == m_container) {
        log("ScrollView::removeChild: the container stays; use setContainer to replace it");
        return;
    }
    Layer::removeChild(child, cleanup);
}

void ScrollView::removeAllChildrenWithCleanup(bool cleanup) {
    // Only the container's children go; the container stays attached.
    if (m_container) m_container->removeAllChildrenWithCleanup(cleanup);
}

void ScrollView::onEnter() { Layer::onEnter(); }

void ScrollView::onExit() {
    forgetAllTouches();
    m_dragging = false;
    m_touchMoved = false;
    Layer::onExit();
}

void ScrollView::visit(RenderContext& ctx) {
    if (!m_visible) return;
    // Without a canvas, or with clipping off, the children are drawn with no scissor. Otherwise
    // the push needs its matching pop, or the scissor would also apply to what is drawn next.
    Canvas* canvas = m_clippingToBounds ? ctx.canvas() : nullptr;
    if (!canvas) {
        Layer::visit(ctx);
        return;
    }
    canvas->pushScissor(viewRectInTarget(ctx));
    Layer::visit(ctx);
    canvas->popScissor();
}

// --- touches --------------------------------------------------------------------------------------

bool ScrollView::isTracking(const Touch* touch) const {
    return std::find(m_touches.begin(), m_touches.end(), touch) != m_touches.end();
}

void ScrollView::trackTouch(Touch* touch) {
    if (!touch || isTracking(touch)) return;
    touch->retain();
    m_touches.push_back(touch);
}

void ScrollView::forgetTouch(Touch* touch) {
    auto it = std::find(m_touches.begin(), m_touches.end(), touch);
    if (it == m_touches.end()) return;
    // Erased before the release, so the list never holds a pointer whose reference is gone.
    // Callers must not rely on the touch afterwards unless they hold their own reference.
    m_touches.erase(it);
    touch->release();
}

void ScrollView::forgetAllTouches() {
    std::vector<Touch*> touches;
    // The lists are emptied by the swap before any release. A touch that came through the standard
    // handlers can be in both lists and gives back one reference for each.
    touches.swap(m_touches);
    for (Touch* t : touches) t->release();
    std::vector<Touch*> claimed;
    claimed.swap(m_claimed);
    for (Touch* t : claimed) t->release();
    m_dragging = false;
    m_touchMoved = false;
}

bool ScrollView::onTouchBegan(Touch* touch) {
    if (!touch || !isVisibleInTree()) return false;
    // A second finger joins only before the first has moved.
    if (m_touches.size() >= 2 || (!m_touches.empty() && m_touchMoved) || isTracking(touch)) return false;
    if (!containsWorldPoint(touch->getLocation())) return false;
    // A finger on the view catches the content.
    stopDeceleration();
    stopAnimatedScroll();
    trackTouch(touch);
    if (m_touches.size() == 1) {
        m_touchPoint = convertTouchToNodeSpace(touch);
        m_touchMoved = false;
        m_dragging = true;
        // Cleared so that the new drag does not inherit the speed of the fling it caught.
        m_scrollDistance = Point();
        m_touchLength = 0;
    } else {
        Point a = convertTouchToNodeSpace(m_touches[0]);
        Point b = convertTouchToNodeSpace(m_touches[1]);
        m_touchPoint = (a + b) * 0.5f;
        m_touchLength = a.distance(b);
        m_pinchStartScale = getZoomScale();
        // With m_dragging off, onTouchMoved takes the pinch branch. It stays off when one of the
        // two fingers lifts, so the remaining one does not drag; a new second finger can start
        // another pinch.
        m_dragging = false;
    }
    return true;
}

void ScrollView::onTouchMoved(Touch* touch) {
    if (!touch || !isVisibleInTree() || !isTracking(touch)) return;
    if (m_touches.size() == 1 && m_dragging) {
        // Measured in the view's space, which does not shift with the content, so moving the
        // container does not alter the next reading.
        Point now = convertTouchToNodeSpace(touch);
        Point move = now - m_touchPoint;
        // Updated even when the finger is outside the view, so the content does not jump when it
        // comes back in.
        m_touchPoint = now;
        if (move.x == 0 && move.y == 0) return;
        m_touchMoved = true;
        m_lastMoveTime = Director::getInstance()->getTotalTime();
        // Outside the view the offset and m_scrollDistance stay as they were, though the move
        // still counts for m_touchMoved and the time.
        if (!Rect(0, 0, m_viewSize.width, m_viewSize.height).containsPoint(now)) return;
        move = restrictToDirection(move);
        Point before = getContentOffset();
        Point next = clampToScrollInsets(before + move);
        // The clamped move is stored, not the finger's. With y at 35, a bound of 40 and a move of
        // 10, the distance is 5, and 0 on the next push the same way.
        m_scrollDistance = next - before;
        if (next != before) applyContentOffset(next);
    } else if (m_touches.size() == 2 && !m_dragging) {
        // Two fingers that began on the same point give no length to divide by.
        if (m_touchLength <= 0) return;
        float len = convertTouchToNodeSpace(m_touches[0]).distance(convertTouchToNodeSpace(m_touches[1]));
        // The ratio is taken against the start of the pinch, so errors do not build up. From scale
        // 1 and length 100, a length of 150 asks for 1.5, which setZoomScale then clamps.
        setZoomScale(m_pinchStartScale * len / m_touchLength);
    }
}

void ScrollView::onTouchEnded(Touch* touch) {
    if (!touch || !isTracking(touch)) return;
    RetainScope keepSelf(this);
    // Worked out before forgetTouch, since the count and m_touchMoved change below.
    bool fling = m_touches.size() == 1 && m_touchMoved && isVisibleInTree();
    forgetTouch(touch);
    if (m_touches.empty()) {
        m_dragging = false;
        m_touchMoved = false;
    }
    if (fling) {
        double rest = Director::getInstance()->getTotalTime() - m_lastMoveTime;
        // The speed is dropped but deceleration still starts, because its first step brings
        // content past the limits back.
        if (rest > kFlingMaxRest) m_scrollDistance = Point();
        startDeceleration();
    }
}

void ScrollView::onTouchCancelled(Touch* touch) {
    if (!touch || !isTracking(touch)) return;
    forgetTouch(touch);
    if (m_touches.empty()) {
        m_dragging = false;
        m_touchMoved = false;
        // A cancelled touch never flings; the content goes directly to its resting offset.
        relocateContainer(true);
    }
}

void ScrollView::onTouchesBegan(const std::vector<Touch*>& touches) {
    RetainScope keepSelf(this);
    for (Touch* t : touches) {
        if (onTouchBegan(t)) {
            // This reference is separate from the one trackTouch takes, so the list stays valid
            // even if an overriding onTouchBegan accepts a touch without tracking it.
            t->retain();
            m_claimed.push_back(t);
        }
    }
}

void ScrollView::onTouchesMoved(const std::vector<Touch*>& touches) {
    RetainScope keepSelf(this);
    for (Touch* t : touches) {
        // Touches that onTouchBegan refused are filtered out here and do not reach the per-touch
        // handler.
        if (std::find(m_claimed.begin(), m_claimed.end(), t) != m_claimed.end()) onTouchMoved(t);
    }
}

void ScrollView::onTouchesEnded(const std::vector<Touch*>& touches) {
    RetainScope keepSelf(this);
    for (Touch* t : touches) {
        auto it = std::find(m_claimed.begin(), m_claimed.end(), t);
        if (it == m_claimed.end()) continue;
        // Removed before the handler runs, because the handler may end in forgetAllTouches, which
        // releases whatever is still listed. The reference is given back after the handler, so the
        // touch outlives forgetTouch.
        m_claimed.erase(it);
        onTouchEnded(t);
        t->release();
    }
}

void ScrollView::onTouchesCancelled(const std::vector<Touch*>& touches) {
    RetainScope keepSelf(this);
    for (Touch* t : touches) {
        auto it = std::find(m_claimed.begin(), m_claimed.end(), t);
        if (it == m_claimed.end()) continue;
        // The same order as in onTouchesEnded, for the same reason.
        m_claimed.erase(it);
        onTouchCancelled(t);
        t->release();
    }
}

} // namespace engine
