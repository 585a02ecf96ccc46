#pragma once
// One row of the arena leaderboard: rank, name, level and score, coloured
// by rank (1 red, 2 yellow, 3 orange, others green), and the month-card mark
// for holders of one. Highlighted while pressed; no action.

#include "ui/HighlightRowButton.h"

namespace engine {
class Dictionary;
}

class TopPlayerListBar : public HighlightRowButton {
public:
    ENGINE_CREATE_FUNC(TopPlayerListBar)
    bool init() override;
    // A null record leaves the row empty.
    void showInfo(engine::Dictionary* record);

    std::string typeName() const override { return "TopPlayerListBar"; }

private:
    TopPlayerListBar() = default;
};
