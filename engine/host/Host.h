#pragma once
// What the shell's renderer does to the engine, one operation per native
// entry (EngineRendererJni.cpp turns the Java calls into these). Everything
// here runs on the rendering thread: the thread that renders frames.
//
// Start-up order for a shell: setWritablePath, setDeviceToken, then
// initSurface with the surface size; then frames (renderFrame) with input
// between them.

#include <string>

#include "engine/base/Types.h"
#include "engine/director/Director.h"
#include "engine/director/GLView.h"

namespace engine {

class Host {
public:
    static constexpr const char* kDeviceTokenKey = "DeviceToken";

    // The renderer's start with the surface size in device pixels. Only when
    // the director has no GL view yet: sets the shared view's frame size and,
    // the first time in the process, makes the application through its
    // factory and runs it (its launch gives the director the view). When the
    // director already has a view (the surface was made again) nothing
    // happens. A size that is not positive is refused (logged). True when
    // the application was made and run here.
    static bool initSurface(int width, int height);

    // One frame step of dt seconds (not finite or negative counts as 0).
    // False once the director has ended: the shell should quit.
    static bool renderFrame(float dt);

    // Touches in device pixels, origin top-left, to the director's view;
    // dropped while the director has no view.
    static void touches(TouchPhase phase, int count, const int ids[], const float xs[], const float ys[]);
    // The back and menu keys; false when no keypad delegate is registered.
    static bool keyBack();
    static bool keyMenu();
    // Typed text to the edit box that has the focus (TextInput::insertText).
    static bool insertText(const std::string& text);

    // The last frame in milliseconds: the input handled since the frame
    // before it (touches, keys, text), the phases of its step, and drawing
    // what the step recorded (done by drawFrame, as a window showing every
    // frame does; the frame is only drawn when its pixels are read).
    struct FrameTimes {
        double input = 0;
        Director::StepTimes step;
        double draw = 0;
    };
    // Draws the last frame and tells its times; false, with nothing drawn,
    // before the first frame step.
    static bool drawFrame(FrameTimes& out);

    // The application's background and foreground hooks. A second pause
    // without a resume between (or a resume without a pause) is ignored.
    static void pause();
    static void resume();
    static bool isPaused();

    // The folder the game may write to (FileUtils); call before anything
    // reads the user defaults. False for an empty path or a folder that
    // cannot be made.
    static bool setWritablePath(const std::string& path);
    // Stores the device token in the user defaults and flushes them. False
    // when it cannot be stored.
    static bool setDeviceToken(const std::string& token);

    // Design points (origin bottom-left) to device pixels (origin top-left)
    // on the shared view; before a design resolution is set the two differ
    // only by the flipped y.
    static Point designToPixels(const Point& design);

    // For tests: forgets the application made here (deleting it), so the
    // next initSurface makes one again, and clears the pause state.
    static void resetForTesting();
};

} // namespace engine
