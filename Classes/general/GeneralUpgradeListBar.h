#pragma once
// One row of the general picker: portrait (its card on a tap), name, level,
// command, valour, intellect, the experience the card gives, and the choice
// control: a radio button in single mode, a check box in multiple mode.

#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/base/Selectors.h"
#include "engine/base/Values.h"
#include "engine/sprites/Sprite.h"

class BaseButton;

class GeneralUpgradeListBar : public engine::Sprite {
public:
    static constexpr const char* kImage = "MainView/0048_0001.png";
    static constexpr int kMaxChosen = 8;

    // An empty row; null when its picture cannot be loaded.
    static GeneralUpgradeListBar* create();
    // Fills the row from a picker record (kept while the row lives); mode 0
    // single, 1 multiple. The control of id generalId shows chosen when it
    // is chosenId (single) or among chosenIds (multiple) and calls
    // target->callback(control, event). A null or empty record leaves the
    // row empty.
    void addGeneralUpgradeListInfo(engine::Dictionary* record, int mode, int generalId, int chosenId,
                                   const std::vector<int>& chosenIds, engine::Ref* target,
                                   engine::SEL_EventHandler callback);
    // Binds the portrait to generalInfo; the arguments are not used.
    void setEquipmentBtnEvent(engine::Ref* target, engine::SEL_EventHandler callback);
    // The general's card (GeneralInfoFrame) on the hub.
    void generalInfo(engine::Ref* sender = nullptr, unsigned int event = 0);
    // Not called: n stars after the name; the portrait's overlay.
    void addStarByCount(int n);
    void setTopImg(const char* frameName);

    BaseButton* getHeadButton() const { return m_head; }
    BaseButton* getChoice() const { return m_choice; }
    engine::Dictionary* getRecord() const { return m_record; }

    std::string typeName() const override { return "GeneralUpgradeListBar"; }
    ~GeneralUpgradeListBar() override;

private:
    GeneralUpgradeListBar() = default;

    engine::RefPtr<engine::Dictionary> m_record;
    BaseButton* m_head = nullptr;  // children
    BaseButton* m_choice = nullptr;
};
