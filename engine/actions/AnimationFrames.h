#pragma once
// What Animate needs from an animation: an ordered list of frames, the time
// each frame shows and whether the target's earlier frame comes back at the
// end. The frames are opaque objects that the target understands (sprite
// frames); the rendering side implements this in its animation class.

#include <cstddef>

#include "engine/base/Ref.h"

namespace engine {

class AnimationFrames : public Ref {
public:
    virtual std::size_t getFrameCount() const = 0;
    // Null past the end.
    virtual Ref* getFrameAt(std::size_t index) const = 0;
    // Seconds each frame shows.
    virtual float getDelayPerUnit() const = 0;
    virtual bool getRestoreOriginalFrame() const = 0;
};

} // namespace engine
