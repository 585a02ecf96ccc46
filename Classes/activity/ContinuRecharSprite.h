#pragma once
// The card of a tier of the cumulative recharge page.

#include "activity/RewardTierSprite.h"

class ContinuRecharSprite : public RewardTierSprite {
    friend class RewardTierSprite;

public:
    static const Style kStyle;
    // Null when the card cannot be made.
    static ContinuRecharSprite* create(engine::Ref* target, engine::SEL_EventHandler callback, const Json::Value& tier);

    std::string typeName() const override { return "ContinuRecharSprite"; }

protected:
    ContinuRecharSprite() : RewardTierSprite(kStyle) {}
};
