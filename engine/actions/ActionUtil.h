#pragma once
// Helpers shared by the action sources (not part of the public interface).

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/base/Ref.h"

namespace engine::action_util {

// Hands a new object to the pool, or frees it when its set-up failed.
template <class T>
T* autoreleased(T* obj, bool ok = true) {
    if (!ok) {
        delete obj;
        return nullptr;
    }
    obj->autorelease();
    return obj;
}

inline float lerp(float a, float b, float t) { return a + (b - a) * t; }

// Rounded and kept within 0..255 (eased times may overshoot).
inline uint8_t toByte(float v) {
    if (!(v > 0)) return 0;
    if (v >= 255) return 255;
    return static_cast<uint8_t>(std::lround(v));
}

} // namespace engine::action_util
