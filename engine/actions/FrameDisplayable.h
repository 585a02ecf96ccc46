#pragma once
// What Animate needs from its target: a node that shows one frame of an
// animation at a time (the sprite implements it). Animate does nothing on
// other nodes.

#include "engine/base/Ref.h"

namespace engine {

class FrameDisplayable {
public:
    virtual ~FrameDisplayable() = default;
    // The frame shown now, or null; the caller retains what it keeps.
    virtual Ref* getAnimationFrame() const = 0;
    // Shows a frame that came from AnimationFrames::getFrameAt or from
    // getAnimationFrame; the node retains what it keeps.
    virtual void setAnimationFrame(Ref* frame) = 0;
};

} // namespace engine
