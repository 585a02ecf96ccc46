#pragma once
// The goddess page's confirmation ("你确定拥有她吗?"): "确  定" calls the
// page's callback and leaves the dialog open for the reply; "取  消" closes
// it. It takes every touch while it is up.

#include "base/GameLayer.h"
#include "base/TouchPriority.h"
#include "engine/base/Selectors.h"

class SecondSureDialog : public GameLayer {
public:
    static constexpr int kTouchPriority = TouchPriority::kScreen;

    // target is not retained: its owner clears it (clearTarget) before it goes.
    static SecondSureDialog* create(engine::Ref* target, engine::SEL_CallFunc callback);
    bool onTouchBegan(engine::Touch* touch) override;

    // "确  定".
    void pressSure(engine::Ref* sender, unsigned int event);
    // "取  消", and the page once the reply is in: removes the dialog.
    void closeDialog(engine::Ref* sender = nullptr, unsigned int event = 0);
    void clearTarget() { m_target = nullptr; }

    std::string typeName() const override { return "SecondSureDialog"; }

private:
    SecondSureDialog() = default;
    bool initWithTarget(engine::Ref* target, engine::SEL_CallFunc callback);

    engine::Ref* m_target = nullptr;
    engine::SEL_CallFunc m_callback = nullptr;
};
