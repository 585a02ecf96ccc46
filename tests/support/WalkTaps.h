#pragma once
// The hub's ways in, as a player's finger finds them on the 320 x 480
// window with the stand-in pictures (40-point buttons), for the walk tables.

#include <initializer_list>
#include <string>
#include <vector>

#include "MainMenuLayer.h"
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

// The bottom menu's items, where the hub put them.
inline Tap menuEntry(int entry) {
    return Tap::node([entry]() -> engine::Node* {
        MainMenuLayer* hub = MainMenuLayer::existing();
        return hub ? hub->getEntry(entry) : nullptr;
    }, "menu entry " + std::to_string(entry));
}
inline Tap home() { return menuEntry(MainMenuLayer::kHome); }
inline Tap campaign() { return menuEntry(MainMenuLayer::kCampaign); }
inline Tap arena() { return menuEntry(MainMenuLayer::kArena); }
inline Tap dungeon() { return menuEntry(MainMenuLayer::kDungeon); }
inline Tap activities() { return menuEntry(MainMenuLayer::kActivity); }
inline Tap store() { return menuEntry(MainMenuLayer::kStore); }

// The home screen's formation slots, left to right.
inline Tap slot(int i) { return Tap::at(32.0f + 64.0f * static_cast<float>(i), 240); }
// The new-mail button, the welfare and gift-pack buttons above the menu
// (menu entries 6 and 7), and the floating chat button.
inline Tap mailButton() { return Tap::at(290, 346); }
inline Tap welfareButton() { return menuEntry(MainMenuLayer::kWelfare); }
inline Tap giftsButton() { return menuEntry(MainMenuLayer::kGifts); }
inline Tap chatButton() { return Tap::at(15, 65); }

// The head bar's two touch areas: the avatar (role card) and the money
// (recharge).
inline Tap avatar() { return Tap::at(80, 451); }
inline Tap money() { return Tap::at(243, 451); }

// The close button of a full screen's frame (top left; over the avatar).
inline Tap frameClose() { return Tap::at(8, 464); }
// A dialog frame's close button (top right) on the standard frame and on a
// taller one, and the help dialog's.
inline Tap dialogClose() { return Tap::at(284, 295); }
inline Tap tallDialogClose() { return Tap::at(284, 315); }
inline Tap helpClose() { return Tap::at(276, 405); }

// The guide request the home entry sends at the fixtures' level.
constexpr long long kHomeGuideRequest = 12006;

} // namespace walktaps
