#pragma once
// Interval actions that change one property of the target over a duration:
// position, scale, rotation, opacity and colour, the jump and the delay.
// "To" actions read the start value when they start; "By" actions add to it.
// reverse() of a "To" action is null (nothing to return to); reverse() of a
// "By" action undoes it.

#include <cstdint>

#include "engine/actions/Action.h"
#include "engine/base/Types.h"

namespace engine {

class MoveTo : public ActionInterval {
public:
    static MoveTo* create(float duration, const Point& position);
    MoveTo* clone() const override;
    ActionInterval* reverse() const override { return nullptr; }
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    MoveTo() = default;
    Point m_end;
    Point m_start;
};

class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Point& delta);
    MoveBy* clone() const override;
    MoveBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    MoveBy() = default;
    Point m_delta;
    Point m_start;
};

// A parabolic hop: `jumps` arcs of the given height while moving by delta.
// A negative height hops downwards.
class JumpBy : public ActionInterval {
public:
    static JumpBy* create(float duration, const Point& delta, float height, int jumps);
    JumpBy* clone() const override;
    ActionInterval* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    JumpBy() = default;
    bool initJump(float duration, const Point& delta, float height, int jumps);
    Point m_delta;
    Point m_start;
    float m_height = 0;
    int m_jumps = 0;
};

class JumpTo : public JumpBy {
public:
    static JumpTo* create(float duration, const Point& position, float height, int jumps);
    JumpTo* clone() const override;
    ActionInterval* reverse() const override { return nullptr; }
    void startWithTarget(Node* target) override;

protected:
    JumpTo() = default;
    Point m_end;
};

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    ScaleTo* clone() const override;
    ActionInterval* reverse() const override { return nullptr; }
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    ScaleTo() = default;
    // The parameters: end scale for ScaleTo, factor for ScaleBy.
    float m_paramX = 1, m_paramY = 1;
    float m_startX = 1, m_startY = 1;
    float m_endX = 1, m_endY = 1;
};

// Multiplies the scale by the factors.
class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float factor);
    static ScaleBy* create(float duration, float factorX, float factorY);
    ScaleBy* clone() const override;
    // Null when a factor is 0 (no scale undoes it).
    ActionInterval* reverse() const override;
    void startWithTarget(Node* target) override;

protected:
    ScaleBy() = default;
};

// Turns by the shorter way to the angle (degrees, clockwise) and ends on
// exactly that angle.
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float degrees);
    RotateTo* clone() const override;
    ActionInterval* reverse() const override { return nullptr; }
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    RotateTo() = default;
    float m_end = 0;
    float m_start = 0;
    float m_diff = 0;
};

class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float degrees);
    RotateBy* clone() const override;
    RotateBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    RotateBy() = default;
    float m_delta = 0;
    float m_start = 0;
};

// Opacity from its value at the start to the given one.
class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    FadeTo* clone() const override;
    ActionInterval* reverse() const override { return nullptr; }
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    FadeTo() = default;
    uint8_t m_to = 255;
    uint8_t m_from = 255;
};

// FadeTo 255 from the current opacity; a node that should appear from
// nothing is set to opacity 0 first.
class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);
    FadeIn* clone() const override;
    ActionInterval* reverse() const override;

protected:
    FadeIn() = default;
};

// FadeTo 0 from the current opacity.
class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
    FadeOut* clone() const override;
    ActionInterval* reverse() const override;

protected:
    FadeOut() = default;
};

class TintTo : public ActionInterval {
public:
    static TintTo* create(float duration, uint8_t red, uint8_t green, uint8_t blue);
    TintTo* clone() const override;
    ActionInterval* reverse() const override { return nullptr; }
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    TintTo() = default;
    Color3B m_to;
    Color3B m_from;
};

// Adds the deltas to the colour; each channel stays within 0..255.
class TintBy : public ActionInterval {
public:
    static TintBy* create(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue);
    TintBy* clone() const override;
    TintBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    TintBy() = default;
    int16_t m_dr = 0, m_dg = 0, m_db = 0;
    Color3B m_from;
};

class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    DelayTime* clone() const override;
    DelayTime* reverse() const override;
    void update(float) override {}

protected:
    DelayTime() = default;
};

} // namespace engine
