/*
 * Describes the recharge page as one constant table for the shared tier page.
 */
#include "activity/ContinuRecharLayer.h"

#include "activity/ContinuRecharSprite.h"

namespace {
// Gives the card's create function the base return type that a function pointer needs.
RewardTierSprite* card(engine::Ref* target, engine::SEL_EventHandler callback, const Json::Value& tier) {
    return ContinuRecharSprite::create(target, callback, tier);
}
} // namespace

const RewardTierLayer::Page ContinuRecharLayer::kPage = {50220, "1", 50221, "1", "当前累计充值:  %d元宝", "totalCharge", false, &card};

ContinuRecharLayer* ContinuRecharLayer::create() { return make<ContinuRecharLayer>(); }
