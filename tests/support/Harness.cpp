/*
 * Sets up the engine for a test and plays the part of the user and the clock. The constructor
 * hooks the notification centre, sizes the view and starts a scene as the options say. Touch calls
 * go through the shared view, with m_down keeping the last point of each finger between press and
 * release or cancel. Time moves only when a step method runs the director's main loop, so input
 * and frames interleave just as the test orders them.
 */
#include "support/Harness.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Ref.h"
#include "engine/base/Values.h"
#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/input/KeypadDispatcher.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/NotificationCenter.h"

namespace testsupport {

using engine::Director;
using engine::GLView;
using engine::Point;

Harness::Harness() : Harness(HarnessOptions()) {}

Harness::Harness(const HarnessOptions& options) {
    // The observer holds this, so the destructor has to clear it. The text is copied at once
    // because the object is not retained and may be gone later; a null object leaves it empty.
    engine::NotificationCenter::getInstance()->setPostObserver([this](const std::string& name, engine::Ref* o) {
        auto* text = dynamic_cast<engine::String*>(o);
        m_posts.push_back({name, text ? text->getString() : std::string(), o});
    });

    GLView* view = GLView::sharedView();
    view->setFrameSize(options.frameSize.width, options.frameSize.height);
    Director* d = Director::getInstance();
    // With the default sizes both ratios, 640/320 and 960/480, are 2, so the design fills the
    // frame without borders.
    if (options.attachView) {
        d->setOpenGLView(view);
        d->setContentScaleFactor(options.contentScale);
        view->setDesignResolutionSize(options.designSize.width, options.designSize.height,
                                      engine::ResolutionPolicy::ShowAll);
    }
    if (options.runScene) {
        engine::Scene* scene = options.scene ? options.scene : engine::Scene::create();
        if (scene) d->runWithScene(scene);
    }
}

// The world member resets everything after this.
Harness::~Harness() { engine::NotificationCenter::getInstance()->setPostObserver(nullptr); }

std::vector<std::string> Harness::postedNames() const {
    std::vector<std::string> out;
    for (const PostRecord& p : m_posts) out.push_back(p.name);
    return out;
}

int Harness::postCount(const std::string& name) const {
    int n = 0;
    for (const PostRecord& p : m_posts) n += p.name == name;
    return n;
}

Director* Harness::director() const { return Director::getInstance(); }
GLView* Harness::view() const { return GLView::sharedView(); }
engine::Scene* Harness::scene() const { return Director::getInstance()->getRunningScene(); }
engine::TouchDispatcher* Harness::touchDispatcher() const { return Director::getInstance()->getTouchDispatcher(); }
engine::KeypadDispatcher* Harness::keypadDispatcher() const {
    return Director::getInstance()->getKeypadDispatcher();
}

void Harness::step(float seconds) {
    // Written this way round so that NaN is turned away along with zero and negative times.
    if (!(seconds > 0)) return;
    // 0.1 s gives 6 frames; 0.001 s rounds to 0 and is raised to 1 below.
    long frames = std::lround(static_cast<double>(seconds) * 60.0);
    stepFrames(static_cast<int>(std::max(1L, frames)));
}

void Harness::stepFrames(int frames) {
    for (int i = 0; i < frames; ++i) Director::getInstance()->mainLoop(kFrame);
}

Point Harness::lastPoint(int id) const {
    for (const auto& d : m_down) {
        if (d.first == id) return d.second;
    }
    // An id that is not down gives a default Point, not an error.
    return Point();
}

int Harness::press(const Point& p) {
    // Ids are not reused within a harness, so several fingers can be down at once without being
    // confused.
    int id = m_nextTouchId++;
    m_down.emplace_back(id, p);
    view()->handleTouchesInPoints(engine::TouchPhase::Began, 1, &id, &p);
    return id;
}

void Harness::move(int id, const Point& p) {
    for (auto& d : m_down) {
        if (d.first == id) d.second = p;
    }
    // Sent even when the id is not down; such a point is not remembered.
    view()->handleTouchesInPoints(engine::TouchPhase::Moved, 1, &id, &p);
}

void Harness::release(int id, const Point& p) {
    m_down.erase(std::remove_if(m_down.begin(), m_down.end(), [id](const auto& d) { return d.first == id; }),
                 m_down.end());
    view()->handleTouchesInPoints(engine::TouchPhase::Ended, 1, &id, &p);
}

// The last point is read before the other overload erases the finger.
void Harness::release(int id) { release(id, lastPoint(id)); }

void Harness::cancel(int id) {
    // Read before the erase below, which would lose it.
    Point p = lastPoint(id);
    m_down.erase(std::remove_if(m_down.begin(), m_down.end(), [id](const auto& d) { return d.first == id; }),
                 m_down.end());
    view()->handleTouchesInPoints(engine::TouchPhase::Cancelled, 1, &id, &p);
}

void Harness::tap(const Point& p) { release(press(p), p); }

void Harness::drag(const Point& from, const Point& to, int moves) {
    int id = press(from);
    for (int i = 1; i <= moves; ++i) {
        // With 4 moves from x 0 to 100 the points are 25, 50, 75 and 100, so the last move already
        // reaches the end. With 0 moves the loop is skipped and nothing is divided.
        float f = static_cast<float>(i) / static_cast<float>(moves);
        move(id, Point(from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f));
    }
    release(id, to);
}

Point Harness::worldCentre(const engine::Node* node) {
    engine::Rect r = worldBoundingBox(node);
    return Point(r.getMidX(), r.getMidY());
}

bool Harness::tapNode(const engine::Node* node) {
    if (!node) return false;
    // True means only that the touch was sent: whether the node is visible or takes it is not
    // checked here.
    tap(worldCentre(node));
    return true;
}

void Harness::pressBack() { keypadDispatcher()->dispatchKey(engine::KeypadKey::Back); }
void Harness::pressMenu() { keypadDispatcher()->dispatchKey(engine::KeypadKey::Menu); }

// Looked up on each query, so after a scene change the searches use the new scene.
engine::Node* Harness::root() const { return scene(); }
// The namespace is spelled out because the member of the same name hides the free function.
engine::Node* Harness::findByTag(int tag) const { return testsupport::findByTag(root(), tag); }
engine::Node* Harness::findByType(const std::string& typeName) const {
    return testsupport::findByType(root(), typeName);
}
engine::Node* Harness::findByText(const std::string& text) const { return testsupport::findByText(root(), text); }
engine::Node* Harness::findByPath(const std::vector<int>& tags) const {
    return testsupport::findByPath(root(), tags);
}
std::string Harness::dumpTree() const { return testsupport::dumpTree(root()); }

} // namespace testsupport
