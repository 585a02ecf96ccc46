#pragma once
// The application delegate: launch settings, the one scene, and the audio
// around background and foreground.

#include <memory>

#include "engine/base/Types.h"
#include "engine/host/Application.h"

class GameLinkPresenter;

class AppDelegate : public engine::Application {
public:
    // Windows taller than this ratio (height / width) get the tall design.
    static constexpr float kTallRatio = 1.65625f;
    static constexpr float kDesignWidth = 320;
    static constexpr float kDesignHeight = 480;
    static constexpr float kTallDesignHeight = 568;
    // Artwork width in pixels: content scale = this / design width.
    static constexpr float kArtworkWidth = 640;

    AppDelegate();
    ~AppDelegate() override;

    // Frame interval, design size and content scale, search path, the scene,
    // the back-key layer, the volumes. Always true.
    bool applicationDidFinishLaunching() override;
    // Pause and resume the music and every effect; nothing else stops.
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    // The design size for a window (320 x 480, or 320 x 568 when taller than
    // the ratio).
    static engine::Size designSizeFor(const engine::Size& window);

    // The seams: calls from a lower folder or the hub up into code it may
    // not include (the root stack factory, the screen bases' hooks, the
    // link's presenter, the platform's routes into the login road and the
    // customer service ...). Each is a static setter on the calling side,
    // documented in its header, taking a std::function (the link's presenter,
    // a set of operations on the widgets it makes, takes an object); an empty
    // one puts the caller's default back. installSeams() is the one list that
    // fills them: launch calls it, and so do tests that build screens without
    // launching. removeSeams() empties every one.
    static void installSeams();
    static void removeSeams();

    // The renderer's last frame for the shell; safe to call again.
    static void installFrameOutput();

private:
    static std::unique_ptr<GameLinkPresenter> s_presenter;
};
