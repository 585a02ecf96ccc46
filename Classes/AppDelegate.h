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

    // What the game's parts need from each other before the scene exists:
    // the root stack factory, the screen bases' hooks, the link's presenter,
    // the platform's routes into the login road and the customer service.
    // Launch calls it; tests that build screens without launching call it too.
    static void installSeams();
    static void removeSeams();

    // The renderer's last frame for the shell; safe to call again.
    static void installFrameOutput();

private:
    static std::unique_ptr<GameLinkPresenter> s_presenter;
};
