/*
 * Turns the progress of an interval action into a frame index and hands that frame to the target
 * only when the index changes. Starting looks up the target's frame interface and may keep the
 * frame it was showing; each update picks a frame; stopping puts the kept frame back. Clones and
 * reverses share the same retained animation and differ only in direction.
 */
#include "engine/actions/Animate.h"

#include <cmath>

#include "engine/actions/ActionUtil.h"
#include "engine/actions/AnimationFrames.h"
#include "engine/actions/FrameDisplayable.h"
#include "engine/nodes/Node.h"

namespace engine {

using action_util::autoreleased;

namespace {
// No real index equals this value, so the first update after a start sets a frame even if it is
// frame 0.
constexpr std::size_t kNothingShown = static_cast<std::size_t>(-1);
constexpr float kFrameSlack = 1e-4f;  // in frames
}

Animate* Animate::create(AnimationFrames* animation) { return create(animation, false); }

Animate* Animate::create(AnimationFrames* animation, bool reversed) {
    if (!animation) return nullptr;
    auto* a = new Animate();
    // Eight frames at 0.1 s give 0.8 s; an animation without frames gives 0.
    a->initWithDuration(static_cast<float>(animation->getFrameCount()) * animation->getDelayPerUnit());
    animation->retain();
    a->m_animation = animation;
    a->m_reversed = reversed;
    return autoreleased(a);
}

Animate::~Animate() {
    safeRelease(m_originalFrame);
    safeRelease(m_animation);
}

Animate* Animate::clone() const { return create(m_animation, m_reversed); }

Animate* Animate::reverse() const { return create(m_animation, !m_reversed); }

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Null when the target cannot show frames; the action then runs its time without drawing.
    m_display = dynamic_cast<FrameDisplayable*>(target);
    m_shown = kNothingShown;
    safeRelease(m_originalFrame);
    if (m_display && m_animation->getRestoreOriginalFrame()) {
        m_originalFrame = m_display->getAnimationFrame();
        safeRetain(m_originalFrame);
    }
}

void Animate::stop() {
    // The old frame goes back while the reference to it is still held, and before the base class
    // stops.
    if (m_target && m_display && m_originalFrame) m_display->setAnimationFrame(m_originalFrame);
    safeRelease(m_originalFrame);
    m_display = nullptr;
    ActionInterval::stop();
}

void Animate::update(float t) {
    if (!m_target || !m_display) return;
    const std::size_t count = m_animation->getFrameCount();
    if (count == 0) return;
    // Frame i shows from i/count of the time on; the last one at the end.
    // The slack keeps rounding in t from showing a frame a step late.
    std::size_t index = count - 1;
    if (t < 1.0f) {
        // Negative times count as 0, since a negative float must not be cast to size_t. With 4
        // frames, t = 0.5 gives floor(2.0001) = 2.
        float at = std::floor((t > 0 ? t : 0) * static_cast<float>(count) + kFrameSlack);
        // The slack can push a t just under 1 up to count itself, hence the limit.
        index = std::min(count - 1, static_cast<std::size_t>(at));
    }
    // With 4 frames, index 2 becomes 1.
    if (m_reversed) index = count - 1 - index;
    if (index == m_shown) return;
    // Recorded even when the frame is null: the previous picture then stays until the index
    // changes.
    m_shown = index;
    if (Ref* frame = m_animation->getFrameAt(index)) m_display->setAnimationFrame(frame);
}

} // namespace engine
