#pragma once
// One privilege card of the VIP screen: the rank in gold digits on the
// header, then the rank's privileges, one numbered line each (17 points a
// line).

#include <json/json.h>

#include "engine/sprites/Scale9Sprite.h"

class VipPowerSprite : public engine::Scale9Sprite {
public:
    static constexpr float kLineHeight = 17;

    // record: {"vipLevel", "vipDesc": [texts]}. Null when the card's picture
    // cannot be loaded.
    static VipPowerSprite* create(const Json::Value& record);

    std::string typeName() const override { return "VipPowerSprite"; }

private:
    VipPowerSprite() = default;
    bool initWithRecord(const Json::Value& record);
};
