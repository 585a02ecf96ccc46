#pragma once
// The card of a tier of the level-up gift page: item names wrap at 80 points.

#include "activity/RewardTierSprite.h"

class PromoteGiftSprite : public RewardTierSprite {
    friend class RewardTierSprite;

public:
    static const Style kStyle;
    // Null when the card cannot be made.
    static PromoteGiftSprite* create(engine::Ref* target, engine::SEL_EventHandler callback, const Json::Value& tier);

    std::string typeName() const override { return "PromoteGiftSprite"; }

protected:
    PromoteGiftSprite() : RewardTierSprite(kStyle) {}
};
