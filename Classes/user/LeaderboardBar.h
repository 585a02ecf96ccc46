#pragma once
// One leaderboard row: rank, portrait with its quality frame, month-card
// badge, name (green for the player), level and the tab's value.

#include <string>

#include "engine/sprites/Sprite.h"

namespace engine {
class Dictionary;
}

class LeaderboardBar : public engine::Sprite {
public:
    static LeaderboardBar* create();
    bool init() override;

    engine::Point getCenterPoint() const;
    // Nothing for a null or empty record; tab 1 level, 2 prestige, 3 collection.
    void showInfo(const engine::Dictionary* record, int tab);

    std::string typeName() const override { return "LeaderboardBar"; }

private:
    LeaderboardBar() = default;
};
