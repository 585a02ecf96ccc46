#pragma once
// One treasure of the shop: its picture as a button (the information
// popup), the quality frame, the price and "购  买" (the confirmation).
// Touches outside the grid's rectangle are ignored.

#include "engine/base/RefPtr.h"
#include "engine/base/Values.h"
#include "ui/BaseButton.h"

class DuTreasureBox : public BaseButton {
public:
    enum ButtonId { kInfoId = 0, kBuyId = 1 };

    static DuTreasureBox* create(const std::string& imagePath);
    // A copy of the treasure record; clip is the grid's window rectangle.
    void showInfo(const engine::Dictionary* record, const engine::Rect& clip);
    void pressBtn(engine::Ref* sender, unsigned int event);

    engine::Dictionary* getRecord() const { return m_record; }
    BaseButton* getBuyButton() const { return m_buy; }

    std::string typeName() const override { return "DuTreasureBox"; }

private:
    DuTreasureBox() = default;

    engine::RefPtr<engine::Dictionary> m_record;
    engine::RefPtr<engine::String> m_goodsId;
    engine::RefPtr<engine::String> m_name;
    BaseButton* m_buy = nullptr;  // a child, or null
};
