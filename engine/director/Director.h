#pragma once
// The director: the running scene, the GL view and the services of the
// clock. The host calls mainLoop(dt) once per frame; a frame step runs, in
// this order:
//   1. FrameHooks::run(dt) (engine services such as HTTP delivery),
//   2. the scheduler's timers, with dt times the time scale,
//   3. the action manager, with the same scaled dt,
//   4. the renderer hook, if one is set, on the running scene,
//   5. the autorelease pool's drain.
// Touches and keys arrive between frames (GLView, KeypadDispatcher).

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/base/Types.h"

namespace engine {

class ActionManager;
class GLView;
class KeypadDispatcher;
class Scene;
class Scheduler;
class TouchDispatcher;

class Director {
public:
    using Renderer = std::function<void(Scene* scene)>;
    using EndHandler = std::function<void()>;

    static Director* getInstance();

    // Retained.
    void setOpenGLView(GLView* view);
    GLView* getOpenGLView() const { return m_view; }

    // Seconds per frame the host should aim for (default 1/60).
    void setAnimationInterval(double seconds);
    double getAnimationInterval() const { return m_animationInterval; }

    // Device pixels per point of artwork (default 1). Non-positive values
    // are ignored. A value set here also becomes RenderConfig's content
    // scale (reset() leaves that one as it is).
    void setContentScaleFactor(float scale);
    float getContentScaleFactor() const { return m_contentScale; }

    // The design size once set on the view (the frame size before); (0, 0)
    // without a view.
    Size getWinSize() const;
    Size getWinSizeInPixels() const;
    Size getVisibleSize() const;
    Point getVisibleOrigin() const;

    // Retains the scene and enters it at once. Only the first call has an
    // effect: the engine runs one scene for the life of the process.
    void runWithScene(Scene* scene);
    Scene* getRunningScene() const { return m_runningScene; }

    // Records the end of the program: isEnded() becomes true, the end handler
    // (the host's) runs once, further frame steps do nothing. The tree stays.
    void end();
    bool isEnded() const { return m_ended; }
    void setEndHandler(EndHandler handler) { m_endHandler = std::move(handler); }

    void mainLoop(float dt);
    void drawScene(float dt) { mainLoop(dt); }
    // Wall time of each phase of the last frame step, in milliseconds (all 0
    // before the first step and after one that did nothing).
    struct StepTimes {
        double hooks = 0;    // 1: engine services and queued work
        double timers = 0;   // 2
        double actions = 0;  // 3
        double render = 0;   // 4: the visit (what it draws is only recorded)
        double drain = 0;    // 5
        double total() const { return hooks + timers + actions + render + drain; }
    };
    const StepTimes& getLastStepTimes() const { return m_lastStep; }
    void setRenderer(Renderer renderer) { m_renderer = std::move(renderer); }

    // Virtual time (sum of unscaled dt) and frames stepped.
    double getTotalTime() const { return m_totalTime; }
    uint64_t getTotalFrames() const { return m_totalFrames; }

    Scheduler* getScheduler() const { return m_scheduler; }
    ActionManager* getActionManager() const { return m_actionManager; }
    TouchDispatcher* getTouchDispatcher() const { return m_touchDispatcher.get(); }
    KeypadDispatcher* getKeypadDispatcher() const { return m_keypadDispatcher.get(); }

    // For tests: the running scene exits and is cleaned up, dispatchers,
    // timers and actions are emptied, and every setting returns to its
    // default (no view, no renderer, time scale 1, clock at 0).
    void reset();

private:
    Director();
    ~Director() = delete;

    GLView* m_view = nullptr;
    double m_animationInterval = 1.0 / 60;
    float m_contentScale = 1.0f;
    Scene* m_runningScene = nullptr;
    bool m_ended = false;
    EndHandler m_endHandler;
    Renderer m_renderer;
    double m_totalTime = 0;
    uint64_t m_totalFrames = 0;
    StepTimes m_lastStep;

    Scheduler* m_scheduler = nullptr;
    ActionManager* m_actionManager = nullptr;
    std::unique_ptr<TouchDispatcher> m_touchDispatcher;
    std::unique_ptr<KeypadDispatcher> m_keypadDispatcher;
};

} // namespace engine
