/*
 * Drives the director and its view through a Harness, which sets up a frame and a scene, steps
 * frames and feeds touches. The view tests convert between device pixels, counted from the top
 * left, and design points, counted from the bottom left. The director tests record what a frame
 * calls and in what order, and what remains after an end or a reset. Both objects are shared by
 * the whole process, so leak checks compare the live object count with a baseline.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/FrameHooks.h"
#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchDelegate.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/nodes/Scene.h"
#include "engine/scheduler/Scheduler.h"
#include "support/Harness.h"

using namespace engine;
using testsupport::Harness;
using testsupport::HarnessOptions;

namespace {

struct ShowAllCase {
    float frameW, frameH;
    float scale;
    Rect viewport;  // device pixels, bottom-left origin
};

// Returns true at began, because a targeted delegate must claim a touch to hear its later phases.
// It copies points out of the Touch, so a test can read them after the call has returned.
class Catcher : public Ref, public TouchDelegate {
public:
    bool onTouchBegan(Touch* t) override {
        began = t->getLocation();
        return true;
    }
    void onTouchMoved(Touch* t) override { delta = t->getDelta(); }
    void onTouchEnded(Touch* t) override {
        ended = t->getLocation();
        start = t->getStartLocation();
    }
    Point began, ended, start, delta;
};

void expectPoint(const Point& p, float x, float y) {
    EXPECT_NEAR(p.x, x, 1e-3);
    EXPECT_NEAR(p.y, y, 1e-3);
}

} // namespace

TEST(GLView, ShowAllScaleAndBorders) {
    const std::vector<ShowAllCase> cases = {
        {640, 960, 2.0f, Rect(0, 0, 640, 960)},
        {640, 1136, 2.0f, Rect(0, 88, 640, 960)},  // borders top and bottom
        {768, 1024, 1024.0f / 480, Rect((768 - 320 * 1024.0f / 480) / 2, 0, 320 * 1024.0f / 480, 1024)},
        {480, 480, 1.0f, Rect(80, 0, 320, 480)},  // borders left and right
    };
    // For 640 x 1136 the two ratios are 640 / 320 = 2 and 1136 / 480 = 2.37. ShowAll takes the
    // smaller, so the design is 480 * 2 = 960 pixels high, and the 176 left over split into
    // borders of 88.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.frameW) + "x" + std::to_string(c.frameH));
        HarnessOptions o;
        o.frameSize = Size(c.frameW, c.frameH);
        Harness h(o);
        GLView* v = h.view();
        EXPECT_NEAR(v->getScaleX(), c.scale, 1e-5);
        EXPECT_NEAR(v->getScaleY(), c.scale, 1e-5);
        Rect vp = v->getViewPortRect();
        EXPECT_NEAR(vp.origin.x, c.viewport.origin.x, 1e-3);
        EXPECT_NEAR(vp.origin.y, c.viewport.origin.y, 1e-3);
        EXPECT_NEAR(vp.size.width, c.viewport.size.width, 1e-3);
        EXPECT_NEAR(vp.size.height, c.viewport.size.height, 1e-3);
        EXPECT_EQ(h.director()->getWinSize(), Size(320, 480));
        EXPECT_EQ(h.director()->getVisibleSize(), Size(320, 480));
        EXPECT_EQ(h.director()->getVisibleOrigin(), Point(0, 0));
        // Design corners map to the viewport's corners (pixels are top-left).
        expectPoint(v->convertToDesign(Point(vp.getMinX(), c.frameH - vp.getMinY())), 0, 0);
        expectPoint(v->convertToDesign(Point(vp.getMaxX(), c.frameH - vp.getMaxY())), 320, 480);
        // The borders on opposite sides are equal, so the design centre lands on the centre of the
        // frame in each case.
        expectPoint(v->convertToPixels(Point(160, 240)), c.frameW / 2, c.frameH / 2);
    }
}

TEST(GLView, HostTouchesInPixelsArriveInDesignPoints) {
    HarnessOptions o;
    o.frameSize = Size(640, 1136);
    Harness h(o);
    auto* c = new Catcher();
    h.touchDispatcher()->addTargetedDelegate(c, 0, true);
    // The dispatcher retains a registered delegate, so the test can give up its own reference and
    // still read c.
    c->release();
    int id = 3;
    // Pixel y grows downwards, so 1008 is 128 px above the bottom edge. Taking off the 88 px
    // border leaves 40 px, which is 20 points at scale 2, and x = 100 becomes 50.
    float x = 100, y = 1136 - 88 - 40;  // 40 px above the bottom border
    h.view()->handleTouchesBegin(1, &id, &x, &y);
    expectPoint(c->began, 50, 20);
    // A smaller pixel y is a larger design y, so 20 px right and 20 px up give a delta of (+10,
    // +10).
    float x2 = 120, y2 = y - 20;  // 20 px up
    h.view()->handleTouchesMove(1, &id, &x2, &y2);
    expectPoint(c->delta, 10, 10);
    h.view()->handleTouchesEnd(1, &id, &x2, &y2);
    expectPoint(c->ended, 60, 30);
    expectPoint(c->start, 50, 20);
    EXPECT_EQ(h.view()->activeTouchCount(), 0u);
    // A touch in the border still arrives, outside the design area.
    float bx = 0, by = 1136 - 10;
    // The id is free again after the end above. The touch is 10 px above the bottom edge, so its
    // design y is (10 - 88) / 2 = -39.
    h.view()->handleTouchesBegin(1, &id, &bx, &by);
    expectPoint(c->began, 0, -39);
}

TEST(GLView, RepeatedBeganAndUnknownIdsIgnored) {
    Harness h;
    auto* c = new Catcher();
    h.touchDispatcher()->addTargetedDelegate(c, 0, true);
    c->release();
    int id = 1;
    float x = 10, y = 10, x2 = 50, y2 = 50;
    h.view()->handleTouchesBegin(1, &id, &x, &y);
    h.view()->handleTouchesBegin(1, &id, &x2, &y2);
    // Still the first position, 10 / 2 = 5 and (960 - 10) / 2 = 475. The second began for a finger
    // already down neither reaches the delegate nor moves the touch.
    expectPoint(c->began, 5, 475);
    EXPECT_EQ(h.view()->activeTouchCount(), 1u);
    int other = 9;
    h.view()->handleTouchesEnd(1, &other, &x2, &y2);
    EXPECT_EQ(h.view()->activeTouchCount(), 1u);
}

TEST(GLView, WithoutDesignResolutionTheFrameIsTheDesign) {
    HarnessOptions o;
    o.frameSize = Size(640, 1060);
    o.attachView = false;
    o.runScene = false;
    Harness h(o);
    EXPECT_EQ(h.director()->getOpenGLView(), nullptr);
    EXPECT_EQ(h.director()->getWinSize(), Size(0, 0));
    // The window size is (0, 0) until a view is attached. With no design resolution set it then
    // equals the frame size, at scale 1.
    h.director()->setOpenGLView(GLView::sharedView());
    EXPECT_EQ(h.director()->getWinSize(), Size(640, 1060));
    EXPECT_FLOAT_EQ(h.view()->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(h.director()->getContentScaleFactor(), 1.0f);
    // A width of 0 gives no usable ratio, so the call must leave the view without a design
    // resolution.
    h.view()->setDesignResolutionSize(0, 480, ResolutionPolicy::ShowAll);  // ignored
    EXPECT_FALSE(h.view()->hasDesignResolution());
}

TEST(Director, SettingsAndRunningScene) {
    Harness h;
    Director* d = h.director();
    EXPECT_FLOAT_EQ(d->getContentScaleFactor(), 2.0f);
    EXPECT_EQ(d->getWinSizeInPixels(), Size(640, 960));
    d->setContentScaleFactor(0);  // ignored
    EXPECT_FLOAT_EQ(d->getContentScaleFactor(), 2.0f);
    d->setAnimationInterval(1.0 / 30);
    EXPECT_DOUBLE_EQ(d->getAnimationInterval(), 1.0 / 30);

    Scene* s = d->getRunningScene();
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->isRunning());
    d->runWithScene(Scene::create());  // one scene for the process
    EXPECT_EQ(d->getRunningScene(), s);
    EXPECT_TRUE(h.logContains("already running"));
}

TEST(Director, FrameStepOrderAndClock) {
    Harness h;
    std::vector<std::string> order;
    int hook = FrameHooks::add([&](float) { order.push_back("hook"); });
    h.director()->getScheduler()->schedule([&](float) { order.push_back("timer"); }, nullptr, "t", 0,
                                           kRepeatForever, 0, false);
    h.director()->setRenderer([&](Scene* s) {
        // The renderer must be handed the scene that the harness runs; any other would put
        // "render?" in the order and fail the comparison.
        order.push_back(s == h.scene() ? "render" : "render?");
        Node::create();  // autoreleased in the frame, drained after rendering
    });
    // Taken before the frames run. Each frame creates one node, so an equal count afterwards shows
    // that both were freed by the frames themselves.
    long live = Ref::liveCount();
    h.stepFrames(2);
    FrameHooks::remove(hook);
    EXPECT_EQ(order, (std::vector<std::string>{"hook", "timer", "render", "hook", "timer", "render"}));
    EXPECT_EQ(Ref::liveCount(), live);
    EXPECT_EQ(h.director()->getTotalFrames(), 2u);
    // Each step advances the clock by 1/60 s, whatever real time passes.
    EXPECT_NEAR(h.director()->getTotalTime(), 2.0 / 60, 1e-6);
}

TEST(Director, EndIsRecordedAndStopsFrames) {
    Harness h;
    int ended = 0;
    h.director()->setEndHandler([&] { ++ended; });
    int ticks = 0;
    h.director()->getScheduler()->schedule([&](float) { ++ticks; }, nullptr, "t", 0, kRepeatForever, 0, false);
    h.director()->end();
    // The second call must not run the handler again, so ended stays at 1.
    h.director()->end();
    EXPECT_TRUE(h.director()->isEnded());
    EXPECT_EQ(ended, 1);
    EXPECT_TRUE(h.scene()->isRunning());  // nothing exits
    h.stepFrames(3);
    EXPECT_EQ(ticks, 0);
}

TEST(Director, ResetExitsTheSceneAndEmptiesEverything) {
    // The singletons' own objects live for the process.
    Director::getInstance();
    GLView::sharedView();
    // Counted after the singletons exist, since creating them later would look like a leak.
    long before = Ref::liveCount();
    {
        Harness h;
        // Counts exits and still calls the base onExit, so the scene goes through its normal
        // teardown.
        struct Counting : Scene {
            int* exits = nullptr;
            void onExit() override {
                ++*exits;
                Scene::onExit();
            }
        };
        int exits = 0;
        auto* s = new Counting();
        s->init();
        s->exits = &exits;
        HarnessOptions o;
        o.scene = s;
        Harness h2(o);  // resets h's state first, runs s
        // The harness is running the scene by now, so the test's creation reference can go.
        // Releasing it before the Harness took the scene would destroy it.
        s->release();
        auto* c = new Catcher();
        h2.touchDispatcher()->addTargetedDelegate(c, 0, true);
        c->release();
        // The finger is never lifted, so the reset happens with a touch still in progress.
        h2.press(Point(1, 1));
        h2.director()->getScheduler()->setTimeScale(3);
        // Has to exit the scene once, drop the delegates, put the time scale back from 3 to 1 and
        // detach the view.
        h2.director()->reset();
        EXPECT_EQ(exits, 1);
        EXPECT_EQ(h2.director()->getRunningScene(), nullptr);
        EXPECT_EQ(h2.touchDispatcher()->delegateCount(), 0u);
        EXPECT_FLOAT_EQ(h2.director()->getScheduler()->getTimeScale(), 1.0f);
        EXPECT_EQ(h2.director()->getOpenGLView(), nullptr);
    }
    EXPECT_EQ(Ref::liveCount(), before);
}
