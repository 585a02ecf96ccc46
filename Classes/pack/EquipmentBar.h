#pragma once
// One row of the bag's equipment list: the item's picture (opens the
// equipment popup), name, level, attribute before and after one more
// strengthening, its copper cost and the strengthen button.

#include <json/json.h>

#include "pack/BagRowBar.h"

class EquipmentBar : public BagRowBar {
public:
    enum { kPictureId = 0, kUpgradeId = 1 };
    static constexpr const char* kUpgradeMsg = "EquipmentBarMsg";

    static EquipmentBar* create();
    // row: the item as texts; record: its full record in the 39100 reply,
    // kept for the popup (one that is not the row's item opens none).
    void showInfo(const engine::Dictionary* row, const Json::Value& record);
    void pressBtn(engine::Ref* sender, unsigned int event);

    int getItemId() const { return m_itemId; }
    // Null before showInfo or when the record was not the row's item.
    const Json::Value* getRecord() const { return m_hasRecord ? &m_record : nullptr; }
    BaseButton* getPicture() const { return m_picture; }
    BaseButton* getUpgradeButton() const { return m_upgrade; }

    std::string typeName() const override { return "EquipmentBar"; }

private:
    friend class BagRowBar;
    EquipmentBar() = default;

    int m_itemId = 0;
    Json::Value m_record;
    bool m_hasRecord = false;
    BaseButton* m_picture = nullptr;  // children
    BaseButton* m_upgrade = nullptr;
};
