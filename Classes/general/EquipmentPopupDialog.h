#pragma once
// The popup of a filled equipment slot on the general detail: the worn
// item's picture, level, wearing limit and bonus, with "强化" (the
// equipment popup EquipmentInfo), "更换" and "卸下". The last two call the
// opener with this dialog; the opener reads the pressed button and the
// slot, sends its request and removes the dialog.

#include <json/json.h>

#include "base/BaseDialogLayer.h"
#include "engine/base/Selectors.h"

namespace engine {
class Dictionary;
}

class EquipmentPopupDialog : public BaseDialogLayer {
public:
    enum { kChangeId = 0, kUndressId = 1, kUpgradeId = 2 };
    static constexpr float kButtonScale = 0.7f;

    // entry: the slot's worn item (a row of EquipRecords::wornEquipRow);
    // record: the "equip" array of the detail reply. Null when the dialog
    // cannot be built.
    static EquipmentPopupDialog* create(const engine::Dictionary* entry, const Json::Value& record);

    // The opener's member, called with (this dialog, event) by "更换" and "卸下".
    void setTouchEvent(engine::Ref* target, engine::SEL_EventHandler member);
    void setID(int slot) { m_slot = slot; }
    int getID() const { return m_slot; }
    // The pressed button: kChangeId, kUndressId, or -1 before either.
    int getCategoryID() const { return m_category; }
    int getEquipmentID() const { return m_equipId; }
    // Stores the id and keeps the element of record whose "equipId" is id
    // (none when there is no such element).
    void setEquipmentID(int id, const Json::Value& record);
    // The kept element, a null value when none was found.
    const Json::Value& getEquipmentRecord() const { return m_entry; }

    void pressBtn(engine::Ref* sender, unsigned int event);

    BaseButton* getButton(int id) const;

    std::string typeName() const override { return "EquipmentPopupDialog"; }
    ~EquipmentPopupDialog() override;

private:
    EquipmentPopupDialog() = default;
    bool initWithEntry(const engine::Dictionary* entry, const Json::Value& record);
    // "强化": the equipment popup for the kept element, then closes.
    void openUpgrade();

    engine::Ref* m_target = nullptr;  // the opener, under the dialog
    engine::SEL_EventHandler m_member = nullptr;
    int m_slot = -1;
    int m_category = -1;
    int m_equipId = -1;
    Json::Value m_entry;
    BaseButton* m_buttons[3] = {nullptr, nullptr, nullptr};  // children, by id
};
