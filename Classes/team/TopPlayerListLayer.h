#pragma once
// The whole arena leaderboard (22005): column heads and a table with one row
// per rank, rank 1 at the top, at least seven rows.

#include <json/json.h>

#include "engine/base/RefPtr.h"
#include "engine/base/Types.h"
#include "engine/base/Values.h"
#include "engine/nodes/Layer.h"
#include "engine/views/TableViewDataSource.h"
#include "engine/views/TableViewDelegate.h"

namespace engine {
class TableView;
class TableViewCell;
}
class InputMessage;
class MessageRoutes;

class TopPlayerListLayer : public engine::Layer, public engine::TableViewDataSource, public engine::TableViewDelegate {
public:
    static constexpr int kListMsg = 22005;
    static constexpr int kMinCells = 7;
    static constexpr float kCellHeight = 30;
    static constexpr float kTableWidth = 303;
    static constexpr float kTableHeight = 215;

    ENGINE_CREATE_FUNC(TopPlayerListLayer)
    bool init() override;
    void onEnter() override;
    void onExit() override;

    // 22005: the table, built anew.
    void getAssaultBsetBoardListMsg(InputMessage* msg);
    void showData(const Json::Value& m);

    engine::TableView* getTable() const { return m_table; }
    int getRecordCount() const { return m_count; }

    // Table view.
    engine::Size cellSizeForTable(engine::TableView* table) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, int idx) override;
    int numberOfCellsInTableView(engine::TableView* table) override;

    std::string typeName() const override { return "TopPlayerListLayer"; }
    ~TopPlayerListLayer() override;

private:
    static const MessageRoutes& routes();
    TopPlayerListLayer() = default;
    engine::Rect tableArea() const;

    engine::Size m_winSize;
    engine::RefPtr<engine::Dictionary> m_records;  // rank text -> record
    int m_count = 0;
    engine::TableView* m_table = nullptr;  // a child
};
