#pragma once
// One row of the generals screen: a general (mode 0: portrait with lock
// badge, name, level, attack type, formation button) or a kind of war soul
// (mode 1: portrait, name, souls held of souls needed, recruit button).
// The row's buttons store their id as the row's button type and call the
// screen with the row; a general's portrait calls the screen with itself.

#include "engine/base/RefPtr.h"
#include "engine/base/Selectors.h"
#include "engine/base/Values.h"
#include "engine/sprites/Scale9Sprite.h"

class BaseButton;

class GeneralAndDraugListBar : public engine::Scale9Sprite {
public:
    enum Mode { kGeneralMode = 0, kSoulMode = 1 };
    enum { kFormationBtn = 1, kRecruitBtn = 2 };
    static constexpr float kWidth = 280;
    static constexpr float kHeight = 65;
    static constexpr const char* kImage = "MainView/0008_0086.png";

    // An empty row; null when its picture cannot be loaded.
    static GeneralAndDraugListBar* create();
    // Fills the row from a general row or a war-soul row; nothing for a
    // missing or empty record.
    void addGeneralAndDraugListInfo(int mode, engine::Dictionary* record, engine::Ref* target,
                                    engine::SEL_EventHandler member, engine::Ref* portraitTarget,
                                    engine::SEL_EventHandler portraitMember);
    // A row button: stores its id, then calls the screen with the row.
    void pressBtn(engine::Ref* sender, unsigned int event);

    int getBtnType() const { return m_btnType; }
    int getGeneralID() const { return m_generalId; }
    BaseButton* getPortrait() const { return m_portrait; }
    // The formation button (mode 0) or the recruit button (mode 1).
    BaseButton* getActionButton() const { return m_action; }
    engine::Dictionary* getRecord() const { return m_record; }

    std::string typeName() const override { return "GeneralAndDraugListBar"; }
    ~GeneralAndDraugListBar() override;

private:
    GeneralAndDraugListBar() = default;

    int m_btnType = 0;
    int m_generalId = -1;
    engine::Ref* m_target = nullptr;  // the screen, which owns the row
    engine::SEL_EventHandler m_member = nullptr;
    engine::RefPtr<engine::Dictionary> m_record;
    BaseButton* m_portrait = nullptr;  // children
    BaseButton* m_action = nullptr;
};
