#pragma once
// The card of a tier of the cumulative login page: the days as digit pictures.

#include "activity/RewardTierSprite.h"

class ContinueLoginSprite : public RewardTierSprite {
    friend class RewardTierSprite;

public:
    static const Style kStyle;
    // Null when the card cannot be made.
    static ContinueLoginSprite* create(engine::Ref* target, engine::SEL_EventHandler callback, const Json::Value& tier);

    std::string typeName() const override { return "ContinueLoginSprite"; }

protected:
    ContinueLoginSprite() : RewardTierSprite(kStyle) {}
};
