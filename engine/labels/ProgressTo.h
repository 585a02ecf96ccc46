#pragma once
// Moves a progress timer's percentage from where it is to a value over the
// duration. Does nothing on a target that is not a ProgressTimer.

#include "engine/actions/Action.h"

namespace engine {

class ProgressTo : public ActionInterval {
public:
    static ProgressTo* create(float duration, float percentage);
    ProgressTo* clone() const override;
    // Nothing to return to.
    ActionInterval* reverse() const override { return nullptr; }
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    ProgressTo() = default;
    float m_to = 0;
    float m_from = 0;
};

} // namespace engine
