#pragma once
// What the platform says about the soft keyboard when it shows or hides:
// where it starts and ends (design points, origin bottom-left, y up) and how
// long its animation takes.

#include "engine/base/Types.h"

namespace engine {

struct IMEKeyboardNotificationInfo {
    Rect begin;
    Rect end;
    float duration = 0;
};

} // namespace engine
