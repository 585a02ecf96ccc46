#pragma once
// Plays an animation's frames on a FrameDisplayable target, each for the
// animation's delay; it lasts frame count x delay. When the animation says
// so, the frame the target showed before comes back when the action stops
// (at its end, or when it is removed).

#include <cstddef>

#include "engine/actions/Action.h"

namespace engine {

class AnimationFrames;
class FrameDisplayable;

class Animate : public ActionInterval {
public:
    // Null when the animation is null.
    static Animate* create(AnimationFrames* animation);
    ~Animate() override;

    Animate* clone() const override;
    // The same frames from last to first.
    Animate* reverse() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

    AnimationFrames* getAnimation() const { return m_animation; }
    bool isReversed() const { return m_reversed; }

protected:
    Animate() = default;
    static Animate* create(AnimationFrames* animation, bool reversed);

    AnimationFrames* m_animation = nullptr;  // retained
    bool m_reversed = false;
    FrameDisplayable* m_display = nullptr;
    Ref* m_originalFrame = nullptr;  // retained while running
    std::size_t m_shown = static_cast<std::size_t>(-1);
};

} // namespace engine
