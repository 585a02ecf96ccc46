/*
 * Drives the engine the way a platform shell does: surfaces, frames, pixel touches, keys and
 * pauses go in through static Host calls, and the results are read from the director, the shared
 * view and the application. A small application and a probe layer turn hooks and input into text
 * entries, so that order, count and coordinates are compared together. Host remembers its view,
 * launch and pause state between calls, which makes the order of calls within a test part of what
 * it checks. The other tests cover static helpers beside Host for frame copies, typed text, scene
 * dumps and recent log lines, and those that install a provider, handler or sink take it out
 * again.
 */
#include "engine/host/Host.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/host/Application.h"
#include "engine/base/Log.h"
#include "engine/host/FrameSource.h"
#include "engine/host/RecentLog.h"
#include "engine/host/SceneDump.h"
#include "engine/host/TextInput.h"
#include "engine/input/KeypadDelegate.h"
#include "engine/input/KeypadDispatcher.h"
#include "engine/input/Touch.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"
#include "support/Harness.h"

using namespace engine;
using testsupport::Harness;
using testsupport::HarnessOptions;

namespace {

// What the game's delegate does at launch, reduced: view, design, a scene.
class TestApp : public Application {
public:
    // The list belongs to the fixture; the application just writes through the pointer, so the
    // list has to outlive it.
    explicit TestApp(std::vector<std::string>* events) : events(events) {}
    // The view is attached and given its design size before the scene runs, so the scene starts in
    // a 320 x 480 window. The result is adjustable so that a failed launch can be played through.
    bool applicationDidFinishLaunching() override {
        events->push_back("launch");
        Director* d = Director::getInstance();
        d->setOpenGLView(GLView::sharedView());
        GLView::sharedView()->setDesignResolutionSize(320, 480, ResolutionPolicy::ShowAll);
        d->runWithScene(Scene::create());
        return launchResult;
    }
    void applicationDidEnterBackground() override { events->push_back("background"); }
    void applicationWillEnterForeground() override { events->push_back("foreground"); }

    std::vector<std::string>* events;
    bool launchResult = true;
};

class TouchProbe : public Layer {
public:
    ENGINE_CREATE_FUNC(TouchProbe)
    bool init() override {
        if (!Layer::init()) return false;
        setTouchEnabled(true);
        setKeypadEnabled(true);
        return true;
    }
    // The true from record claims the touch, which is what brings its later phases to this layer.
    bool onTouchBegan(Touch* t) override { return record("began", t); }
    void onTouchMoved(Touch* t) override { record("moved", t); }
    void onTouchEnded(Touch* t) override { record("ended", t); }
    void onTouchCancelled(Touch* t) override { record("cancelled", t); }
    void onKeyBack() override { events.push_back("back"); }
    void onKeyMenu() override { events.push_back("menu"); }

    // Writes entries such as "began 7 (160,0)". The %g format drops trailing zeros, so whole
    // coordinates compare as plain integers.
    bool record(const char* phase, Touch* t) {
        char buf[96];
        std::snprintf(buf, sizeof buf, "%s %d (%g,%g)", phase, t->getId(), static_cast<double>(t->getLocation().x),
                      static_cast<double>(t->getLocation().y));
        events.push_back(buf);
        return true;
    }
    std::vector<std::string> events;
};

class HostTest : public ::testing::Test {
protected:
    // The factory counts its calls in made, which separates making an application from launching
    // one. It captures the fixture, so it may run only while the test does.
    void registerApp() {
        Application::setFactory([this]() -> Application* {
            ++made;
            return new TestApp(&events);
        });
    }
    std::vector<std::string> events;
    int made = 0;
};

// Leaves out the view, the scene and the frame size, so that whatever a test finds there was put
// there by Host.
HarnessOptions hostStart() {
    HarnessOptions o;
    o.attachView = false;
    o.runScene = false;
    o.frameSize = Size();
    return o;
}

TEST_F(HostTest, FirstStartMakesAndLaunchesTheApplicationOnce) {
    Harness h(hostStart());
    registerApp();
    // True means that this very call launched the application. The later calls return false even
    // where they do change the frame size.
    EXPECT_TRUE(Host::initSurface(640, 960));
    EXPECT_EQ(made, 1);
    EXPECT_EQ(events, std::vector<std::string>{"launch"});
    EXPECT_EQ(GLView::sharedView()->getFrameSize(), Size(640, 960));
    EXPECT_NE(Application::getInstance(), nullptr);
    // The 640 x 960 frame is exactly twice the design, so show-all leaves no borders.
    EXPECT_EQ(h.director()->getWinSize(), Size(320, 480));

    // The surface made again: the view exists, nothing changes.
    EXPECT_FALSE(Host::initSurface(480, 800));
    EXPECT_EQ(GLView::sharedView()->getFrameSize(), Size(640, 960));
    EXPECT_EQ(made, 1);

    // Without a view the frame size follows, but no second application.
    h.director()->setOpenGLView(nullptr);
    EXPECT_FALSE(Host::initSurface(720, 1280));
    EXPECT_EQ(GLView::sharedView()->getFrameSize(), Size(720, 1280));
    EXPECT_EQ(made, 1);
    EXPECT_EQ(events.size(), 1u);
}

TEST_F(HostTest, StartWithoutFactoryOrWithBadSizeLaunchesNothing) {
    Harness h(hostStart());
    // Both sizes are refused before the view is touched, which is why the frame size is still zero
    // below.
    EXPECT_FALSE(Host::initSurface(0, 960));
    EXPECT_FALSE(Host::initSurface(640, -1));
    EXPECT_TRUE(h.logContains("surface size 640 x -1 refused"));
    EXPECT_EQ(GLView::sharedView()->getFrameSize(), Size());

    // A valid size is stored even though no application can be made.
    EXPECT_FALSE(Host::initSurface(640, 960));
    EXPECT_TRUE(h.logContains("no application factory"));
    EXPECT_EQ(Application::getInstance(), nullptr);
    EXPECT_EQ(GLView::sharedView()->getFrameSize(), Size(640, 960));

    // The one chance in the process is gone.
    registerApp();
    EXPECT_FALSE(Host::initSurface(640, 960));
    EXPECT_EQ(made, 0);
}

// The launched mark is set even when the launch reports failure, so a second run must not call the
// hook again; it only logs and returns false.
TEST_F(HostTest, ApplicationRunsLaunchOnlyOnce) {
    TestApp app(&events);
    // Constructing the object is enough to make it the current application; no factory is
    // involved.
    EXPECT_EQ(Application::getInstance(), &app);
    app.launchResult = false;
    Harness h(hostStart());
    EXPECT_FALSE(app.run());
    EXPECT_TRUE(app.hasLaunched());
    EXPECT_FALSE(app.run());
    EXPECT_EQ(events, std::vector<std::string>{"launch"});
    EXPECT_TRUE(h.logContains("already launched"));
}

TEST_F(HostTest, RenderStepsTheDirectorUntilItEnds) {
    Harness h;
    EXPECT_TRUE(Host::renderFrame(1.0f / 60));
    // A negative, NaN or infinite step still counts as a frame but adds no time. Four frames
    // therefore total just 1/60 s, and the tolerance covers the rounding of 1/60 to float.
    EXPECT_TRUE(Host::renderFrame(-1.0f));
    EXPECT_TRUE(Host::renderFrame(std::numeric_limits<float>::quiet_NaN()));
    EXPECT_TRUE(Host::renderFrame(std::numeric_limits<float>::infinity()));
    EXPECT_EQ(h.director()->getTotalFrames(), 4u);
    EXPECT_NEAR(h.director()->getTotalTime(), 1.0 / 60, 1e-9);
    h.director()->end();
    // After end the false result tells the caller to stop asking for frames.
    EXPECT_FALSE(Host::renderFrame(1.0f / 60));
}

// Pixels count down from the top edge and design points up from the bottom, at two pixels per
// point. Pixel (100, 100) becomes x 50 and y 480 - 50 = 430; the bottom middle (320, 960) becomes
// (160, 0).
TEST_F(HostTest, TouchesInPixelsArriveInDesignPoints) {
    Harness h;  // 640 x 960 frame, 320 x 480 design
    TouchProbe* probe = TouchProbe::create();
    h.scene()->addChild(probe);
    int ids[] = {7};
    float xs[] = {320}, ys[] = {960};
    Host::touches(TouchPhase::Began, 1, ids, xs, ys);
    xs[0] = 100;
    ys[0] = 100;
    Host::touches(TouchPhase::Moved, 1, ids, xs, ys);
    Host::touches(TouchPhase::Ended, 1, ids, xs, ys);
    // Two touches in one call are reported one after the other in array order, each with its own
    // id and position.
    int two[] = {1, 2};
    float x2[] = {0, 640}, y2[] = {0, 480};
    Host::touches(TouchPhase::Began, 2, two, x2, y2);
    Host::touches(TouchPhase::Cancelled, 2, two, x2, y2);
    std::vector<std::string> want = {"began 7 (160,0)",     "moved 7 (50,430)",     "ended 7 (50,430)",
                                     "began 1 (0,480)",     "began 2 (320,240)",    "cancelled 1 (0,480)",
                                     "cancelled 2 (320,240)"};
    EXPECT_EQ(probe->events, want);

    // No view on the director: dropped.
    h.director()->setOpenGLView(nullptr);
    Host::touches(TouchPhase::Began, 1, ids, xs, ys);
    EXPECT_EQ(probe->events.size(), want.size());
}

TEST_F(HostTest, KeysReachKeypadDelegates) {
    Harness h;
    // False means that no delegate took the key, so the caller can tell an unhandled key from a
    // handled one.
    EXPECT_FALSE(Host::keyBack());
    TouchProbe* probe = TouchProbe::create();
    h.scene()->addChild(probe);
    EXPECT_TRUE(Host::keyBack());
    EXPECT_TRUE(Host::keyMenu());
    EXPECT_EQ(probe->events, (std::vector<std::string>{"back", "menu"}));
}

TEST_F(HostTest, PauseAndResumeCallTheHooksInPairs) {
    Harness h(hostStart());
    Host::resume();  // not paused: nothing
    Host::pause();   // no application yet: only the state
    EXPECT_TRUE(Host::isPaused());
    // Clears the early pause. If the state stayed paused, the first pause after the launch would
    // count as a repeat and "background" would be missing.
    Host::resume();
    registerApp();
    ASSERT_TRUE(Host::initSurface(640, 960));
    // Repeated calls run a hook just once, so five calls leave three entries after "launch".
    Host::pause();
    Host::pause();
    Host::resume();
    Host::resume();
    Host::pause();
    EXPECT_EQ(events, (std::vector<std::string>{"launch", "background", "foreground", "background"}));
}

TEST_F(HostTest, WritableFolderAndDeviceTokenReachTheUserDefaultsFile) {
    Harness h(hostStart());
    // Drops any instance made before the folder changed, so that the next one is opened in the new
    // folder.
    UserDefault::destroyInstance();
    // FileUtils is shared by the tests in this process, so its path is put back at the end.
    std::string old = FileUtils::getInstance()->getWritablePath();
    std::string folder = h.tempDir().file("inner/writable");

    EXPECT_FALSE(Host::setWritablePath(""));
    // Neither part of "inner/writable" has been made by the test, so the call has to create nested
    // folders. The stored path gains a closing slash.
    ASSERT_TRUE(Host::setWritablePath(folder));
    EXPECT_EQ(FileUtils::getInstance()->getWritablePath(), folder + "/");
    ASSERT_TRUE(Host::setDeviceToken("tok-1"));
    ASSERT_TRUE(Host::setDeviceToken("tok-2 <&>"));

    // The file is read with no flush in between: setting the token must itself write it to disk.
    // The markup characters have to be escaped there.
    std::ifstream in(folder + "/UserDefault.xml");
    std::stringstream ss;
    ss << in.rdbuf();
    EXPECT_NE(ss.str().find("<key>DeviceToken</key>"), std::string::npos) << ss.str();
    EXPECT_NE(ss.str().find("<string>tok-2 &lt;&amp;&gt;</string>"), std::string::npos) << ss.str();
    // A new instance must read the file again, which proves that the escaped token comes back
    // unchanged.
    UserDefault::destroyInstance();
    EXPECT_EQ(UserDefault::getInstance()->getStringForKey("DeviceToken"), "tok-2 <&>");

    // A folder that cannot exist: a file is in the way.
    { std::ofstream(h.tempDir().file("plain")) << "x"; }
    EXPECT_FALSE(Host::setWritablePath(h.tempDir().file("plain/sub")));

    UserDefault::destroyInstance();
    FileUtils::getInstance()->setWritablePath(old);
}

TEST_F(HostTest, DesignPointsToPixels) {
    Harness h;
    EXPECT_EQ(Host::designToPixels(Point(160, 240)), Point(320, 480));
    EXPECT_EQ(Host::designToPixels(Point(0, 0)), Point(0, 960));
    // A wider frame: show-all borders left and right.
    h.view()->setFrameSize(800, 960);
    // The scale is the smaller of 800 / 320 = 2.5 and 960 / 480 = 2. The picture is then 640 wide,
    // which leaves (800 - 640) / 2 = 80 pixels on either side.
    EXPECT_EQ(Host::designToPixels(Point(0, 480)), Point(80, 0));
}

TEST(FrameSourceTest, CopiesThePackedRowsOfTheCurrentFrame) {
    std::vector<uint8_t> out{9};
    int w = -1, hgt = -1;
    // Without a provider the call fails and leaves the caller's sizes as they were.
    EXPECT_FALSE(FrameSource::copyCurrent(out, w, hgt));
    EXPECT_EQ(w, -1);

    // 2 x 2 with 4 bytes of padding per row.
    std::vector<uint8_t> buf = {1, 2, 3, 4, 5, 6, 7, 8, 0xEE, 0xEE, 0xEE, 0xEE,
                                9, 10, 11, 12, 13, 14, 15, 16, 0xEE, 0xEE, 0xEE, 0xEE};
    // The stride of 12 is 8 bytes of pixels plus 4 of padding. The lambda refers to the local
    // buffer, so the provider must not be used after this test.
    FrameSource::setProvider([&buf] { return FrameView{buf.data(), 2, 2, 12}; });
    ASSERT_TRUE(FrameSource::copyCurrent(out, w, hgt));
    EXPECT_EQ(w, 2);
    EXPECT_EQ(hgt, 2);
    EXPECT_EQ(out, (std::vector<uint8_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}));

    // In turn: no pixels, no width, a negative height, and a stride of 7 where two pixels need 8
    // bytes.
    for (const FrameView& bad : {FrameView{nullptr, 2, 2, 8}, FrameView{buf.data(), 0, 2, 8},
                                 FrameView{buf.data(), 2, -1, 8}, FrameView{buf.data(), 2, 2, 7}}) {
        FrameSource::setProvider([bad] { return bad; });
        EXPECT_TRUE(FrameSource::current().empty());
        EXPECT_FALSE(FrameSource::copyCurrent(out, w, hgt));
    }
    FrameSource::setProvider(nullptr);
    EXPECT_FALSE(FrameSource::hasProvider());
}

TEST(TextInputTest, TextGoesToTheNewestHandler) {
    testsupport::CaptureLog log;
    std::vector<std::string> a, b;
    int ownerA = 0, ownerB = 0;
    // Typed text may be private, so with no handler the log gets its length, 4 bytes, and not the
    // text.
    EXPECT_FALSE(TextInput::insertText("lost"));
    EXPECT_TRUE(log.contains("4 bytes dropped"));
    EXPECT_FALSE(log.contains("lost"));

    // The owner's address is the key under which a handler is later removed.
    TextInput::setHandler(&ownerA, [&a](const std::string& t) { a.push_back(t); });
    EXPECT_TRUE(TextInput::insertText("刘备"));
    TextInput::setHandler(&ownerB, [&b, &ownerB](const std::string& t) {
        b.push_back(t);
        TextInput::removeHandler(&ownerB);  // a handler may let go while it runs
    });
    TextInput::removeHandler(&ownerA);  // not the current one: kept
    // Must return true and survive its handler removing itself in the middle of the call.
    EXPECT_TRUE(TextInput::insertText("x y"));
    EXPECT_FALSE(TextInput::hasHandler());
    EXPECT_EQ(a, std::vector<std::string>{"刘备"});
    EXPECT_EQ(b, std::vector<std::string>{"x y"});
}

TEST(SceneDumpTest, OneEscapedLinePerNode) {
    class Text : public Node {
    public:
        std::string typeName() const override { return "Text"; }
        // Holds a quote, a backslash and a newline, the characters that would break a quoted
        // one-line entry.
        std::string queryText() const override { return "say \"hi\"\\\nbye"; }
    };
    Harness h;
    Node* a = Node::create();
    a->setTag(3);
    a->setPosition(10.5f, 20);
    a->setContentSize(Size(30, 40));
    a->setVisible(false);
    // The creating reference is handed to the autorelease pool, so the parent's reference keeps
    // the node alive.
    auto* t = new Text();
    t->autorelease();
    a->addChild(t, 2, 9);
    h.scene()->addChild(a, -1);
    // Each level indents by two spaces. The text field shows on the node that has a query text,
    // with its newline written as a backslash and n so that the entry stays on one line.
    EXPECT_EQ(SceneDump::runningScene(),
              "Scene tag=-1 z=0 pos=(0,0) size=(320x480) visible=1\n"
              "  Node tag=3 z=-1 pos=(10.5,20) size=(30x40) visible=0\n"
              "    Text tag=9 z=2 pos=(0,0) size=(0x0) visible=1 text=\"say \\\"hi\\\"\\\\\\nbye\"\n");
    EXPECT_EQ(SceneDump::tree(nullptr), "");
}

} // namespace

TEST(RecentLogTest, KeepsTheNewestLinesInOrder) {
    RecentLog::clear();
    RecentLog::install();
    for (std::size_t i = 0; i < RecentLog::kKeep + 5; ++i) engine::log("line %zu", i);
    // Without the sink, a further line must not push out another one.
    Log::setSink(nullptr);
    engine::log("after the sink went");
    const std::vector<std::string> lines = RecentLog::lines();
    // The lines are copied first and cleared before the checks, so a failed ASSERT leaves nothing
    // behind for other tests.
    RecentLog::clear();
    ASSERT_EQ(lines.size(), RecentLog::kKeep);
    EXPECT_EQ(lines.front(), "line 5");
    EXPECT_EQ(lines.back(), "line " + std::to_string(RecentLog::kKeep + 4));
}
