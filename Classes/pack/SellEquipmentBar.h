#pragma once
// One row of the sale list: the item's picture, name, level and attribute,
// its sale price (or "已装备物品不可以出售" for a worn item) and a check box
// over most of the row. A worn item's box is disabled.

#include <vector>

#include "engine/base/Selectors.h"
#include "pack/BagRowBar.h"

class MultipleButton;

class SellEquipmentBar : public BagRowBar {
public:
    static constexpr int kMaxTicks = 8;

    static SellEquipmentBar* create();
    // selection: the ids ticked so far, in order; the box calls
    // target->callback(box, event) when it changes.
    void showInfo(const engine::Dictionary* row, const std::vector<int>& selection, engine::Ref* target,
                  engine::SEL_EventHandler callback);

    MultipleButton* getCheckBox() const { return m_box; }

    std::string typeName() const override { return "SellEquipmentBar"; }

private:
    friend class BagRowBar;
    SellEquipmentBar() = default;
    MultipleButton* m_box = nullptr;  // a child
};
