#pragma once
// The bag's props tab: the props the player holds (39306) with a "使用"
// button each. Most props are used with 39303, timed bonuses with 39501; a
// chest without its key offers the key (UsePropDialog, then 39302 and the
// chest again), a bonus that would replace a running one asks once more
// (TwiceEnsureDialog, 39502). After a use the list is asked again and keeps
// its scroll offset while the number of props stays the same.

#include "engine/base/RefPtr.h"
#include "base/EquipRecords.h"
#include "socket/RecordRows.h"
#include "engine/base/Values.h"
#include "engine/nodes/Layer.h"
#include "engine/views/TableView.h"
#include "engine/views/TableViewDataSource.h"
#include "engine/views/TableViewDelegate.h"

class InputMessage;
class MessageRoutes;

class PropLayer : public engine::Layer, public engine::TableViewDataSource, public engine::TableViewDelegate {
public:
    static constexpr int kListMsg = 39306;
    static constexpr int kBuyKeyMsg = 39302;
    static constexpr int kUseMsg = 39303;
    static constexpr int kUseBonusMsg = 39501;
    static constexpr int kReplaceBonusMsg = 39502;
    static constexpr float kNoOffset = -1;
    static constexpr int kMinCells = 4;
    static constexpr float kCellHeight = 90;

    // Requests the list.
    ENGINE_CREATE_FUNC(PropLayer)
    bool init() override;
    void onEnter() override;
    void onExit() override;

    // args is always null: 39306 has no arguments.
    void sendPropsListMsg(engine::Array* args);
    void getPropsListMsg(InputMessage* msg);   // 39306
    void getUsePropMsg(InputMessage* msg);     // 39303
    void getBuyKeysMsg(InputMessage* msg);     // 39302
    void getUseAddPropMsg(InputMessage* msg);  // 39501, 39502
    void waitPropLayerBarPropIDMsg(engine::Ref* idText);
    void showListInfo();

    engine::Size cellSizeForTable(engine::TableView* table) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, int idx) override;
    int numberOfCellsInTableView(engine::TableView* table) override;
    void tableCellTouched(engine::TableView*, engine::TableViewCell*) override {}

    engine::TableView* getTable() const { return m_table; }
    RecordRows& getRows() { return m_rows; }
    int getPropId() const { return m_propId; }
    float getSavedOffset() const { return m_savedOffset; }

    std::string typeName() const override { return "PropLayer"; }
    ~PropLayer() override;

private:
    static const MessageRoutes& routes();
    PropLayer() = default;
    void keepOffsetAndAsk();

    engine::Point m_centre;
    RecordRows m_rows{&EquipRecords::propRow};
    int m_rowCount = 0;
    float m_savedOffset = kNoOffset;
    int m_propId = 0;
    engine::TableView* m_table = nullptr;  // a child
};
