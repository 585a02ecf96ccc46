#pragma once
// Starts the engine headless for one test and puts everything back at the
// end, so tests do not leak state into each other.
//
// Default set-up: a test world of its own (every engine and game singleton
// reset, a fresh writable folder; see TestWorld.h), the shared GL view with
// a 640 x 960 frame and a 320 x 480 show-all design, content scale 2, a
// fresh Scene running, log lines, notifications and message boxes
// captured. The clock is virtual: step() runs frames of exactly 1/60 s.
// Touches are given in design points.

#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/input/KeypadDispatcher.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/MessageBox.h"
#include "support/CaptureLog.h"
#include "support/NodeQuery.h"
#include "support/TempDir.h"
#include "support/TestWorld.h"

namespace engine {
class Ref;
}

namespace testsupport {

// A posted notification: its name, the object's text when it is a String,
// and the object (not retained: compare it, do not use it later).
struct PostRecord {
    std::string name;
    std::string text;
    engine::Ref* object = nullptr;
};

struct HarnessOptions {
    engine::Size frameSize{640, 960};
    engine::Size designSize{320, 480};
    float contentScale = 2.0f;
    // false: the shared view only gets its frame size; the director has no
    // view, no design resolution and content scale 1 (what a host start
    // gives the game's launch code).
    bool attachView = true;
    // false: no scene runs (the code under test runs its own).
    bool runScene = true;
    // The scene to run; a fresh engine::Scene when null.
    engine::Scene* scene = nullptr;
};

class Harness {
public:
    static constexpr float kFrame = 1.0f / 60;

    Harness();
    explicit Harness(const HarnessOptions& options);
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    engine::Director* director() const;
    engine::GLView* view() const;
    // The director's running scene (null when none).
    engine::Scene* scene() const;
    engine::TouchDispatcher* touchDispatcher() const;
    engine::KeypadDispatcher* keypadDispatcher() const;
    const TempDir& tempDir() const { return m_world.tempDir(); }
    // The writable folder, with a trailing '/'.
    std::string writablePath() const { return m_world.writablePath(); }

    // --- clock -------------------------------------------------------------
    // Whole frames of 1/60 s, rounded to the nearest (at least one for a
    // positive time).
    void step(float seconds);
    void stepFrames(int frames);

    // --- touches, in design points ---------------------------------------------
    // A new finger; returns its id.
    int press(const engine::Point& p);
    void move(int id, const engine::Point& p);
    void release(int id, const engine::Point& p);
    // At the finger's last location.
    void release(int id);
    void cancel(int id);
    // Press and release at one point, no frame between.
    void tap(const engine::Point& p);
    // press, `moves` moves along the line, release at `to`; no frames between.
    void drag(const engine::Point& from, const engine::Point& to, int moves = 4);
    // Taps the centre of the node's world bounding box; false for null.
    bool tapNode(const engine::Node* node);
    static engine::Point worldCentre(const engine::Node* node);

    // --- keys ------------------------------------------------------------------------
    void pressBack();
    void pressMenu();

    // --- queries on the running scene --------------------------------------------------
    engine::Node* findByTag(int tag) const;
    engine::Node* findByType(const std::string& typeName) const;
    engine::Node* findByText(const std::string& text) const;
    engine::Node* findByPath(const std::vector<int>& tags) const;
    std::string dumpTree() const;

    // --- captured output ----------------------------------------------------------------
    CaptureLog& log() { return m_log; }
    std::vector<std::string> logLines() const { return m_log.lines(); }
    bool logContains(const std::string& text) const { return m_log.contains(text); }
    // Every notification posted since the harness started, oldest first.
    std::vector<PostRecord>& posts() { return m_posts; }
    std::vector<std::string> postedNames() const;
    int postCount(const std::string& name) const;
    // Message boxes shown since the harness started, oldest first.
    static std::vector<engine::MessageBoxRecord> messageBoxes() { return engine::MessageBox::records(); }

private:
    engine::Node* root() const;
    engine::Point lastPoint(int id) const;

    // First: the reset runs before anything below is set up.
    TestWorld m_world;
    CaptureLog m_log;
    std::vector<PostRecord> m_posts;
    int m_nextTouchId = 1;
    std::vector<std::pair<int, engine::Point>> m_down;
};

} // namespace testsupport
