#pragma once
// One row of the old recharge page: "<rmb>元 ＝" with the gold it buys and
// the gift on top, and a "充值" button that tells the page. The row itself
// takes no touches.

#include <json/json.h>

#include "engine/base/Selectors.h"
#include "engine/input/TouchDelegate.h"
#include "engine/sprites/Sprite.h"

class BaseButton;

class RechargeItem : public engine::Sprite, public engine::TouchDelegate {
public:
    static constexpr const char* kBackground = "MainView/0011_0002.png";

    // target is not retained. Null when the row's picture cannot be loaded.
    static RechargeItem* create(engine::Ref* target, engine::SEL_EventHandler callback);

    // Fills the row from one "chargeList" entry.
    void addMsgInThisItem(const Json::Value& record);
    // The button: the target's callback with this row and 32.
    void ClickRecharge(engine::Ref* sender = nullptr, unsigned int event = 0);

    int getRechargeId() const { return m_id; }
    int getRmb() const { return m_rmb; }
    BaseButton* getButton() const { return m_button; }

    std::string typeName() const override { return "RechargeItem"; }

private:
    RechargeItem() = default;
    virtual bool initWithTarget(engine::Ref* target, engine::SEL_EventHandler callback);

    int m_id = 0;
    int m_rmb = 0;
    engine::Ref* m_target = nullptr;
    engine::SEL_EventHandler m_callback = nullptr;
    BaseButton* m_button = nullptr;  // a child
};
