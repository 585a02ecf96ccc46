/*
 * Checks how ScrollView places, drags, animates, zooms and clips its content. The content offset
 * is the position of an inner container, so most tests move a finger or the Harness clock and then
 * compare that offset with numbers worked out from the view and content sizes. Drags change it
 * directly, while flings, bounces and timed scrolls go on only as frames are stepped. The last
 * test uses a subclass with its own touch handlers to check what the base class leaves open to it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/input/Touch.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/nodes/RenderContext.h"
#include "engine/render/Canvas.h"
#include "engine/views/ScrollView.h"
#include "engine/views/ScrollViewDelegate.h"
#include "support/Harness.h"

using namespace engine;
using testsupport::Harness;

namespace {

// Keeps the offset of each callback, so the size of the list is also the number of scroll events.
class ScrollRecorder : public ScrollViewDelegate {
public:
    void scrollViewDidScroll(ScrollView* view) override { offsets.push_back(view->getContentOffset()); }
    std::vector<Point> offsets;
};

// A 100 x 100 vertical view at (50, 50) over content 100 x 300: offsets run
// from y -200 (top in view) to 0 (bottom in view).
class ScrollViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        view = ScrollView::create(Size(100, 100));
        ASSERT_NE(view, nullptr);
        view->setContentSize(Size(100, 300));
        view->setDirection(ScrollViewDirection::Vertical);
        view->setPosition(50, 50);
        h.scene()->addChild(view);
    }

    // The content is as wide as the view, so most tests only need the vertical offset.
    float y() const { return view->getContentOffset().y; }

    Harness h;
    ScrollView* view = nullptr;
};

TEST_F(ScrollViewTest, ContentSizeIsTheContainersAndLimitsFollowIt) {
    EXPECT_EQ(view->getContentSize(), Size(100, 300));
    EXPECT_EQ(view->getContainer()->getContentSize(), Size(100, 300));
    EXPECT_EQ(view->getViewSize(), Size(100, 100));
    // Seen as a plain node the view covers its view rectangle.
    EXPECT_EQ(view->boundingBox(), Rect(50, 50, 100, 100));
    // The lower limit is view size minus content size: 100 - 300 = -200 down the page and 100 -
    // 100 = 0 across.
    EXPECT_EQ(view->getMinContainerOffset(), Point(0, -200));
    EXPECT_EQ(view->getMaxContainerOffset(), Point(0, 0));
    // The bounce margin is a fifth of the view.
    EXPECT_EQ(view->getMinScrollInset(), Point(-20, -220));
    // The margin of 20 widens the limits on both axes, even across, where there is nothing to
    // scroll.
    EXPECT_EQ(view->getMaxScrollInset(), Point(20, 20));
    view->setBounceable(false);
    EXPECT_EQ(view->getMinScrollInset(), Point(0, -200));
    EXPECT_EQ(view->getMaxScrollInset(), Point(0, 0));
}

TEST_F(ScrollViewTest, ChildrenGoIntoTheContainer) {
    Node* label = Node::create();
    view->addChild(label, 3, 77);
    EXPECT_EQ(label->getParent(), view->getContainer());
    EXPECT_EQ(label->getZOrder(), 3);
    view->removeChild(label);
    EXPECT_EQ(view->getContainer()->getChildrenCount(), 0u);

    view->addChild(Node::create());
    view->removeAllChildren();
    EXPECT_EQ(view->getContainer()->getChildrenCount(), 0u);
    // Only the container's children go; the container itself stays in the view.
    EXPECT_EQ(view->getContainer()->getParent(), view);

    Node* other = Node::create();
    other->setPosition(0, -50);
    view->setContainer(other);
    EXPECT_EQ(view->getContainer(), other);
    EXPECT_EQ(other->getParent(), view);
    // A new container brings its own position along, and that becomes the content offset.
    EXPECT_EQ(view->getContentOffset(), Point(0, -50));
}

TEST_F(ScrollViewTest, OffsetIsSetWithoutClampingAndReadBack) {
    ScrollRecorder rec;
    view->setDelegate(&rec);
    view->setContentOffset(Point(0, -120));
    EXPECT_EQ(view->getContentOffset(), Point(0, -120));
    EXPECT_EQ(view->getContainer()->getPosition(), Point(0, -120));
    // Code may place the content past the limits.
    view->setContentOffset(Point(30, 75));
    EXPECT_EQ(view->getContentOffset(), Point(30, 75));
    ASSERT_EQ(rec.offsets.size(), 2u);
    EXPECT_EQ(rec.offsets[1], Point(30, 75));
    // The resting place of that offset is inside the limits.
    EXPECT_EQ(view->restingOffset(view->getContentOffset()), Point(0, 0));
    view->relocateContainer(false);
    EXPECT_EQ(view->getContentOffset(), Point(0, 0));
}

TEST_F(ScrollViewTest, AnimatedOffsetRunsLinearlyOnTheClock) {
    ScrollRecorder rec;
    view->setDelegate(&rec);
    view->setContentOffsetInDuration(Point(0, -200), 0.5f);
    EXPECT_TRUE(view->isAnimatingScroll());
    EXPECT_EQ(y(), 0);
    h.step(0.25f);
    // Half of the 0.5 s has gone by, so half of the 200 points are covered.
    EXPECT_NEAR(y(), -100, 0.01);
    h.step(0.25f);
    EXPECT_EQ(y(), -200);
    EXPECT_FALSE(view->isAnimatingScroll());
    std::size_t calls = rec.offsets.size();
    EXPECT_EQ(calls, 30u);  // one per frame
    // Time after the end must neither move the content nor call the delegate again.
    h.step(0.5f);
    EXPECT_EQ(y(), -200);
    EXPECT_EQ(rec.offsets.size(), calls);

    // The default animation takes 0.15 s.
    view->setContentOffset(Point(0, -50), true);
    // At 60 frames a second 0.15 s is 9 frames: after the eighth the offset is still short, with
    // the ninth it arrives.
    h.stepFrames(8);
    EXPECT_NE(y(), -50);
    h.stepFrames(1);
    EXPECT_EQ(y(), -50);
}

TEST_F(ScrollViewTest, OffsetSetAtOnceOrByTheOwnerStopsAnAnimation) {
    view->setContentOffsetInDuration(Point(0, -200), 1.0f);
    h.step(0.5f);
    // Without cancelling the running animation, the next second would carry the offset on to -200.
    view->setContentOffset(Point(0, -10));
    h.step(1.0f);
    EXPECT_EQ(y(), -10);

    view->setContentOffsetInDuration(Point(0, -200), 1.0f);
    h.step(0.5f);
    float at = y();
    view->stopAnimatedScroll();
    h.step(1.0f);
    EXPECT_EQ(y(), at);

    // A duration of 0 sets the offset at once.
    view->setContentOffsetInDuration(Point(0, -70), 0);
    EXPECT_EQ(y(), -70);
}

TEST_F(ScrollViewTest, RegistersAsStandardDelegateAndReRegistersOnPriorityChange) {
    TouchDispatcher* d = h.touchDispatcher();
    auto reg = d->registrationOf(view);
    ASSERT_TRUE(reg.has_value());
    EXPECT_FALSE(reg->targeted);
    EXPECT_EQ(reg->priority, 0);
    // The priority changes but the kind of registration does not: the view stays a standard
    // delegate.
    view->setTouchPriority(-128);
    reg = d->registrationOf(view);
    ASSERT_TRUE(reg.has_value());
    EXPECT_FALSE(reg->targeted);
    EXPECT_EQ(reg->priority, -128);
    view->setTouchEnabled(false);
    EXPECT_FALSE(d->isRegistered(view));
    view->setTouchEnabled(true);
    EXPECT_TRUE(d->isRegistered(view));
    view->removeFromParent();
    EXPECT_FALSE(d->isRegistered(view));
}

TEST_F(ScrollViewTest, DragMovesTheContentByTheFingerAlongTheDirection) {
    view->setContentOffset(Point(0, -100));
    int id = h.press(Point(100, 100));
    EXPECT_TRUE(view->isDragging());
    EXPECT_FALSE(view->isTouchMoved());
    h.move(id, Point(130, 90));  // x is ignored by a vertical view
    EXPECT_TRUE(view->isTouchMoved());
    // The content follows the finger one to one: y went from 100 to 90, so the offset goes from
    // -100 to -110. The 30 points across are dropped.
    EXPECT_EQ(view->getContentOffset(), Point(0, -110));
    h.move(id, Point(130, 60));
    EXPECT_EQ(view->getContentOffset(), Point(0, -140));
    // Moves outside the view's rectangle do not scroll.
    h.move(id, Point(130, 20));
    EXPECT_EQ(view->getContentOffset(), Point(0, -140));
    // These frames without movement let the drag speed die, so the release below starts no fling.
    h.stepFrames(10);  // the finger rests
    h.release(id);
    EXPECT_FALSE(view->isDragging());
    h.step(1.0f);
    EXPECT_EQ(view->getContentOffset(), Point(0, -140));

    view->setDirection(ScrollViewDirection::Both);
    view->setContentSize(Size(300, 300));
    h.drag(Point(100, 100), Point(80, 110));
    // From (0, -140) the finger's (-20, +10) is now applied on both axes. No frame is stepped
    // after the drag, so only the drag itself counts.
    EXPECT_EQ(view->getContentOffset(), Point(-20, -130));
}

TEST_F(ScrollViewTest, TouchesOutsideTheViewOrOnAHiddenViewAreNotTaken) {
    view->setContentOffset(Point(0, -100));
    struct Case {
        const char* title;
        Point from;
        bool hideParent;
    };
    for (const Case& c : {Case{"below the view", Point(100, 40), false}, Case{"left of it", Point(45, 100), false},
                          Case{"hidden parent", Point(100, 100), true}}) {
        SCOPED_TRACE(c.title);
        // Hides the scene, not the view: a view that is itself visible must still refuse touches
        // under a hidden parent.
        h.scene()->setVisible(!c.hideParent);
        int id = h.press(c.from);
        EXPECT_FALSE(view->isDragging());
        // In the first case this move enters the view, to (100, 70). A touch that was not taken at
        // its start is not picked up later.
        h.move(id, c.from + Point(0, 30));
        h.release(id);
        EXPECT_EQ(y(), -100);
    }
}

TEST_F(ScrollViewTest, TouchOffIgnoresDrags) {
    view->setContentOffset(Point(0, -100));
    view->setTouchEnabled(false);
    h.drag(Point(100, 100), Point(100, 130));
    h.step(1.0f);
    EXPECT_EQ(y(), -100);
    view->setTouchEnabled(true);
    int id = h.press(Point(100, 100));
    h.move(id, Point(100, 130));
    // Shows that dragging works again, 30 points up from -100, before touch is turned off under
    // the finger.
    EXPECT_EQ(y(), -70);
    // Turning touch off in the middle of a drag forgets the finger.
    view->setTouchEnabled(false);
    EXPECT_FALSE(view->isDragging());
    // The finger is still down but no longer tracked, so neither this move nor the release has an
    // effect.
    h.move(id, Point(100, 140));
    h.release(id);
    EXPECT_EQ(y(), -70);
}

TEST_F(ScrollViewTest, OverDragStopsAtTheBounceMarginAndBouncesBack) {
    // Bottom in view: pulling the content up goes past the limit y 0.
    int id = h.press(Point(100, 60));
    h.move(id, Point(100, 140));
    // The finger moved 80 points, but the offset is held at the upper scroll inset, 0 + 20.
    EXPECT_EQ(y(), 20);  // the margin
    h.stepFrames(10);
    h.release(id);
    h.step(0.5f);
    EXPECT_EQ(y(), 0);

    // Without bounce the drag stops at the limit.
    view->setBounceable(false);
    view->setContentOffset(Point(0, -180));
    id = h.press(Point(100, 140));
    h.move(id, Point(100, 60));
    // -180 - 80 would be -260; with bounce off the inset equals the limit, so the content halts at
    // -200.
    EXPECT_EQ(y(), -200);
    h.release(id);
    h.step(1.0f);
    EXPECT_EQ(y(), -200);
}

TEST_F(ScrollViewTest, FlingDeceleratesOnTheClockUntilTheOwnerStopsIt) {
    view->setContentOffset(Point(0, -150));
    int id = h.press(Point(100, 100));
    // Four moves of 5 points bring the offset from -150 to -130 and leave 5 as the last step,
    // which the fling starts from.
    for (int i = 1; i <= 4; ++i) h.move(id, Point(100, 100 + 5 * i));
    h.release(id);
    EXPECT_EQ(y(), -130);
    EXPECT_TRUE(view->isDecelerating());
    h.stepFrames(1);
    EXPECT_NEAR(y(), -125, 0.01);  // the last move again
    h.stepFrames(1);
    // The speed falls to 0.95 of its value for each frame, so the second step is 4.75 and the
    // offset -120.25.
    EXPECT_NEAR(y(), -125 + 5 * 0.95, 0.01);
    view->stopDeceleration();
    float at = y();
    h.step(1.0f);
    EXPECT_EQ(y(), at);
    EXPECT_FALSE(view->isDecelerating());

    // Left alone, the fling slows down and stops by itself.
    view->setContentOffset(Point(0, -150));
    h.drag(Point(100, 100), Point(100, 120));
    h.step(2.0f);
    EXPECT_FALSE(view->isDecelerating());
    float rest = y();
    // The exact resting place is not fixed here, only that the content went on past the release
    // point and stayed within the limit.
    EXPECT_GT(rest, -130);
    EXPECT_LE(rest, 0);
    h.step(1.0f);
    EXPECT_EQ(y(), rest);
}

TEST_F(ScrollViewTest, FingerDownCatchesAFling) {
    view->setContentOffset(Point(0, -150));
    h.drag(Point(100, 100), Point(100, 120));
    h.stepFrames(2);
    int id = h.press(Point(100, 100));
    // The press alone ends the fling, before the finger moves, and the content must then stay
    // where it was caught.
    EXPECT_FALSE(view->isDecelerating());
    float at = y();
    h.stepFrames(10);
    EXPECT_EQ(y(), at);
    h.release(id);
}

TEST_F(ScrollViewTest, TwoFingersPinchOnlyWithinTheScaleLimits) {
    view->setDirection(ScrollViewDirection::Both);
    int a = h.press(Point(80, 100));
    int b = h.press(Point(100, 100));
    // A second finger turns the drag into a pinch, so the view no longer counts as dragging.
    EXPECT_FALSE(view->isDragging());
    h.move(b, Point(120, 100));
    EXPECT_EQ(view->getZoomScale(), 1.0f);  // min and max scale are 1
    h.release(a);
    h.release(b);

    // Both fingers were lifted first, so the next pinch measures from a new starting distance.
    view->setMaxScale(3);
    a = h.press(Point(80, 100));
    b = h.press(Point(100, 100));
    h.move(b, Point(120, 100));
    // The scale follows the distance between the fingers: from 20 to 40 points is a factor of 2.
    EXPECT_FLOAT_EQ(view->getZoomScale(), 2.0f);
    h.move(b, Point(148, 100));
    // 68 / 20 would be 3.4; the maximum scale holds it at 3.
    EXPECT_FLOAT_EQ(view->getZoomScale(), 3.0f);
    h.release(a);
    h.release(b);
    // The point under the view's centre stayed there.
    EXPECT_EQ(view->getContainer()->convertToWorldSpace(Point(50, 50)), Point(100, 100));
}

// Paints its whole content rectangle and notes the clip it was drawn under.
class Painter : public Node {
public:
    static Painter* create(const Size& size) {
        auto* p = new Painter();
        p->init();
        p->setContentSize(size);
        p->autorelease();
        return p;
    }
    void draw(RenderContext& ctx) override {
        // Read during drawing, since the clip is in force only while the view draws its children.
        clip = ctx.canvas()->getClipRect();
        ctx.canvas()->fillRect(Rect(0, 0, m_contentSize.width, m_contentSize.height), ctx.transform(),
                               Color4B(255, 0, 0, 255));
    }
    Rect clip;
};

TEST_F(ScrollViewTest, DrawsOnlyInsideTheViewInTargetPixels) {
    view->setPosition(10, 20);
    Painter* painter = Painter::create(Size(100, 300));
    view->addChild(painter);
    view->setContentOffset(Point(0, -100));
    AffineTransform twice;
    twice.a = twice.d = 2;
    // The rectangle follows from the transform alone, so no canvas is needed: (10, 20, 100, 100)
    // doubled is (20, 40, 200, 200).
    EXPECT_EQ(view->viewRectInTarget(RenderContext(nullptr, twice)), Rect(20, 40, 200, 200));
    EXPECT_TRUE(view->isClippingToBounds());

    Canvas canvas(640, 960);
    RenderContext ctx(&canvas, twice);
    h.scene()->visit(ctx);
    EXPECT_EQ(painter->clip, Rect(20, 40, 200, 200));
    // The view must take its clip off again after drawing, or whatever is drawn next would be cut
    // too.
    EXPECT_EQ(canvas.getScissorDepth(), 0u);
    // This and (219, 239) are the first and last pixels inside the rectangle, whose far edges 220
    // and 240 are excluded.
    EXPECT_EQ(canvas.getPixel(20, 40).a, 255);
    EXPECT_EQ(canvas.getPixel(219, 239).a, 255);
    EXPECT_EQ(canvas.getPixel(19, 100).a, 0);
    EXPECT_EQ(canvas.getPixel(100, 240).a, 0);  // content above the view

    view->setClippingToBounds(false);
    Canvas open(640, 960);
    RenderContext ctx2(&open, twice);
    h.scene()->visit(ctx2);
    EXPECT_EQ(painter->clip, Rect(0, 0, 640, 960));
    // The content reaches y 20 - 100 + 300 = 220, pixel 440, so it covers this pixel too; above,
    // the clip alone kept it empty.
    EXPECT_EQ(open.getPixel(100, 240).a, 255);
}

// A subclass that takes over the handlers, as a carousel does: it reads the
// touch list, the dragging flag, the limits and the container, and replaces
// the end of a touch with its own snap.
class SnappingView : public ScrollView {
public:
    // The view is handed to autorelease only once its init succeeded; on failure it is deleted and
    // the caller gets null.
    static SnappingView* create(const Size& size) {
        auto* v = new SnappingView();
        if (v->initWithViewSize(size)) {
            v->autorelease();
            return v;
        }
        delete v;
        return nullptr;
    }
    void onTouchMoved(Touch* touch) override {
        // The base runs first, so the values noted below are those after the content has moved.
        ScrollView::onTouchMoved(touch);
        ++moves;
        trackedOnMove = getTouches().size();
        draggingOnMove = m_dragging;
        containerX = m_container->getPositionX();
    }
    void onTouchEnded(Touch* touch) override {
        if (!isTracking(touch)) return;
        // The base's ending is not called, so forgetting the finger and clearing the dragging flag
        // have to happen here. Otherwise the view would go on counting as dragged.
        forgetTouch(touch);
        if (getTouches().empty()) m_dragging = false;
        // Snaps to the nearest multiple of 50: -70 / 50 = -1.4 rounds to -1, giving -50. The clamp
        // after it keeps the target within 200 - 500 = -300 and 0.
        float x = std::round(getContentOffset().x / 50) * 50;
        x = std::max(getMinContainerOffset().x, std::min(x, getMaxContainerOffset().x));
        setContentOffsetInDuration(Point(x, 0), 0.2f);
    }
    int moves = 0;
    std::size_t trackedOnMove = 0;
    bool draggingOnMove = false;
    float containerX = 0;
};

TEST(ScrollViewSubclass, OverriddenHandlersRunUnderEitherRegistration) {
    Harness h;
    SnappingView* v = SnappingView::create(Size(200, 100));
    ASSERT_NE(v, nullptr);
    v->setDirection(ScrollViewDirection::Horizontal);
    v->setContentSize(Size(500, 100));
    h.scene()->addChild(v);

    // The standard round comes first because adding the view to the scene registers it that way;
    // the second round replaces that registration.
    for (bool targeted : {false, true}) {
        SCOPED_TRACE(targeted ? "targeted" : "standard");
        if (targeted) {
            // The owner registers it again, targeted and not swallowing.
            h.touchDispatcher()->removeDelegate(v);
            h.touchDispatcher()->addTargetedDelegate(v, -128, false);
        }
        v->setContentOffset(Point(0, 0));
        v->moves = 0;
        int id = h.press(Point(150, 50));
        h.move(id, Point(120, 50));
        h.move(id, Point(80, 50));
        EXPECT_EQ(v->moves, 2);
        EXPECT_EQ(v->trackedOnMove, 1u);
        EXPECT_TRUE(v->draggingOnMove);
        // The finger went from x 150 to 80 in two moves, so the container is at -70 when the last
        // one is noted.
        EXPECT_EQ(v->containerX, -70);
        h.release(id, Point(80, 50));
        EXPECT_FALSE(v->isDragging());
        EXPECT_FALSE(v->isDecelerating());  // the base's ending did not run
        // Exactly the length of the snap animation, so the offset must have reached its target.
        h.step(0.2f);
        EXPECT_EQ(v->getContentOffset(), Point(-50, 0));
    }
}

} // namespace
