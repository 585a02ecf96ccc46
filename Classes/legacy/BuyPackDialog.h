#pragma once
// The older confirm for one more bag slot: "你确定花费:" + the cost in green +
// "元宝购买一个空间?" and a "确定" button that calls the creator's action (the
// creator removes the dialog). The frame's close button cancels.

#include "base/BaseDialogLayer.h"
#include "engine/base/Selectors.h"

class VariableLabelTTF;

class BuyPackDialog : public BaseDialogLayer {
public:
    // Null when it cannot be built.
    static BuyPackDialog* create(int cost, engine::Ref* target, engine::SEL_EventHandler selector);
    using BaseDialogLayer::init;
    bool init(int cost, engine::Ref* target, engine::SEL_EventHandler selector);

    int getCost() const { return m_cost; }
    VariableLabelTTF* getTextRow() const { return m_row; }
    BaseButton* getSureButton() const { return m_sure; }

    std::string typeName() const override { return "BuyPackDialog"; }

private:
    BuyPackDialog() = default;

    int m_cost = 0;
    VariableLabelTTF* m_row = nullptr;  // children
    BaseButton* m_sure = nullptr;
};
