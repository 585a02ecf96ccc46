/*
 * Steps the engine one frame at a time and owns references to the scene, view, scheduler and
 * action manager it works with. runWithScene() enters the scene that mainLoop() then passes to the
 * renderer. After end(), mainLoop() returns early until reset() clears the flag.
 */
#include "engine/director/Director.h"

#include <chrono>

#include "engine/actions/ActionManager.h"
#include "engine/base/FrameHooks.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/director/GLView.h"
#include "engine/input/KeypadDispatcher.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/nodes/Scene.h"
#include "engine/render/RenderConfig.h"
#include "engine/scheduler/Scheduler.h"

namespace engine {

Director* Director::getInstance() {
    // Never destroyed: nodes may still reach it from static destructors.
    static Director* instance = new Director();
    return instance;
}

Director::Director()
    : m_touchDispatcher(std::make_unique<TouchDispatcher>()),
      m_keypadDispatcher(std::make_unique<KeypadDispatcher>()) {
    m_scheduler = Scheduler::create();
    // Held for good: reset() empties the scheduler and the action manager but keeps both objects.
    m_scheduler->retain();
    m_actionManager = ActionManager::create();
    m_actionManager->retain();
}

void Director::setOpenGLView(GLView* view) { assignRetained(m_view, view); }

void Director::setAnimationInterval(double seconds) {
    // NaN fails this comparison too, so it is ignored like zero and negative values.
    if (seconds > 0) {
        m_animationInterval = seconds;
    } else {
        log("Director: animation interval %f ignored", seconds);
    }
}

void Director::setContentScaleFactor(float scale) {
    if (scale > 0) {
        m_contentScale = scale;
        // Textures measure themselves and the renderer sizes the frame by it.
        RenderConfig::setContentScale(scale);
    } else {
        log("Director: content scale %f ignored", scale);
    }
}

Size Director::getWinSize() const { return m_view ? m_view->getDesignResolutionSize() : Size(); }

Size Director::getWinSizeInPixels() const {
    Size s = getWinSize();
    // A 480 x 320 design at scale 2 gives 960 x 640.
    return Size(s.width * m_contentScale, s.height * m_contentScale);
}

Size Director::getVisibleSize() const { return m_view ? m_view->getVisibleSize() : Size(); }

Point Director::getVisibleOrigin() const { return m_view ? m_view->getVisibleOrigin() : Point(); }

void Director::runWithScene(Scene* scene) {
    if (!scene) {
        log("Director::runWithScene: null scene ignored");
        return;
    }
    if (m_runningScene) {
        log("Director::runWithScene: a scene is already running; ignored");
        return;
    }
    scene->retain();
    // Set before onEnter(), so code run from there already finds the scene through
    // getRunningScene().
    m_runningScene = scene;
    scene->onEnter();
    scene->onEnterTransitionDidFinish();
}

void Director::end() {
    if (m_ended) return;
    // Set before the handler runs, so a handler that calls end() again returns at once.
    m_ended = true;
    if (m_endHandler) {
        // Runs from a copy, so the handler may replace m_endHandler or call reset() while it
        // executes.
        EndHandler handler = m_endHandler;
        handler();
    }
}

void Director::mainLoop(float dt) {
    m_lastStep = StepTimes();
    // An end() called during a step lets that step finish; the next one stops here.
    if (m_ended) return;
    // Written as a negation so that NaN becomes 0 as well as negative values. The step still runs
    // and counts as a frame.
    if (!(dt > 0)) dt = 0;
    using Clock = std::chrono::steady_clock;
    Clock::time_point mark = Clock::now();
    // The time since the last mark, added to a phase.
    auto lap = [&mark](double& phase) {
        const Clock::time_point now = Clock::now();
        phase = std::chrono::duration<double, std::milli>(now - mark).count();
        // The next phase starts where this one ended, so the laps cover the step without gaps.
        mark = now;
    };
    FrameHooks::run(dt);
    lap(m_lastStep.hooks);
    m_scheduler->update(dt);
    lap(m_lastStep.timers);
    // The scale is read after the timers ran, so a timer that changes it affects the actions of
    // the same frame. With dt 0.02 and scale 0.5 the actions advance by 0.01.
    m_actionManager->update(dt * m_scheduler->getTimeScale());
    lap(m_lastStep.actions);
    if (m_renderer && m_runningScene) m_renderer(m_runningScene);
    lap(m_lastStep.render);
    // Comes after the other phases, so objects autoreleased in them stay alive through rendering.
    AutoreleasePool::getInstance()->drain();
    lap(m_lastStep.drain);
    m_totalTime += dt;
    ++m_totalFrames;
}

void Director::reset() {
    if (Scene* scene = m_runningScene) {
        // Cleared before the exit callbacks, which therefore see no running scene; the local
        // pointer carries the reference until release().
        m_runningScene = nullptr;
        if (scene->isRunning()) {
            scene->onExitTransitionDidStart();
            scene->onExit();
        }
        scene->cleanup();
        scene->release();
    }
    // Emptied after the scene's exit and cleanup, so anything those callbacks register is dropped
    // too.
    m_touchDispatcher->removeAllDelegates();
    m_keypadDispatcher->removeAllDelegates();
    m_scheduler->unscheduleAll();
    m_actionManager->removeAllActions();
    m_scheduler->setTimeScale(1.0f);
    FrameHooks::dropQueued();
    // Must come before safeRelease(), which sets m_view to null.
    if (m_view) m_view->clearTouches();
    safeRelease(m_view);
    m_animationInterval = 1.0 / 60;
    m_contentScale = 1.0f;
    m_ended = false;
    m_endHandler = nullptr;
    m_renderer = nullptr;
    m_totalTime = 0;
    m_totalFrames = 0;
    m_lastStep = StepTimes();
}

} // namespace engine
