/*
 * Defines the login card's style; its title is made of pictures, so the text format is null.
 */
#include "activity/ContinueLoginSprite.h"

const RewardTierSprite::Style ContinueLoginSprite::kStyle = {40, Title::kDayImages, nullptr, 18, 7, false, ItemLabels::kNameBeside, 12, ""};

ContinueLoginSprite* ContinueLoginSprite::create(engine::Ref* target, engine::SEL_EventHandler callback, const Json::Value& tier) {
    return make<ContinueLoginSprite>(target, callback, tier);
}
