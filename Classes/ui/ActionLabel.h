#pragma once
// A number that counts from a start value to an end value in about the
// given duration, one step per frame, in "Thonburi". A count that cannot
// move towards its end (a duration under 0.1 s, start equal to end, or a
// downward count) shows the end value on its first frame and finishes.

#include <cstdint>

#include "engine/labels/LabelTTF.h"

class ActionLabel : public engine::LabelTTF {
public:
    static ActionLabel* create(int start, int end, int fontSize, float duration);
    bool initWithValues(int start, int end, int fontSize, float duration);

    // Shows the start value and counts on every frame until the end value.
    void startAction();

    int64_t getCurrentValue() const { return m_current; }
    int getEndValue() const { return m_end; }
    int64_t getStep() const { return m_step; }
    bool isCounting() const { return m_counting; }

    std::string typeName() const override { return "ActionLabel"; }

private:
    ActionLabel() = default;
    void stepCount(float dt);
    void show(int64_t value);

    int64_t m_start = 0;
    int64_t m_current = 0;
    int m_end = 0;
    float m_ticks = 0;
    int64_t m_step = 0;
    bool m_counting = false;
};
