#pragma once
// Animations built in code rather than from a pack.

#include "engine/base/Values.h"

namespace engine {
class Animation;
}

class AnimationHelper {
public:
    // The named frames of the shared sprite-frame cache (String elements),
    // in order, `delay` seconds each. Names the cache cannot give are
    // skipped. Null for a null array.
    static engine::Animation* createWithFrameArray(engine::Array* names, float delay);
    // One whole image per frame (String elements: file names).
    static engine::Animation* createWithFileArray(engine::Array* files, float delay);
};
