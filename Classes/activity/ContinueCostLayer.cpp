/*
 * Describes the spending page by its table; RewardTierLayer supplies the behaviour.
 */
#include "activity/ContinueCostLayer.h"

#include "activity/ContinueCostSprite.h"

namespace {
// The wrapper is needed because function pointers do not convert between return types.
RewardTierSprite* card(engine::Ref* target, engine::SEL_EventHandler callback, const Json::Value& tier) {
    return ContinueCostSprite::create(target, callback, tier);
}
} // namespace

const RewardTierLayer::Page ContinueCostLayer::kPage = {50220, "2", 50221, "2", "当前累计消费:  %d元宝", "totalConsume", false, &card};

ContinueCostLayer* ContinueCostLayer::create() { return make<ContinueCostLayer>(); }
