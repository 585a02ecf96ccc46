#pragma once
// The card of a tier of the cumulative spend page.

#include "activity/RewardTierSprite.h"

class ContinueCostSprite : public RewardTierSprite {
    friend class RewardTierSprite;

public:
    static const Style kStyle;
    // Null when the card cannot be made.
    static ContinueCostSprite* create(engine::Ref* target, engine::SEL_EventHandler callback, const Json::Value& tier);

    std::string typeName() const override { return "ContinueCostSprite"; }

protected:
    ContinueCostSprite() : RewardTierSprite(kStyle) {}
};
