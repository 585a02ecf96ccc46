#pragma once
// One row of the saved-account drop-down: a button showing the account's
// name (fitted to kNameWidth), and a delete button on its right.

#include <string>

#include "ui/BaseButton.h"

class MoreAccountBar : public BaseButton {
public:
    static constexpr const char* kImage = "MainView/0014_0011.png";
    static constexpr float kNameWidth = 120;
    static constexpr float kDeleteOffset = 70;

    static MoreAccountBar* create();
    bool init() override;

    void setAccountName(const std::string& name);
    // The delete button's callback and id.
    void setDelTouchEvent(engine::Ref* target, engine::SEL_EventHandler selector, int id);
    BaseButton* getDeleteButton() const { return m_delete; }

    std::string typeName() const override { return "MoreAccountBar"; }

private:
    MoreAccountBar() = default;

    BaseButton* m_delete = nullptr;  // a child
};
