#pragma once
// The sale tab of the generals screen: the generals that may be sold
// (23013: not locked, not in the formation), up to eight ticked at a time
// with their summed price, sold in one request (23034). Every list reply
// starts a fresh selection.

#include <map>
#include <vector>

#include "base/GeneralRecords.h"
#include "engine/nodes/Layer.h"
#include "engine/views/TableView.h"
#include "engine/views/TableViewDataSource.h"
#include "engine/views/TableViewDelegate.h"
#include "socket/RecordRows.h"

namespace engine {
class LabelTTF;
}
class BaseButton;
class GeneralSellBar;
class InputMessage;
class MessageRoutes;

class GeneralSellLayer : public engine::Layer, public engine::TableViewDataSource, public engine::TableViewDelegate {
public:
    static constexpr int kListMsg = 23013;
    static constexpr int kSellMsg = 23034;
    static constexpr int kMinCells = 4;
    static constexpr int kMaxTicks = 8;
    static constexpr float kCellHeight = 65;
    enum { kTickAllId = 0, kSellId = 1 };

    // Requests the list.
    ENGINE_CREATE_FUNC(GeneralSellLayer)
    bool init() override;
    void onEnter() override;
    void onExit() override;

    void sendGeneralPlusListMsg(engine::Array* args);
    void refleshGeneralPlusListMsg();
    // [ticked ids joined with ","]
    void sendSellGeneralMsg(engine::Array* args);
    void getGeneralPlusListMsg(InputMessage* msg);  // 23013
    void getSellGeneralMsg(InputMessage* msg);      // 23034
    // Tick-all and sell.
    void pressBtn(engine::Ref* sender, unsigned int event);
    // A row's check box changed.
    void waitCheckBtnPressedMsg(engine::Ref* sender, unsigned int event);
    void waitMultipleButtonWarnMsg(engine::Ref* maxText);

    engine::Size cellSizeForTable(engine::TableView* table) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, int idx) override;
    int numberOfCellsInTableView(engine::TableView* table) override;
    void tableCellTouched(engine::TableView*, engine::TableViewCell*) override {}

    engine::TableView* getTable() const { return m_table; }
    const std::vector<int>& getTicked() const { return m_ticked; }
    engine::LabelTTF* getTotalLabel() const { return m_total; }
    BaseButton* getTickAllButton() const { return m_tickAllBtn; }
    BaseButton* getSellButton() const { return m_sellBtn; }
    int getRowCount() const { return m_rows.count(); }
    // The row shown in built cell idx, null when none.
    GeneralSellBar* rowAt(int idx) const;

    std::string typeName() const override { return "GeneralSellLayer"; }
    ~GeneralSellLayer() override;

private:
    static const MessageRoutes& routes();
    GeneralSellLayer() = default;
    void showTotal();
    void logTicked(const char* prefix) const;
    void tickAll();

    engine::Point m_centre;
    engine::LabelTTF* m_total = nullptr;  // children
    engine::TableView* m_table = nullptr;
    BaseButton* m_tickAllBtn = nullptr;
    BaseButton* m_sellBtn = nullptr;
    RecordRows m_rows{[](const Json::Value& g) { return GeneralRecords::generalRow(g, GeneralRecords::Source::Sale); }};
    std::map<int, int> m_prices;  // general id -> copper
    std::vector<int> m_ticked;    // in tick order
};
