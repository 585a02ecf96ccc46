#pragma once
// The sale overlay over the bag's equipment tab: every item with a check
// box; up to eight unworn items are sold in one request (39112). "返  回"
// closes it and shows the tab again (refreshed from the top after a sale).

#include <vector>

#include "engine/base/RefPtr.h"
#include "base/EquipRecords.h"
#include "socket/RecordRows.h"
#include "engine/base/Values.h"
#include "engine/nodes/Layer.h"
#include "engine/views/TableView.h"
#include "engine/views/TableViewDataSource.h"
#include "engine/views/TableViewDelegate.h"

class BaseButton;
class InputMessage;
class MessageRoutes;

class SellEquipmentLayer : public engine::Layer,
                           public engine::TableViewDataSource,
                           public engine::TableViewDelegate {
public:
    static constexpr int kListMsg = 39111;
    static constexpr int kSellMsg = 39112;
    static constexpr int kMinCells = 4;
    static constexpr float kCellHeight = 80;
    enum { kBackId = 0, kSellId = 1 };

    // Requests the list.
    ENGINE_CREATE_FUNC(SellEquipmentLayer)
    bool init() override;
    void onEnter() override;
    void onExit() override;

    void refleshPackListMsg();
    void sendPackListMsg(engine::Array* args);
    void sendSellPackMsg(engine::Array* args);
    void getPackListMsg(InputMessage* msg);  // 39111
    void getSellPackMsg(InputMessage* msg);  // 39112
    void pressBtn(engine::Ref* sender, unsigned int event);
    // A row's check box changed.
    void waitRadioBtnPressedMsg(engine::Ref* sender, unsigned int event);
    void waitMultipleButtonWarnMsg(engine::Ref* maxText);

    engine::Size cellSizeForTable(engine::TableView* table) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, int idx) override;
    int numberOfCellsInTableView(engine::TableView* table) override;
    void tableCellTouched(engine::TableView*, engine::TableViewCell*) override {}

    engine::TableView* getTable() const { return m_table; }
    const std::vector<int>& getSelection() const { return m_selection; }
    bool getSold() const { return m_sold; }
    BaseButton* getBackButton() const { return m_backBtn; }
    BaseButton* getSellButton() const { return m_sellBtn; }

    std::string typeName() const override { return "SellEquipmentLayer"; }
    ~SellEquipmentLayer() override;

private:
    static const MessageRoutes& routes();
    SellEquipmentLayer() = default;

    engine::Point m_centre;
    engine::TableView* m_table = nullptr;  // a child
    int m_rowCount = 0;
    engine::Size m_tableSize{299, 285};
    RecordRows m_rows{&EquipRecords::bagItemRow};
    std::vector<int> m_selection;
    bool m_sold = false;
    BaseButton* m_backBtn = nullptr;  // children
    BaseButton* m_sellBtn = nullptr;
};
