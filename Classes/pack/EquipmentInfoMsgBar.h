#pragma once
// One action row of the equipment popup: the nine-patch
// "MainView/0008_0086.png" 35 points high with a text on its left and a
// button on its right that calls the row's target and callback; the
// button's id is the row's id.

#include "engine/base/Selectors.h"
#include "engine/sprites/Scale9Sprite.h"

class BaseButton;

class EquipmentInfoMsgBar : public engine::Scale9Sprite {
public:
    static constexpr float kHeight = 35;

    static EquipmentInfoMsgBar* create(engine::Ref* target, engine::SEL_EventHandler callback, int extra, int id);

    // Places the text at (row width / 2 - 130, row height / 2 - 8) and adds it.
    void setTextMsg(engine::Node* text, float x);
    // Captions the button ("Thonburi" 12), draws it at 0.7 of its width with
    // its caption kept, centres it at (row width / 2 + x, row height / 2),
    // gives it the row's target, callback and id and adds it.
    void setBtn(BaseButton* button, const std::string& caption, float x);
    int getID() const { return m_id; }
    int getExtra() const { return m_extra; }

    std::string typeName() const override { return "EquipmentInfoMsgBar"; }

private:
    EquipmentInfoMsgBar() = default;

    engine::Ref* m_target = nullptr;  // not retained: the popup owns the rows
    engine::SEL_EventHandler m_callback = nullptr;
    int m_extra = 0;
    int m_id = 0;
};
