#pragma once
// The equipment popup: one piece of equipment with its picture, level,
// wearing limit, attribute bonus and description, the player's gold and
// copper, and three action rows from the bottom: sell (39101), downgrade
// (39104) and strengthen (39105). Modal: it takes every touch.
//
// The caller creates it with its opener kind, shows a record with
// setViewValue and adds it (the bag: tag kTag on the running scene). The
// sale's answer goes to the bag's tab, which removes the popup. Kind 0 (the
// dormant bag screens) asks for the list again on closing after a change;
// the changed flag is set by a strengthen or downgrade answer, and an
// opener may set it too.

#include <json/json.h>

#include "base/GameLayer.h"
#include "engine/base/RefPtr.h"
#include "engine/views/TableView.h"
#include "engine/views/TableViewDataSource.h"
#include "engine/views/TableViewDelegate.h"

namespace engine {
class LabelTTF;
class Scale9Sprite;
class Sprite;
}
class EquipButton;
class InputMessage;
class MessageRoutes;
class VariableLabelTTF;

class EquipmentInfo : public GameLayer, public engine::TableViewDataSource, public engine::TableViewDelegate {
public:
    static constexpr int kTag = 828211;
    static constexpr int kSellMsg = 39101;
    static constexpr int kDowngradeMsg = 39104;
    static constexpr int kUpgradeMsg = 39105;
    static constexpr int kListMsg = 39100;
    enum Row { kSellRow = 0, kDowngradeRow = 1, kUpgradeRow = 2, kRowCount = 3 };
    static constexpr float kRowHeight = 35;
    static constexpr int kAnimationZ = 100;
    static constexpr int kAnimationFrames = 21;
    static constexpr const char* kSheet = "Base/wjsj.plist";
    static constexpr const char* kClosedMsg = "EquipmentBarSavePositionMsg";

    static EquipmentInfo* create(int kind);
    bool init(int kind);
    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(engine::Touch* touch) override;

    // Shows an item record (keys of a bag equipment item) and keeps a copy.
    void setViewValue(const Json::Value& record);
    void setEquipType(int type) { m_equipType = type; }
    int getEquipType() const { return m_equipType; }
    void setChanged(bool changed) { m_changed = changed; }
    bool getChanged() const { return m_changed; }
    int getKind() const { return m_kind; }
    const Json::Value& getRecord() const { return m_record; }

    void barBtnPress(engine::Ref* sender, unsigned int event);
    void upEquip(InputMessage* msg);        // 39105
    void demotionEquip(InputMessage* msg);  // 39104
    // Not called by any screen: marks a change, plays "buy.ogg" and closes.
    void sellEquip();
    void closeBtnPress(engine::Ref* sender = nullptr, unsigned int event = 0);
    void waitCloseDialogMsg(engine::Ref* object);
    void removeAnimation(engine::Node* node);

    engine::Size cellSizeForTable(engine::TableView* table) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, int idx) override;
    int numberOfCellsInTableView(engine::TableView* table) override;
    void tableCellTouched(engine::TableView*, engine::TableViewCell*) override {}

    engine::LabelTTF* getLevelLabel() const { return m_levelLabel; }
    engine::LabelTTF* getLimitLabel() const { return m_limitLabel; }
    VariableLabelTTF* getAttributeRow() const { return m_attribute; }
    engine::LabelTTF* getIntroLabel() const { return m_intro; }
    engine::Sprite* getQualityFrame() const { return m_qualityFrame; }
    EquipButton* getEquipButton() const { return m_equipBtn; }
    engine::TableView* getActionTable() const { return m_table; }
    engine::LabelTTF* getGoldLabel() const { return m_gold; }
    engine::LabelTTF* getCopperLabel() const { return m_copper; }

    std::string typeName() const override { return "EquipmentInfo"; }
    ~EquipmentInfo() override;

private:
    static const MessageRoutes& routes();
    EquipmentInfo() = default;
    void showCurrency();
    // Runs the strengthen sparkle over the picture button.
    void playUpgradeAnimation();
    void removeSelf();

    engine::LabelTTF* m_levelLabel = nullptr;  // children
    engine::LabelTTF* m_limitLabel = nullptr;
    VariableLabelTTF* m_attribute = nullptr;
    engine::LabelTTF* m_intro = nullptr;
    engine::Sprite* m_qualityFrame = nullptr;
    EquipButton* m_equipBtn = nullptr;
    engine::LabelTTF* m_gold = nullptr;
    engine::LabelTTF* m_copper = nullptr;
    engine::TableView* m_table = nullptr;
    engine::Scale9Sprite* m_frame = nullptr;
    Json::Value m_record;
    bool m_changed = false;
    int m_kind = 1;
    int m_equipType = 0;
    bool m_sheetLoaded = false;
};
