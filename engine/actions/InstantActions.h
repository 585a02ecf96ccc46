#pragma once
// Instant actions: each does its change once, in its first step.

#include "engine/actions/Action.h"
#include "engine/base/Types.h"

namespace engine {

class Show : public ActionInstant {
public:
    static Show* create();
    Show* clone() const override;
    ActionInstant* reverse() const override;  // Hide
    void update(float t) override;

protected:
    Show() = default;
};

class Hide : public ActionInstant {
public:
    static Hide* create();
    Hide* clone() const override;
    ActionInstant* reverse() const override;  // Show
    void update(float t) override;

protected:
    Hide() = default;
};

class ToggleVisibility : public ActionInstant {
public:
    static ToggleVisibility* create();
    ToggleVisibility* clone() const override;
    ToggleVisibility* reverse() const override;  // itself again
    void update(float t) override;

protected:
    ToggleVisibility() = default;
};

// Mirrors a Flippable target (a sprite); does nothing on other nodes.
class FlipX : public ActionInstant {
public:
    static FlipX* create(bool flip);
    FlipX* clone() const override;
    FlipX* reverse() const override;  // the opposite flag
    void update(float t) override;

protected:
    FlipX() = default;
    bool m_flip = false;
};

class FlipY : public ActionInstant {
public:
    static FlipY* create(bool flip);
    FlipY* clone() const override;
    FlipY* reverse() const override;
    void update(float t) override;

protected:
    FlipY() = default;
    bool m_flip = false;
};

class Place : public ActionInstant {
public:
    static Place* create(const Point& position);
    Place* clone() const override;
    ActionInstant* reverse() const override { return nullptr; }
    void update(float t) override;

protected:
    Place() = default;
    Point m_position;
};

// Removes the target from its parent (with clean-up by default, which stops
// the target's actions, this one included).
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool cleanup = true);
    RemoveSelf* clone() const override;
    ActionInstant* reverse() const override { return nullptr; }
    void update(float t) override;

protected:
    RemoveSelf() = default;
    bool m_cleanup = true;
};

} // namespace engine
