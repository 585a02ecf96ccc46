#pragma once
// Runs an interval action again and again; it is never done. Time left over
// at the end of a run goes into the next one. An inner action of zero
// duration runs once per step.

#include "engine/actions/Action.h"

namespace engine {

class RepeatForever : public Action {
public:
    // Null when the action is null.
    static RepeatForever* create(ActionInterval* action);
    ~RepeatForever() override;

    RepeatForever* clone() const override;
    // Null when the inner action has no reverse.
    RepeatForever* reverse() const;
    bool isDone() const override { return false; }
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;

    ActionInterval* getInnerAction() const { return m_inner; }

protected:
    RepeatForever() = default;
    ActionInterval* m_inner = nullptr;  // retained
};

} // namespace engine
