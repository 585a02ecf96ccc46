#pragma once
// One package of the recharge list: the gold it gives, drawn in digit
// pictures, its price in yuan, the extra gold given with it, and a buy
// button (id: the package id, tag: 1000 + the row) that calls the
// creator's (target, callback) with itself.

#include <json/json.h>

#include "engine/base/Selectors.h"
#include "engine/nodes/Layer.h"
#include "ui/BaseButton.h"

class RechargeSprite : public engine::Layer {
public:
    // Null when the row's background cannot be loaded.
    static RechargeSprite* create(const Json::Value& record, engine::Ref* target, engine::SEL_EventHandler callback,
                                  int row);

    // The buy button, or null.
    BaseButton* getBuyButton() const;

    std::string typeName() const override { return "RechargeSprite"; }

private:
    RechargeSprite() = default;
    bool initWithRecord(const Json::Value& record, engine::Ref* target, engine::SEL_EventHandler callback, int row);
    // The digits on the plate's baseline from x; the x after the last one.
    float addDigits(int gold, float x, float baseline);
};
