#pragma once
// The picture of a reward or a board tile by its "itemType". Every screen
// that shows rewards has its own table of types; names from the server go
// into their folder only when they are bare (ServerImage), and a type the
// table does not know shows "error.png".

#include <string>

namespace engine {
class Sprite;
}

class RewardIcon {
public:
    static constexpr const char* kUnknown = "error.png";

    // formats[t] is the picture of type t: a fixed path, a path with one
    // "%s" for the item's picture name, or null for "error.png".
    struct Table {
        const char* formats[6];
    };

    // Reward tiers: 1 silver, 2 gold, 3 general, 4 prop, 5 equipment.
    static const Table kRewardTier;
    // Lucky-draw tiles: 0 a main-view picture, then as above in the "HD" set.
    static const Table kLuckyDraw;
    // Ranking rewards.
    static const Table kRanking;

    // The path; "" when the server's name is not bare.
    static std::string path(const Table& table, int itemType, const std::string& image);
    // The picture (a placeholder or null when it is missing).
    static engine::Sprite* sprite(const Table& table, int itemType, const std::string& image);
};
