#pragma once
// The director: owns the clock's services (scheduler, action manager) and
// runs one frame step per host frame.

#include <cstdint>

namespace engine {

class ActionManager;
class Scheduler;

class Director {
public:
    static Director* getInstance();

    Scheduler* getScheduler() const { return m_scheduler; }
    ActionManager* getActionManager() const { return m_actionManager; }

    // One frame: scheduler (dt times the time scale), then actions.
    void mainLoop(float dt);

    // Clears timers and actions; for tests.
    void reset();

private:
    Director();
    ~Director() = delete;
    Scheduler* m_scheduler = nullptr;
    ActionManager* m_actionManager = nullptr;
};

} // namespace engine
