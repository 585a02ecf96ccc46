// A stand-in game library for the shell's tests: the library load entry, an
// application whose launch runs a scene with a probe layer, a test frame
// source, stand-ins of the game's exported natives, and natives of the test
// class shelltest.Probe that read what the probe saw and make the library's
// calls into Java. Everything the probe sees is logged with "probe: " too.

#include <jni.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/host/Application.h"
#include "engine/host/FrameSource.h"
#include "engine/host/JniEntry.h"
#include "engine/host/TextInput.h"
#include "engine/input/Touch.h"
#include "engine/jni/JniHelper.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Scene.h"

using namespace engine;

namespace {

// JNI wants the class name with slashes. The same path, with underscores, is part of the exported
// function names below.
const char* const kActivity = "com/trom/rux/TarvoProject";

// One list for the whole library, made on first use. Java reads it through Probe.events and
// empties it through Probe.clearEvents.
std::vector<std::string>& events() {
    static std::vector<std::string> e;
    return e;
}

void note(const std::string& event) {
    events().push_back(event);
    // The event goes in as an argument, not as the format, so a percent sign in typed text is
    // harmless.
    log("probe: %s", event.c_str());
}

// The format must take exactly two doubles; a result longer than 63 characters is cut.
std::string fmt(const char* f, double a, double b) {
    char buf[64];
    std::snprintf(buf, sizeof buf, f, a, b);
    return buf;
}

// The activity, as the game gets it before every instance call; the caller
// deletes the reference.
jobject activity() {
    jobject obj = nullptr;
    // Null stands for a failed call as well as for a null activity.
    if (!JniHelper::callStaticObjectMethod(obj, kActivity, "rtnActivity", "()Ljava/lang/Object;")) return nullptr;
    return obj;
}

// Accepts null, so callers can drop whatever activity returned. JNI frees local references by
// itself only when the native call returns to Java, which may be many calls later.
void dropLocal(jobject obj) {
    if (obj) {
        if (JNIEnv* env = JniHelper::getEnv()) env->DeleteLocalRef(obj);
    }
}

// Fetches the activity anew for each call and drops it afterwards. The signature has to match the
// arguments in number and type; it also picks the overload where Java has several methods of one
// name.
template <class... A>
bool callActivity(const char* method, const char* signature, const A&... args) {
    jobject obj = activity();
    bool ok = JniHelper::callVoidMethod(obj, kActivity, method, signature, args...);
    dropLocal(obj);
    return ok;
}

// Four buttons, one per quadrant of the 320 x 480 design.
void pressButton(const Point& p) {
    // Design y grows upwards, so the top half is 240 and above. Points on a dividing line belong
    // to the top and to the right: (160, 240) is the buy button.
    bool top = p.y >= 240;
    bool left = p.x < 160;
    if (top && left) {
        note("button login");
        callActivity("accountLogin", "()V");
    } else if (top) {
        note("button buy");
        callActivity("buyGold", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;I)V", "order-1", "7",
                     "falme", 1);
    } else if (left) {
        note("button picture");
        callActivity("askImage", "()V");
    } else {
        note("button logout");
        callActivity("logout", "()V");
    }
}

// Comes onto the scene after half a second of the game's clock, for the
// scripts that wait for it.
class ReadyNode : public Node {
public:
    ENGINE_CREATE_FUNC(ReadyNode)
    std::string typeName() const override { return "ReadyNode"; }
    // Contains a space and multi-byte characters, so whoever looks the node up by text has to pass
    // both through intact.
    std::string queryText() const override { return "准备 好了"; }
};

// A hidden node and its shown child: neither is on the screen.
class Curtain : public Node {
public:
    ENGINE_CREATE_FUNC(Curtain)
    std::string typeName() const override { return "Curtain"; }
};

// Its own visible flag stays on. Only its parent hides it, so a visibility check has to look at
// the ancestors too.
class Behind : public Node {
public:
    ENGINE_CREATE_FUNC(Behind)
    std::string typeName() const override { return "Behind"; }
};

// Records input as events and shows a ready mark after a while. Time is counted in update, so both
// the mark and the timing line depend on the director stepping the scene.
class ProbeLayer : public Layer {
public:
    // In seconds of summed frame steps, not of real time.
    static constexpr float kReadyAfter = 0.5f;
    static constexpr int kTimedFrames = 120;

    ENGINE_CREATE_FUNC(ProbeLayer)
    bool init() override {
        // The base must be set up first. Without scheduleUpdate the ready node and the timing line
        // would not come.
        if (!Layer::init()) return false;
        setTouchEnabled(true);
        setKeypadEnabled(true);
        scheduleUpdate();
        return true;
    }
    // Logged, not noted: the glue driver's event lists stay as they are.
    void update(float dt) override {
        const auto now = std::chrono::steady_clock::now();
        // The wall clock starts with the first update and not with construction, so launch time is
        // left out.
        if (m_frames == 0) m_started = now;
        ++m_frames;
        m_clock += dt;
        // The flag makes this happen once. With steps of 0.25 s the node arrives in the second
        // update, as 0.5 already counts.
        if (!m_ready && m_clock >= kReadyAfter) {
            m_ready = true;
            addChild(ReadyNode::create(), 1, 6);
            // The probe's text field closes: typing finds no focus from now on.
            TextInput::removeHandler(this);
            log("probe: ready");
        }
        // The 121st update lies 120 frame intervals after the first. Taking off its own step
        // leaves 120 steps on the game's clock, so at a steady 60 frames a second both times come
        // to about 2 seconds. The equality test lets the line appear once.
        if (m_frames == kTimedFrames + 1) {
            const double ms = std::chrono::duration<double, std::milli>(now - m_started).count();
            log("probe: %d frames: clock %.3f s, wall %.0f ms", kTimedFrames, static_cast<double>(m_clock - dt), ms);
        }
    }
    std::string typeName() const override { return "ProbeLayer"; }
    // Takes typed text until the ready node comes.
    void onEnter() override {
        Layer::onEnter();
        // The layer's address is the key for removal. The lambda captures nothing, so it holds no
        // pointer to the layer.
        TextInput::setHandler(this, [](const std::string& text) { note("text " + text); });
    }
    void onExit() override {
        // Covers a layer that leaves before it was ready; after that, the handler is already gone.
        TextInput::removeHandler(this);
        Layer::onExit();
    }
    bool onTouchBegan(Touch* t) override {
        record("began", t);
        // Claims the touch, so that its moves and its end arrive here as well.
        return true;
    }
    void onTouchMoved(Touch* t) override { record("moved", t); }
    void onTouchEnded(Touch* t) override {
        // Recorded before the button acts, so "ended" precedes "button ..." in the list. The limit
        // of 4 is in design points and measures start against end, so a drag that returns to its
        // start still counts as a tap.
        record("ended", t);
        // A tap, not the end of a drag.
        if (t->getLocation().distance(t->getStartLocation()) < 4) pressButton(t->getLocation());
    }
    void onTouchCancelled(Touch* t) override { record("cancelled", t); }
    void onKeyBack() override { note("back"); }
    void onKeyMenu() override { note("menu"); }

private:
    // Counts updates; zero marks the first one, which starts the wall clock.
    int m_frames = 0;
    // The sum of the steps passed to update, which can drift from real time when frames are slow.
    float m_clock = 0;
    bool m_ready = false;
    std::chrono::steady_clock::time_point m_started;

    void record(const char* phase, Touch* t) {
        // Gives entries such as "began 0 (160,240)", with the position in design points.
        note(std::string(phase) + " " + std::to_string(t->getId()) +
             fmt(" (%g,%g)", t->getLocation().x, t->getLocation().y));
    }
};

// Top half red, bottom half blue, an 8 x 8 green square in the top-left
// corner: enough to see the rows' order and the channels' order.
FrameView testFrame() {
    // The returned view points into this buffer, so the pixels have to outlive the call. They are
    // painted again only when the frame size changes, which also ends the use of earlier views.
    static std::vector<uint8_t> pixels;
    static int w = 0, h = 0;
    Size s = GLView::sharedView()->getFrameSize();
    int fw = static_cast<int>(s.width), fh = static_cast<int>(s.height);
    // Before the surface has a size there is nothing to paint, and an empty view says so.
    if (fw <= 0 || fh <= 0) return FrameView();
    if (fw != w || fh != h) {
        w = fw;
        h = fh;
        // Starts every byte at zero, so the loop has to set just one colour channel and the alpha
        // of a pixel.
        pixels.assign(static_cast<std::size_t>(w) * h * 4, 0);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                // Four bytes per pixel with row 0 at the top. The cast comes before the
                // multiplication so that the index is computed in size_t.
                uint8_t* p = &pixels[(static_cast<std::size_t>(y) * w + x) * 4];
                // Tested first because the green corner lies inside the red half.
                if (x < 8 && y < 8) {
                    p[1] = 255;
                } else if (y < h / 2) {
                    p[0] = 255;
                } else {
                    p[2] = 255;
                }
                p[3] = 255;
            }
        }
    }
    return FrameView{pixels.data(), w, h, w * 4};
}

class ProbeApp : public Application {
public:
    bool applicationDidFinishLaunching() override {
        note("launch");
        Director* d = Director::getInstance();
        GLView* view = GLView::sharedView();
        // The view has to be attached and sized before the scene runs, so that touches are
        // converted into 320 x 480 points from the first frame.
        d->setOpenGLView(view);
        d->setContentScaleFactor(2.0f);
        view->setDesignResolutionSize(320, 480, ResolutionPolicy::ShowAll);
        Scene* scene = Scene::create();
        ProbeLayer* layer = ProbeLayer::create();
        // The tags 77, 5 and 7 here, and 6 on the ready node, tell the nodes apart in a scene
        // dump.
        scene->addChild(layer, 0, 77);
        Node* marker = Node::create();
        marker->setPosition(10, 20);
        layer->addChild(marker, 1, 5);
        Curtain* curtain = Curtain::create();
        // Hides the curtain alone; the child added next keeps its own flag.
        curtain->setVisible(false);
        curtain->addChild(Behind::create());
        layer->addChild(curtain, 1, 7);
        d->runWithScene(scene);
        // From now on frame copies come from the painted test picture and not from what the scene
        // draws.
        FrameSource::setProvider(testFrame);
        return true;
    }
    void applicationDidEnterBackground() override { note("background"); }
    void applicationWillEnterForeground() override { note("foreground"); }
};

std::string text(jstring s) { return JniHelper::jstring2string(s); }

} // namespace

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    // The factory is registered while the library loads, ahead of the first surface. A surface
    // that finds no factory uses up the single launch.
    Application::setFactory([]() -> Application* { return new ProbeApp(); });
    return onJniLoad(vm);
}

// ---- stand-ins of the game's exports ----------------------------------------

JNIEXPORT void JNICALL Java_com_trom_rux_TarvoProject_startGame(JNIEnv*, jclass, jstring user, jstring session,
                                                               jstring name) {
    // Notes the length of the session and not its content, because events also go to the log.
    note("startGame uid=" + text(user) + " session=<" + std::to_string(text(session).size()) + " bytes> name=" +
         text(name));
}

// Java finds a native method by this exported name, so its spelling must match the Java
// declaration exactly.
JNIEXPORT void JNICALL Java_com_trom_rux_TarvoProject_startGameDerector(JNIEnv*, jclass, jstring name) {
    note("startGameDerector " + text(name));
}

JNIEXPORT void JNICALL Java_com_trom_rux_TarvoProject_backToLogin(JNIEnv*, jclass) { note("backToLogin"); }

JNIEXPORT void JNICALL Java_com_trom_rux_TarvoProject_setStartButtonEnable(JNIEnv*, jclass, jboolean on) {
    // Written as 1 or 0, so the event text does not depend on how a boolean prints.
    note(std::string("setStartButtonEnable ") + (on ? "1" : "0"));
}

JNIEXPORT void JNICALL Java_com_trom_rux_TarvoProject_setBtnVisible(JNIEnv*, jclass) {
    jobject obj = activity();
    std::vector<uint8_t> bytes;
    // The signature means no arguments and a byte array back. The event gives the size alone, or
    // says that the call failed.
    bool ok = JniHelper::callByteArrayMethod(bytes, obj, kActivity, "getBitmapByte", "()[B");
    dropLocal(obj);
    note(ok ? "picked " + std::to_string(bytes.size()) + " bytes" : std::string("picked: no getBitmapByte"));
}

// Fixed answers; the six-argument purchase below sends the same 12 and 1024 as text.
JNIEXPORT jint JNICALL Java_com_trom_rux_notify_HttpHelper_nativeGetServerId(JNIEnv*, jclass) { return 12; }

JNIEXPORT jint JNICALL Java_com_trom_rux_notify_HttpHelper_nativeGetUserId(JNIEnv*, jclass) { return 1024; }

JNIEXPORT jstring JNICALL Java_com_trom_rux_notify_HttpHelper_nativeGetURLBase(JNIEnv*, jclass) {
    // Ends in a slash, so a path can be appended directly.
    return JniHelper::string2jstring("http://127.0.0.1:4180/platform/");
}

// ---- shelltest.Probe ----------------------------------------------------------

JNIEXPORT jstring JNICALL Java_shelltest_Probe_events(JNIEnv*, jclass) {
    std::string all;
    // One event per line, each closed by a newline, and an empty string when there are none.
    // Reading does not clear the list.
    for (const auto& e : events()) all += e + "\n";
    return JniHelper::string2jstring(all);
}

JNIEXPORT void JNICALL Java_shelltest_Probe_clearEvents(JNIEnv*, jclass) { events().clear(); }

JNIEXPORT jlong JNICALL Java_shelltest_Probe_frames(JNIEnv*, jclass) {
    // Lets Java see whether frames advance, for example while the game is paused.
    return static_cast<jlong>(Director::getInstance()->getTotalFrames());
}

// Ends the director, after which the host's frame call returns false.
JNIEXPORT void JNICALL Java_shelltest_Probe_endGame(JNIEnv*, jclass) { Director::getInstance()->end(); }

// Makes one of the library's calls into Java the way the game makes it, with
// the exact signature; "<missing>" when the method is not found.
JNIEXPORT jstring JNICALL Java_shelltest_Probe_callJava(JNIEnv*, jclass, jstring which) {
    const std::string w = text(which);
    // Stays as it is unless a call succeeds, so a branch that fails needs no code of its own.
    std::string out = "<missing>";
    auto done = [&out](bool ok) { out = ok ? "ok" : "<missing>"; };
    if (w == "rtnActivity") {
        jobject obj = activity();
        // A missing method and a null result both read as "null" here.
        out = obj ? "object" : "null";
        dropLocal(obj);
    } else if (w == "getMACAddress" || w == "getPhoneModel" || w == "getOSVersion" || w == "getChannelId") {
        // These four are static, take nothing and return a string, so the requested word serves as
        // the method name. An empty answer is returned as empty, distinct from "<missing>".
        std::string r;
        if (JniHelper::callStaticStringMethod(r, kActivity, w.c_str(), "()Ljava/lang/String;")) out = r;
    } else if (w == "shareGame") {
        done(JniHelper::callStaticVoidMethod(kActivity, "shareGame", "(Ljava/lang/String;Ljava/lang/String;)V",
                                             "关羽", "本地一服"));
    } else if (w == "buyGold4") {
        // The digit in the request is the argument count: 4, 6 or 8. Java knows all three as
        // buyGold, and the signature alone selects the overload.
        done(callActivity("buyGold", "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;I)V", "order-4", "7",
                          "falme", 6));
    } else if (w == "buyGold6") {
        done(callActivity("buyGold",
                          "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;"
                          "Ljava/lang/String;I)V",
                          "order-6", "1024", "关羽", "本地一服", "12", 30));
    } else if (w == "buyGold8") {
        done(callActivity("buyGold",
                          "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;"
                          "Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;I)V",
                          "order-8", "7", "gold", "http://127.0.0.1:4180/platform/nupra/payCallBack",
                          "secret-access-token", "u-9", "关羽", 60));
    } else if (w == "buy") {
        done(callActivity("buy", "(Ljava/lang/String;)V", "order-text"));
    } else if (w == "getBitmapByte") {
        jobject obj = activity();
        std::vector<uint8_t> bytes;
        // Reports the size, so an empty array gives "0 bytes" while a failed call leaves
        // "<missing>".
        if (JniHelper::callByteArrayMethod(bytes, obj, kActivity, "getBitmapByte", "()[B"))
            out = std::to_string(bytes.size()) + " bytes";
        dropLocal(obj);
    } else {
        // The no-argument instance methods.
        done(callActivity(w.c_str(), "()V"));
    }
    return JniHelper::string2jstring(out);
}

} // extern "C"
