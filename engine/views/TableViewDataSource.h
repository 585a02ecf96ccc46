#pragma once
// What a table view asks its owner. Indexes run from 0 to the number of
// cells - 1. The table asks for the number of cells and their sizes only
// when it reloads (TableView::reloadData), and for a cell whenever one comes
// into view. A data source that is also a Ref is retained around every call;
// the table does not keep it alive otherwise.

#include "engine/base/Types.h"

namespace engine {

class TableView;
class TableViewCell;

class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    // The size of one cell; by default every cell has cellSizeForTable's.
    // Only the length along the table's direction counts: a vertical table's
    // cells are as wide as its view, a horizontal one's as high.
    virtual Size tableCellSizeForIndex(TableView* table, int idx) { return cellSizeForTable(table); }
    virtual Size cellSizeForTable(TableView* table) { return Size(); }
    // The cell to show at idx: a new TableViewCell or one from
    // table->dequeueCell(). Null leaves the place empty.
    virtual TableViewCell* tableCellAtIndex(TableView* table, int idx) = 0;
    // Negative counts as 0.
    virtual int numberOfCellsInTableView(TableView* table) = 0;
};

} // namespace engine
