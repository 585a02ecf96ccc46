#pragma once
// Runs a finite action a number of times in a row; it lasts that many times
// the inner duration. Every run ends (update(1), stop) before the next one
// starts, also when one step covers several runs.

#include "engine/actions/Action.h"

namespace engine {

class Repeat : public ActionInterval {
public:
    // Null when the action is null.
    static Repeat* create(FiniteTimeAction* action, unsigned int times);
    ~Repeat() override;

    Repeat* clone() const override;
    // Null when the inner action has no reverse.
    Repeat* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

    FiniteTimeAction* getInnerAction() const { return m_inner; }
    unsigned int getTimes() const { return m_times; }

protected:
    Repeat() = default;
    FiniteTimeAction* m_inner = nullptr;  // retained
    unsigned int m_times = 0;
    unsigned int m_completed = 0;
    bool m_innerRunning = false;
};

} // namespace engine
