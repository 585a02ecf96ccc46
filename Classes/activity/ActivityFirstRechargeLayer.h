#pragma once
// The first-recharge page of the activity centre (tab 1): the gifts of the
// first recharge from the player data's "gifts", on a row 160 points wide,
// and a button that opens the recharge screen over it with the head bar
// hidden. It sends nothing.

#include <json/json.h>

#include "base/GameLayer.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Values.h"

class BaseButton;

class ActivityFirstRechargeLayer : public GameLayer {
public:
    static constexpr float kGiftSpan = 160;

    static ActivityFirstRechargeLayer* create();
    ~ActivityFirstRechargeLayer() override;

    // Pushes RechargeLayer::create() on the hub; the page stays under it.
    void pressRecharge(engine::Ref* sender, unsigned int event);

    // The gift frames in the player data's order.
    engine::Array* getGifts() const { return m_gifts; }
    BaseButton* getRechargeButton() const { return m_rechargeButton; }

    std::string typeName() const override { return "ActivityFirstRechargeLayer"; }

private:
    ActivityFirstRechargeLayer() = default;
    bool init() override;
    void addGift(const Json::Value& gift);

    engine::Size m_winSize;
    engine::RefPtr<engine::Array> m_gifts;
    BaseButton* m_rechargeButton = nullptr;  // a child
};
