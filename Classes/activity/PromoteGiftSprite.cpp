/*
 * Supplies only the style that the shared card layout reads.
 */
#include "activity/PromoteGiftSprite.h"

// Three items take two lines, so 2 * 50 + 40 = 140 points.
const RewardTierSprite::Style PromoteGiftSprite::kStyle = {40, Title::kValueLabel, "升到%d奖励:", 18, 7, false, ItemLabels::kNameWrapped, 12, ""};

PromoteGiftSprite* PromoteGiftSprite::create(engine::Ref* target, engine::SEL_EventHandler callback, const Json::Value& tier) {
    return make<PromoteGiftSprite>(target, callback, tier);
}
