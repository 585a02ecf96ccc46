/*
 * Defines the spending card's look as a constant style; creation goes through the base class's
 * shared make().
 */
#include "activity/ContinueCostSprite.h"

const RewardTierSprite::Style ContinueCostSprite::kStyle = {80, Title::kValueLabel, "累计消费: %d", 15, 12, true, ItemLabels::kDetails, 13, "成长:"};

ContinueCostSprite* ContinueCostSprite::create(engine::Ref* target, engine::SEL_EventHandler callback, const Json::Value& tier) {
    return make<ContinueCostSprite>(target, callback, tier);
}
