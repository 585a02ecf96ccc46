#include "engine/director/Director.h"

#include "engine/actions/ActionManager.h"
#include "engine/base/Ref.h"
#include "engine/scheduler/Scheduler.h"

namespace engine {

Director* Director::getInstance() {
    // Never destroyed: nodes may still reach it from static destructors.
    static Director* instance = new Director();
    return instance;
}

Director::Director() {
    m_scheduler = Scheduler::create();
    m_scheduler->retain();
    m_actionManager = ActionManager::create();
    m_actionManager->retain();
}

void Director::mainLoop(float dt) {
    if (!(dt > 0)) dt = 0;
    m_scheduler->update(dt);
    m_actionManager->update(dt * m_scheduler->getTimeScale());
    AutoreleasePool::getInstance()->drain();
}

void Director::reset() {
    m_scheduler->unscheduleAll();
    m_actionManager->removeAllActions();
    m_scheduler->setTimeScale(1.0f);
}

} // namespace engine
