#pragma once
// The modal server list over the server screen: a dimmed window, a panel
// with a close button, and a table of sections, each a header row and its
// servers: the last server entered, the recommended servers, all servers
// (empty sections are left out). Choosing a server closes the list.

#include <string>

#include "base/TouchPriority.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Types.h"
#include "engine/nodes/Layer.h"
#include "engine/views/TableViewDataSource.h"
#include "engine/views/TableViewDelegate.h"

namespace engine {
class Array;
class TableView;
class TableViewCell;
class Touch;
}
class ServerListBar;

class ServerListLayer : public engine::Layer, public engine::TableViewDataSource, public engine::TableViewDelegate {
public:
    static constexpr int kTouchPriority = TouchPriority::kDialog;
    static constexpr float kRowHeight = 40;
    static constexpr float kTableWidth = 299;
    static constexpr float kTableHeight = 325;
    // Up to this many rows the table does not scroll.
    static constexpr int kStillRows = 8;

    ENGINE_CREATE_FUNC(ServerListLayer)

    // Copies the lists and builds the table; nothing when one is missing.
    void showList(engine::Array* full, engine::Array* recommended, engine::Array* recent);
    // Closes the list (a row's callback).
    void pressBarBtn(engine::Ref* bar);
    void pressCloseBtn(engine::Ref* sender, unsigned int event);

    int getRowCount() const { return m_rowCount; }
    engine::TableView* getTable() const { return m_table; }

    bool onTouchBegan(engine::Touch* touch) override;
    void registerWithTouchDispatcher() override;
    bool init() override;
    ~ServerListLayer() override;

    // Table view.
    void scrollViewDidScroll(engine::ScrollView* view) override {}
    void scrollViewDidZoom(engine::ScrollView* view) override {}
    void tableCellTouched(engine::TableView* table, engine::TableViewCell* cell) override {}
    engine::Size cellSizeForTable(engine::TableView* table) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, int idx) override;
    int numberOfCellsInTableView(engine::TableView* table) override;

    std::string typeName() const override { return "ServerListLayer"; }

private:
    ServerListLayer() = default;
    // The bar for a row, or null for a row past every section.
    ServerListBar* barForRow(int row);

    engine::Size m_winSize;
    int m_rowCount = 0;
    engine::RefPtr<engine::Array> m_full;
    engine::RefPtr<engine::Array> m_recommended;
    engine::RefPtr<engine::Array> m_recent;
    engine::TableView* m_table = nullptr;
};
