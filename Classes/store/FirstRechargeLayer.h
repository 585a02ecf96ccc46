#pragma once
// The first-recharge offer: first recharges give double gold, and the first
// package ("充2000", tag 102) gives the most. The left button ("充值" and the
// tapped package's price, tag 101) keeps the tapped package. Either button
// calls the creator's (target, callback) with itself, then the dialog goes;
// its close button buys nothing.

#include "base/BaseDialogLayer.h"
#include "engine/base/Selectors.h"

class FirstRechargeLayer : public BaseDialogLayer {
public:
    static constexpr int kTappedTag = 101;
    static constexpr int kFirstPackageTag = 102;

    // rmb: the tapped package's price. Null when the dialog cannot be made.
    static FirstRechargeLayer* create(engine::Ref* target, engine::SEL_EventHandler callback, int rmb);

    using BaseDialogLayer::init;
    virtual bool init(engine::Ref* target, engine::SEL_EventHandler callback, int rmb);

    // Both buttons.
    void recharge(engine::Ref* sender, unsigned int event);

    BaseButton* getButton(int tag) const;

    std::string typeName() const override { return "FirstRechargeLayer"; }

private:
    FirstRechargeLayer() = default;
    BaseButton* addButton(const std::string& caption, int tag, float x, float y);

    engine::Ref* m_target = nullptr;  // not retained: the recharge screen below
    engine::SEL_EventHandler m_callback = nullptr;
};
