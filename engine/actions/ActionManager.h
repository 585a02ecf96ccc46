#pragma once
// Runs every action. Targets are retained while they have actions. Removing
// actions or nodes from inside an action's step is safe.

#include <cstddef>

#include "engine/base/Ref.h"

namespace engine {

class Action;
class Node;

class ActionManager : public Ref {
public:
    static ActionManager* create();
    ~ActionManager() override;

    void addAction(Action* action, Node* target, bool paused);
    void removeAllActions();
    void removeAllActionsFromTarget(Node* target);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    Action* getActionByTag(int tag, const Node* target) const;
    unsigned int numberOfRunningActionsInTarget(const Node* target) const;
    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;

    // Steps every action of every unpaused target by dt.
    void update(float dt);

private:
    ActionManager();
    struct Impl;
    Impl* m_impl;
};

} // namespace engine
