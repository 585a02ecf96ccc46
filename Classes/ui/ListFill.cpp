#include "ui/ListFill.h"

#include <algorithm>

#include "engine/views/TableView.h"
#include "engine/views/TableViewCell.h"

int ListFill::cellCount(int records, int minimum) { return std::max({records, minimum, 0}); }

int ListFill::recordFor(int idx, int cells, int records) {
    if (idx < 0 || idx >= cells || idx < cells - records) return -1;
    return cells - 1 - idx;
}

engine::TableViewCell* ListFill::emptyCell(engine::TableView* table) {
    engine::TableViewCell* cell = table ? table->dequeueCell() : nullptr;
    if (cell) {
        cell->removeAllChildrenWithCleanup(true);
        return cell;
    }
    return engine::TableViewCell::create();
}
