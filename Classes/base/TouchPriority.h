#pragma once
// The touch-priority bands of the game. Lower numbers are asked first; among
// equal priorities the delegate registered last is asked first, so a dialog
// opened later is above one opened earlier in the same band. Every class
// takes its priority from here.

#include <climits>

namespace TouchPriority {

// The busy layer and TopLayer: before everything, swallowing every touch.
constexpr int kLock = INT_MIN;
// The disconnection dialog, the generic confirm dialog and their buttons.
constexpr int kSystemDialog = -130;
// The version-update dialog, the general info popup, the first-recharge
// overlay, the notice dialog and the guide overlays (newbie, story and soft
// guides), which leave system dialogs and the busy lock their touches.
constexpr int kNotice = -129;
// Dialogs built on BaseDialogLayer and their buttons, toasts, rich-text
// labels, the login screens' modal lists; menus unless they say otherwise
// (engine::Menu's default).
constexpr int kDialog = -128;
// Buttons by default, edit boxes, feature screens.
constexpr int kScreen = -127;
// The hub's bottom menu and entry buttons, the home screen's button row:
// after every screen, so a screen or dialog above them takes the touch.
constexpr int kHubEntry = -126;

} // namespace TouchPriority
