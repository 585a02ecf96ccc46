/*
 * Supplies only the page description and card factory; the inherited page does the rest.
 */
#include "activity/PromoteGiftLayer.h"

#include "activity/PromoteGiftSprite.h"

namespace {
RewardTierSprite* card(engine::Ref* target, engine::SEL_EventHandler callback, const Json::Value& tier) {
    return PromoteGiftSprite::create(target, callback, tier);
}
} // namespace

// The null counter key selects the player's level for the header.
const RewardTierLayer::Page PromoteGiftLayer::kPage = {50210, nullptr, 50211, nullptr, "当前等级: %d级", nullptr, true, &card};

PromoteGiftLayer* PromoteGiftLayer::create() { return make<PromoteGiftLayer>(); }
