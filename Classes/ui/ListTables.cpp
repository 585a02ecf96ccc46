/*
 * Sets up vertical tables and supplies blank cells for them; a table comes back with its
 * direction, delegate and touch settings in place.
 */
#include "ui/ListTables.h"

#include "base/TouchPriority.h"
#include "engine/views/TableView.h"
#include "engine/views/TableViewCell.h"

engine::TableView* ListTables::vertical(engine::TableViewDataSource* source, engine::TableViewDelegate* delegate,
                                        const engine::Size& viewSize) {
    engine::TableView* table = engine::TableView::create(source, viewSize);
    if (!table) return nullptr;
    table->setDirection(engine::ScrollViewDirection::Vertical);
    table->setDelegate(delegate);
    table->setTouchMode(engine::TouchMode::OneByOne);
    table->setTouchPriority(TouchPriority::kScreen);
    return table;
}

// A null table, or one with no cell to reuse, gives a new cell.
engine::TableViewCell* ListTables::emptyCell(engine::TableView* table) {
    engine::TableViewCell* cell = table ? table->dequeueCell() : nullptr;
    if (!cell) return engine::TableViewCell::create();
    // A reused cell still holds the children of the row it showed before, which would mix with the
    // new ones.
    cell->removeAllChildren();
    return cell;
}
