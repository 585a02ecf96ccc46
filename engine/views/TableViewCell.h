#pragma once
// One row (or column) of a table view: a plain node that knows its index.
// Its anchor is (0, 0); the table places it at the cell's lower-left corner
// and gives it the cell's size. A cell that scrolls out of view goes to the
// table's pool of reusable cells, with index kInvalidIndex, until
// TableView::dequeueCell hands it out again.

#include "engine/nodes/Node.h"

namespace engine {

class TableViewCell : public Node {
public:
    static constexpr int kInvalidIndex = -1;

    ENGINE_CREATE_FUNC(TableViewCell)
    TableViewCell();

    int getIdx() const { return m_idx; }
    void setIdx(int idx) { m_idx = idx; }
    // Forgets the index (the table calls it when the cell is recycled).
    virtual void reset() { m_idx = kInvalidIndex; }

    std::string typeName() const override { return "TableViewCell"; }

private:
    int m_idx = kInvalidIndex;
};

} // namespace engine
