#pragma once
// One row of a ranking activity's leaderboard: rank, player, level and
// score in the colour of the rank (1 red, 2 yellow, 3 orange, the rest
// green), the month-card mark, and a divider. The row only lights up while
// a finger is on it.

#include <json/json.h>

#include "ui/BaseButton.h"

class playerListSprite : public BaseButton {
public:
    static playerListSprite* create();
    // The colour of a rank's texts.
    static engine::Color3B rankColor(int seat);

    void showInfo(const Json::Value& record);

    void beganTouchEvent() override;
    void endTouchEvent() override;

    std::string typeName() const override { return "playerListSprite"; }

private:
    playerListSprite() = default;
};
