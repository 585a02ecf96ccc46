// Link stand-in for the action manager until engine/actions/ActionManager.cpp
// lands on this branch; compiles to nothing once it exists. Named *_test.cpp
// so it is linked straight into the test binary (the engine library that
// refers to it comes later on the link line). Actions do nothing here.
#if !__has_include("engine/actions/ActionManager.cpp")

#include "engine/actions/ActionManager.h"

namespace engine {

struct ActionManager::Impl {};

ActionManager* ActionManager::create() {
    auto* m = new ActionManager();
    m->autorelease();
    return m;
}
ActionManager::ActionManager() : m_impl(nullptr) {}
ActionManager::~ActionManager() = default;
void ActionManager::addAction(Action*, Node*, bool) {}
void ActionManager::removeAllActions() {}
void ActionManager::removeAllActionsFromTarget(Node*) {}
void ActionManager::removeAction(Action*) {}
void ActionManager::removeActionByTag(int, Node*) {}
Action* ActionManager::getActionByTag(int, const Node*) const { return nullptr; }
unsigned int ActionManager::numberOfRunningActionsInTarget(const Node*) const { return 0; }
void ActionManager::pauseTarget(Node*) {}
void ActionManager::resumeTarget(Node*) {}
bool ActionManager::isTargetPaused(const Node*) const { return false; }
void ActionManager::update(float) {}

} // namespace engine

#endif
