#pragma once
// One row of the generals' sale list: portrait, name, level, the copper the
// general sells for, and a check box over most of the row.

#include <vector>

#include "engine/base/Selectors.h"
#include "pack/BagRowBar.h"

class MultipleButton;

class GeneralSellBar : public BagRowBar {
public:
    static constexpr int kMaxTicks = 8;

    static GeneralSellBar* create();
    // ticked: the general ids ticked so far, in order; the box calls
    // target->member(box, event) when it changes.
    void showInfo(const engine::Dictionary* row, const std::vector<int>& ticked, engine::Ref* target,
                  engine::SEL_EventHandler member);

    MultipleButton* getCheckBox() const { return m_box; }

    std::string typeName() const override { return "GeneralSellBar"; }

private:
    friend class BagRowBar;
    GeneralSellBar() = default;
    MultipleButton* m_box = nullptr;  // a child
};
