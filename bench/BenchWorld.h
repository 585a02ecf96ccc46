#pragma once
// The world one run of a benchmark builds for itself, so that its figure
// does not depend on what ran before it: the tests' world (every engine and
// game singleton reset, a fresh writable folder, a fresh scene running on
// the 640 x 960 frame of a 320 x 480 design at content scale 2), then what
// a phone run has where the tests' world differs: the frame drawn at every
// step by 4 canvas threads, text through FreeType, placeholders sized by the
// packaged image sizes, and the log quiet. Closing it resets everything
// again.

#include <json/json.h>

#include "engine/nodes/Scene.h"
#include "support/Harness.h"

class InputMessage;

class BenchWorld {
public:
    static constexpr int kCanvasThreads = 4;

    BenchWorld();
    BenchWorld(const BenchWorld&) = delete;
    BenchWorld& operator=(const BenchWorld&) = delete;

    testsupport::Harness& harness() { return m_harness; }
    engine::Scene* scene() const { return m_harness.scene(); }

    // One frame as a phone shows it: the director's step (touches already
    // given, actions, timers, the scene recorded) and the recorded drawing
    // carried out.
    static void frame();
    // The last frame holds something besides the clear colour.
    static bool drewSomething();
    // A server reply {"m": m} of the id as the link hands it to a handler
    // (the caller releases it).
    static InputMessage* reply(int id, Json::Value m);

private:
    testsupport::Harness m_harness;
};
