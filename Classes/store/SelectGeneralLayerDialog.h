#pragma once
// A two-button confirmation over the whole window: "返 回" closes it,
// "确 定" calls the creator's (target, selector) and leaves it open (the
// creator closes it when the answer comes). Claims every touch at the
// dialog band while it is in the scene.

#include <string>

#include "base/GameLayer.h"
#include "engine/base/Selectors.h"
#include "ui/BaseButton.h"

class SelectGeneralLayerDialog : public GameLayer {
public:
    static SelectGeneralLayerDialog* create(engine::Ref* target, engine::SEL_EventHandler selector,
                                            const std::string& text);

    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(engine::Touch* touch) override;

    void pressBack(engine::Ref* sender, unsigned int event);
    void pressSure(engine::Ref* sender, unsigned int event);

    BaseButton* getSureButton() const { return m_sure; }
    BaseButton* getBackButton() const { return m_back; }

    std::string typeName() const override { return "SelectGeneralLayerDialog"; }

private:
    SelectGeneralLayerDialog() = default;
    bool initWithText(engine::Ref* target, engine::SEL_EventHandler selector, const std::string& text);
    BaseButton* addButton(const char* caption, float x, float y, engine::SEL_EventHandler handler);

    engine::Ref* m_target = nullptr;  // not retained: the screen below
    engine::SEL_EventHandler m_selector = nullptr;
    BaseButton* m_sure = nullptr;  // a child
    BaseButton* m_back = nullptr;  // a child
};
