#pragma once
// The hub's ways in, as a player's finger finds them on the 320 x 480
// window with the stand-in pictures (40-point buttons), for the walk tables.

#include <initializer_list>
#include <vector>

#include "support/ScreenWalk.h"

namespace walktaps {

using testsupport::Tap;

// The home screen's feature row: cells 55 points apart from x 24.5, y 72.
// Cells 5 to 7 lie past the row's end until it is dragged (the row then
// rests at its end, 167 points to the left).
inline Tap feature(int cell) {
    const float x = 44.5f + 55.0f * static_cast<float>(cell) - (cell >= 5 ? 167.0f : 0.0f);
    return Tap::at(x, 92);
}
inline Tap dragRowToEnd() { return Tap::drag(290, 72, 30, 72); }
// A feature cell, the row dragged first where it needs it.
inline std::vector<Tap> toFeature(int cell) {
    if (cell >= 5) return {dragRowToEnd(), feature(cell)};
    return {feature(cell)};
}

// taps followed by more.
inline std::vector<Tap> then(std::vector<Tap> first, std::initializer_list<Tap> more) {
    first.insert(first.end(), more.begin(), more.end());
    return first;
}

// The home screen's formation slots, left to right.
inline Tap slot(int i) { return Tap::at(32.0f + 64.0f * static_cast<float>(i), 240); }
// The new-mail button, the welfare and gift-pack buttons above the menu,
// and the floating chat button.
inline Tap mailButton() { return Tap::at(290, 346); }
inline Tap welfareButton() { return Tap::at(240, 350); }
inline Tap giftsButton() { return Tap::at(200, 350); }
inline Tap chatButton() { return Tap::at(15, 65); }

// The bottom menu.
inline Tap home() { return Tap::at(34, 25); }
inline Tap campaign() { return Tap::at(83, 25); }
inline Tap arena() { return Tap::at(133, 25); }
inline Tap dungeon() { return Tap::at(182, 29); }
inline Tap activities() { return Tap::at(232, 25); }
inline Tap store() { return Tap::at(285, 25); }

// The head bar's two touch areas: the avatar (role card) and the money
// (recharge).
inline Tap avatar() { return Tap::at(80, 451); }
inline Tap money() { return Tap::at(243, 451); }

// The close button of a full screen's frame (top left; over the avatar).
inline Tap frameClose() { return Tap::at(8, 464); }

// The guide request the home entry sends at the fixtures' level.
constexpr long long kHomeGuideRequest = 12006;

} // namespace walktaps
