#pragma once
// Helpers shared by the action sources (not part of the public interface).

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/base/Values.h"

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

// The finite actions of an array, in order (for a list action's create);
// other entries are skipped with a log line that names the list.
inline std::vector<FiniteTimeAction*> finiteActionsOf(const Array* actions, const char* listName) {
    std::vector<FiniteTimeAction*> list;
    if (actions) {
        for (Ref* o : *actions) {
            auto* a = dynamic_cast<FiniteTimeAction*>(o);
            if (!a) log("%s: skipping an entry that is not a finite action", listName);
            else list.push_back(a);
        }
    }
    return list;
}

inline float lerp(float a, float b, float t) { return a + (b - a) * t; }

// Rounded and kept within 0..255 (eased times may overshoot).
inline uint8_t toByte(float v) {
    if (!(v > 0)) return 0;
    if (v >= 255) return 255;
    return static_cast<uint8_t>(std::lround(v));
}

} // namespace engine::action_util
