#pragma once
// The vertical lists of the feature screens: a table view registered as a
// targeted delegate at the screen band, so that it is asked before the
// swallowing claim of the screen it sits on, and cells handed out empty.

#include "engine/base/Types.h"

namespace engine {
class TableView;
class TableViewCell;
class TableViewDataSource;
class TableViewDelegate;
}

class ListTables {
public:
    // Not yet reloaded; null when the view cannot be made.
    static engine::TableView* vertical(engine::TableViewDataSource* source, engine::TableViewDelegate* delegate,
                                       const engine::Size& viewSize);
    // A reused cell without its old content, or a new one.
    static engine::TableViewCell* emptyCell(engine::TableView* table);
};
