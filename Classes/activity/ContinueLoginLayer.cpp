/*
 * Describes the login page by its table for the shared tier page.
 */
#include "activity/ContinueLoginLayer.h"

#include "activity/ContinueLoginSprite.h"

namespace {
RewardTierSprite* card(engine::Ref* target, engine::SEL_EventHandler callback, const Json::Value& tier) {
    return ContinueLoginSprite::create(target, callback, tier);
}
} // namespace

// The null arguments leave both messages without the leading selector the header omits.
const RewardTierLayer::Page ContinueLoginLayer::kPage = {10107, nullptr, 10108, nullptr, "当前累计登陆: %d天", "loginDays", false, &card};

ContinueLoginLayer* ContinueLoginLayer::create() { return make<ContinueLoginLayer>(); }
