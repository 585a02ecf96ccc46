#pragma once
// The first-recharge promotion over the battle result: a dimmed overlay with
// the promotion picture, the first-recharge gifts, a recharge button and an
// exit button. Both buttons remove the overlay and then call the stored
// callback (the battle result's close operation) with the overlay as sender.

#include "base/TouchPriority.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Selectors.h"
#include "engine/nodes/LayerColor.h"

namespace engine {
class Array;
}

class FirstRechargeNoticeLayer : public engine::LayerColor {
public:
    static constexpr int kTouchPriority = TouchPriority::kNotice;
    static constexpr unsigned int kCallbackEvent = 32;

    static FirstRechargeNoticeLayer* create();
    ~FirstRechargeNoticeLayer() override;

    // Claims every touch, so nothing below reacts.
    bool onTouchBegan(engine::Touch* touch) override;
    // Targeted at -129, swallowing: ahead of every ordinary screen and dialog.
    void registerWithTouchDispatcher() override;
    bool init() override;

    // The pair both buttons call; the target is not retained.
    void setTouchEvent(engine::Ref* target, engine::SEL_EventHandler callback);

    void pressExitBtn(engine::Ref* sender, unsigned int event);
    // Also posts "FirstRechargeNoticeLayerMsg".
    void pressRechargeBtn(engine::Ref* sender, unsigned int event);

    engine::Array* getGiftSprites() const { return m_gifts; }

    std::string typeName() const override { return "FirstRechargeNoticeLayer"; }

private:
    FirstRechargeNoticeLayer() = default;
    // Removes the overlay, then calls the stored pair (taken first).
    void finish(bool recharge);

    engine::Size m_winSize;
    engine::RefPtr<engine::Array> m_gifts;
    engine::Ref* m_target = nullptr;
    engine::SEL_EventHandler m_callback = nullptr;
};
