#pragma once
// The divine weapon's two-button confirm for a missing token: "关 闭"
// closes it, "获 得" calls the given action and leaves it open. While it is
// in the scene it swallows every touch at the dialog band, so nothing below
// takes taps.

#include <string>

#include "base/GameLayer.h"
#include "engine/base/Selectors.h"

class BaseButton;

class ActivationWarnDialog : public GameLayer {
public:
    // text is rich-text mark-up.
    static ActivationWarnDialog* create(engine::Ref* target, engine::SEL_CallFunc action, const std::string& text);
    bool init(engine::Ref* target, engine::SEL_CallFunc action, const std::string& text);
    bool onTouchBegan(engine::Touch* touch) override;

    void closeDialog(engine::Ref* sender = nullptr, unsigned int event = 0);
    void getPressed(engine::Ref* sender, unsigned int event);

    BaseButton* getCloseButton() const { return m_close; }
    BaseButton* getGetButton() const { return m_get; }

    std::string typeName() const override { return "ActivationWarnDialog"; }

private:
    ActivationWarnDialog() = default;

    engine::Ref* m_target = nullptr;  // the screen it is a child of
    engine::SEL_CallFunc m_action = nullptr;
    BaseButton* m_close = nullptr;  // children
    BaseButton* m_get = nullptr;
};
