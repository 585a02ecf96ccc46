/*
 * Defines the recharge card's look as a constant style, which the constructor hands to
 * RewardTierSprite for building.
 */
#include "activity/ContinuRecharSprite.h"

const RewardTierSprite::Style ContinuRecharSprite::kStyle = {80, Title::kValueLabel, "累计充值: %d", 15, 12, true, ItemLabels::kDetails, 12, "类型:"};

ContinuRecharSprite* ContinuRecharSprite::create(engine::Ref* target, engine::SEL_EventHandler callback, const Json::Value& tier) {
    return make<ContinuRecharSprite>(target, callback, tier);
}
