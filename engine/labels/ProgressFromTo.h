#pragma once
// Moves a progress timer's percentage from one value to another over the
// duration (a scroll unrolling from 10 to 100 percent, say). Does nothing
// on a target that is not a ProgressTimer.

#include "engine/actions/Action.h"

namespace engine {

class ProgressFromTo : public ActionInterval {
public:
    static ProgressFromTo* create(float duration, float fromPercentage, float toPercentage);
    ProgressFromTo* clone() const override;
    // From the end value back to the start value.
    ProgressFromTo* reverse() const override;
    void update(float t) override;

protected:
    ProgressFromTo() = default;
    float m_from = 0;
    float m_to = 0;
};

} // namespace engine
