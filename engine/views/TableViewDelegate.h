#pragma once
// What a table view tells its owner, on top of the scroll events. A delegate
// that is also a Ref is retained around every call; the table does not keep
// it alive otherwise.

#include "engine/views/ScrollViewDelegate.h"

namespace engine {

class TableView;
class TableViewCell;

class TableViewDelegate : public ScrollViewDelegate {
public:
    // A finger went down and up on a built cell without moving.
    virtual void tableCellTouched(TableView* table, TableViewCell* cell) {}
};

} // namespace engine
