#pragma once
// The bag's equipment tab: the list of equipment items (39100) filtered by
// type, each row with its popup and strengthen button; the bag's capacity
// with a plus button that buys one more slot; the sell button that hands
// the tab over to the sale overlay. The list keeps its scroll offset across
// refreshes of the same type with the same number of rows.

#include <json/json.h>

#include "base/EquipRecords.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Values.h"
#include "engine/nodes/Layer.h"
#include "engine/views/TableView.h"
#include "engine/views/TableViewDataSource.h"
#include "engine/views/TableViewDelegate.h"
#include "socket/InputMessage.h"
#include "socket/RecordRows.h"

namespace engine {
class LabelTTF;
}
class BaseButton;
class MessageRoutes;

class EquipmentLayer : public engine::Layer, public engine::TableViewDataSource, public engine::TableViewDelegate {
public:
    static constexpr int kListMsg = 39100;
    static constexpr int kSellMsg = 39101;
    static constexpr int kSlotPriceMsg = 39102;
    static constexpr int kBuySlotMsg = 39103;
    static constexpr int kUpgradeMsg = 39110;
    static constexpr float kNoOffset = -1;
    static constexpr int kMinCells = 4;
    static constexpr float kCellHeight = 80;
    enum { kSellId = 0, kFilterId = 1, kPlusId = 2 };

    // Requests the whole list (type 0).
    ENGINE_CREATE_FUNC(EquipmentLayer)
    bool init() override;
    void onEnter() override;
    void onExit() override;

    // The type filter (0 all, 1-8) from a text; requests the list.
    void refleshPackListMsg(engine::Ref* typeText);
    void sendPackListMsg(engine::Array* args);
    void sendPackUpgradeMsg(engine::Array* args);
    void sendBuyPackCoinMsg(engine::Array* args);
    void getPackListMsg(InputMessage* msg);     // 39100
    void getPackUpgradeMsg(InputMessage* msg);  // 39110
    void getBuyPackCoinMsg(InputMessage* msg);  // 39102
    void getBuyPackMsg(InputMessage* msg);      // 39103
    void getSellEquipMsg(InputMessage* msg);    // 39101
    void showListInfo();
    void showotherBtnInfo();
    void pressBtn(engine::Ref* sender, unsigned int event);
    void waitPackUpgradeMsg(engine::Ref* idText);
    void waitRefleshPackListMsg(engine::Ref* object);
    void waitEquipmentBarSavePositionMsg(engine::Ref* object);
    void waitSellEquipmentLayerMsg(engine::Ref* object);

    engine::Size cellSizeForTable(engine::TableView* table) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, int idx) override;
    int numberOfCellsInTableView(engine::TableView* table) override;
    void tableCellTouched(engine::TableView*, engine::TableViewCell*) override {}

    engine::TableView* getTable() const { return m_table; }
    engine::LabelTTF* getCapacityLabel() const { return m_capacity; }
    BaseButton* getFilterButton() const { return m_filterBtn; }
    BaseButton* getSellButton() const { return m_sellBtn; }
    BaseButton* getPlusButton() const { return m_plusBtn; }
    int getTypeFilter() const { return m_type; }
    float getSavedOffset() const { return m_savedOffset; }
    RecordRows& getRows() { return m_rows; }

    std::string typeName() const override { return "EquipmentLayer"; }
    ~EquipmentLayer() override;

private:
    static const MessageRoutes& routes();
    EquipmentLayer() = default;
    void requestList();
    void showCapacity(const Json::Value& m);
    void keepOffset();

    engine::Point m_centre;
    engine::TableView* m_table = nullptr;  // a child
    int m_rowCount = 0;
    engine::Size m_tableSize{299, 275};
    engine::LabelTTF* m_capacity = nullptr;  // a child
    BaseButton* m_filterBtn = nullptr;       // children
    BaseButton* m_sellBtn = nullptr;
    BaseButton* m_plusBtn = nullptr;
    // The rows of the latest 39100 reply, which they keep.
    RecordRows m_rows{&EquipRecords::bagItemRow};
    int m_type = 0;
    float m_savedOffset = kNoOffset;
};
