#pragma once
// Offers to buy the key a chest needs for its price in gold. "确定" calls the
// creator's (target, callback) with the button; the creator sends the
// purchase and removes the dialog, which does not close itself on confirm.

#include "general/GoodsConfirmDialog.h"

class BuyKeyDialog : public GoodsConfirmDialog {
public:
    // keyName may be null (no name). Null when the dialog cannot be made.
    static BuyKeyDialog* create(int cost, const char* keyName, engine::Ref* target,
                                engine::SEL_EventHandler callback);

    int getCost() const { return m_cost; }
    engine::LabelTTF* getCostLabel() const { return m_costLabel; }
    BaseButton* getSureButton() const { return m_sureBtn; }

    std::string typeName() const override { return "BuyKeyDialog"; }

private:
    BuyKeyDialog() = default;
    bool initDialog(int cost, const char* keyName, engine::Ref* target, engine::SEL_EventHandler callback);

    int m_cost = 0;
    engine::LabelTTF* m_costLabel = nullptr;  // a child
    BaseButton* m_sureBtn = nullptr;          // a child
};
