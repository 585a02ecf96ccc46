/*
 * Turns the shell's calls into work on the director, the application and the input receivers, with
 * one HostState holding what must last between calls. Input calls add their handling time to a
 * running total. renderFrame sets that total aside before it steps the director, and drawFrame
 * later reports it together with the step and draw times. Pausing and the making of the
 * application are guarded by flags in the same state.
 */
#include "engine/host/Host.h"

#include <chrono>
#include <cmath>
#include <memory>
#include <sys/stat.h>

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/host/Application.h"
#include "engine/host/FrameSource.h"
#include "engine/host/TextInput.h"
#include "engine/input/KeypadDispatcher.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/UserDefault.h"

namespace engine {

namespace {
struct HostState {
    std::unique_ptr<Application> app;
    bool appMade = false;  // once per process, even when the factory failed
    bool paused = false;
    // Input handled since the last frame step, and before it (ms).
    double inputSinceFrame = 0;
    // renderFrame overwrites this at each step, so drawFrame can read it afterwards while new
    // input already adds to inputSinceFrame.
    double inputBeforeFrame = 0;
    bool framed = false;
};

HostState& state() {
    static HostState s;
    return s;
}

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Adds the time of what a scope handles to the next frame's input.
class InputTimer {
public:
    InputTimer() : m_start(Clock::now()) {}
    // Runs when the caller's scope ends, after its return expression is evaluated, so the whole
    // dispatch is counted. Several inputs between two frames add up: 2 ms and 3 ms give 5 ms.
    ~InputTimer() { state().inputSinceFrame += millisecondsSince(m_start); }
    InputTimer(const InputTimer&) = delete;
    InputTimer& operator=(const InputTimer&) = delete;

private:
    Clock::time_point m_start;
};
} // namespace

bool Host::initSurface(int width, int height) {
    Director* director = Director::getInstance();
    if (director->getOpenGLView()) return false;
    if (width <= 0 || height <= 0) {
        log("Host: surface size %d x %d refused", width, height);
        return false;
    }
    // Set before the application runs, so that its launch already finds the frame size on the
    // shared view.
    GLView::sharedView()->setFrameSize(static_cast<float>(width), static_cast<float>(height));
    HostState& s = state();
    if (s.appMade) return false;
    // Marked before the factory is called, so a factory that returns null is not tried again on
    // the next surface.
    s.appMade = true;
    s.app.reset(Application::createFromFactory());
    if (!s.app) return false;
    // A failed launch is only logged: the application object stays and the result is still true.
    if (!s.app->run()) log("Host: the application's launch failed");
    return true;
}

bool Host::renderFrame(float dt) {
    Director* director = Director::getInstance();
    // NaN fails isfinite, so it becomes 0 here and does not reach the director.
    if (!std::isfinite(dt) || dt < 0) dt = 0;
    HostState& s = state();
    // The total is moved and cleared before mainLoop, so input handled during the step counts for
    // the next frame. With 5 ms collected, inputBeforeFrame becomes 5 and inputSinceFrame starts
    // again at 0.
    s.inputBeforeFrame = s.inputSinceFrame;
    s.inputSinceFrame = 0;
    s.framed = true;
    director->mainLoop(dt);
    return !director->isEnded();
}

bool Host::drawFrame(FrameTimes& out) {
    const HostState& s = state();
    if (!s.framed) return false;
    out.input = s.inputBeforeFrame;
    out.step = Director::getInstance()->getLastStepTimes();
    const Clock::time_point start = Clock::now();
    // The returned view is dropped because only the provider's work in producing it is being
    // timed.
    FrameSource::current();  // reading the frame draws it
    out.draw = millisecondsSince(start);
    return true;
}

void Host::touches(TouchPhase phase, int count, const int ids[], const float xs[], const float ys[]) {
    GLView* view = Director::getInstance()->getOpenGLView();
    // Checked before the timer starts, so dropped touches add nothing to the input time.
    if (!view) return;
    InputTimer timer;
    view->handleTouches(phase, count, ids, xs, ys);
}

bool Host::keyBack() {
    InputTimer timer;
    return Director::getInstance()->getKeypadDispatcher()->dispatchKey(KeypadKey::Back);
}

bool Host::keyMenu() {
    InputTimer timer;
    return Director::getInstance()->getKeypadDispatcher()->dispatchKey(KeypadKey::Menu);
}

bool Host::insertText(const std::string& text) {
    InputTimer timer;
    return TextInput::insertText(text);
}

void Host::pause() {
    HostState& s = state();
    if (s.paused) return;
    // The flag changes before the hook is called, so a pause made from inside the hook is ignored.
    // It changes even when there is no application to tell.
    s.paused = true;
    if (Application* app = Application::getInstance()) app->applicationDidEnterBackground();
}

void Host::resume() {
    HostState& s = state();
    if (!s.paused) return;
    s.paused = false;
    if (Application* app = Application::getInstance()) app->applicationWillEnterForeground();
}

bool Host::isPaused() { return state().paused; }

bool Host::setWritablePath(const std::string& path) {
    if (path.empty()) {
        log("Host: empty writable folder refused");
        return false;
    }
    FileUtils* files = FileUtils::getInstance();
    files->setWritablePath(path);
    // Reading it back makes the folder.
    std::string made = files->getWritablePath();
    // The path may name an ordinary file or a folder that could not be made, so success needs an
    // existing directory; write permission is not tested.
    struct stat st;
    if (::stat(made.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        log("Host: the writable folder %s cannot be used", made.c_str());
        return false;
    }
    return true;
}

bool Host::setDeviceToken(const std::string& token) {
    UserDefault* defaults = UserDefault::getInstance();
    defaults->setStringForKey(kDeviceTokenKey, token);
    // Reading the value back is how a refused token is noticed, since the result of
    // setStringForKey is not used. Only a stored token goes on to the flush.
    if (defaults->getStringForKey(kDeviceTokenKey) != token) return false;  // refused (logged)
    return defaults->flush();
}

Point Host::designToPixels(const Point& design) { return GLView::sharedView()->convertToPixels(design); }

void Host::resetForTesting() {
    HostState& s = state();
    s.app.reset();
    s.appMade = false;
    s.paused = false;
    s.inputSinceFrame = s.inputBeforeFrame = 0;
    s.framed = false;
}

} // namespace engine
