#pragma once
// A scroll view that shows a list of cells from a data source, building only
// the cells that are in view.
//
// Layout. A vertical table (the default) stacks its cells along y; its
// content is as wide as the view and as high as all cells together. Fill
// order bottom-up (the default) puts cell 0 at y 0 of the container and the
// next ones above it; top-down puts cell 0 at the top. A horizontal table
// puts cell 0 at x 0 and the next ones to its right; its content is as high
// as the view. (Direction Both lays out as vertical.)
//
// Reload. reloadData asks the data source for the number of cells and their
// sizes, recycles every built cell and builds the ones now in view. The
// first time a table is laid out in a direction it opens: a vertical table
// showing the top of its content (offset y = view height - content height),
// a horizontal one at x 0. Later reloads keep the offset while it is inside
// the limits and otherwise move the content to its resting place
// (ScrollView::restingOffset), so a list that shrank is not left out of
// view.
//
// Cells. Whenever the offset changes, cells that left the view go to the
// pool of reusable cells (removed from the container, reset) and cells that
// came into view are asked for. The pool never holds more than the number of
// built cells plus kSpareCells: a data source that always makes new cells
// does not make the pool grow.
//
// Touch. A finger that goes down and up on a cell without moving (see
// ScrollView::isTouchMoved) tells the delegate tableCellTouched after the
// touch's own handling is over.

#include <map>
#include <vector>

#include "engine/views/ScrollView.h"

namespace engine {

class TableViewCell;
class TableViewDataSource;
class TableViewDelegate;

enum class TableViewVerticalFillOrder { BottomUp, TopDown };

class TableView : public ScrollView {
public:
    static constexpr std::size_t kSpareCells = 2;

    ENGINE_CREATE_FUNC(TableView)
    // Not retained. Lays out the content size at once (no cells are built
    // before reloadData when there is no data source).
    static TableView* create(TableViewDataSource* dataSource, const Size& viewSize, Node* container = nullptr);
    TableView();
    ~TableView() override;
    bool init() override;
    bool initWithViewSize(const Size& viewSize, Node* container = nullptr) override;

    void setDataSource(TableViewDataSource* dataSource) { m_dataSource = dataSource; }
    TableViewDataSource* getDataSource() const { return m_dataSource; }
    // Not retained; also the scroll view's delegate.
    void setDelegate(TableViewDelegate* delegate);
    TableViewDelegate* getDelegate() const { return m_tableDelegate; }

    // Reloads when the order changes on a table that was laid out.
    void setVerticalFillOrder(TableViewVerticalFillOrder order);
    TableViewVerticalFillOrder getVerticalFillOrder() const { return m_fillOrder; }

    void reloadData();
    // A cell from the pool of reusable cells (autoreleased), or null.
    TableViewCell* dequeueCell();
    // The built cell at idx, or null.
    TableViewCell* cellAtIndex(int idx) const;
    // Asks the data source again for a built cell (or for one in view).
    void updateCellAtIndex(int idx);

    // As of the last reload.
    int numberOfCells() const { return static_cast<int>(m_cellCount); }
    // Built cells, by index.
    const std::map<int, TableViewCell*>& builtCells() const { return m_used; }
    std::size_t reusableCellCount() const { return m_freed.size(); }
    // The cell's lower-left corner in the container (of the last reload);
    // (0, 0) for an index out of range.
    Point offsetForIndex(int idx) const;
    // The index whose cell covers a container point; -1 for none.
    int indexAtContainerPoint(const Point& p) const;

    void onTouchEnded(Touch* touch) override;

    std::string typeName() const override { return "TableView"; }

protected:
    void onContentOffsetChanged() override;
    // Recomputes the cell positions and the content size from the data
    // source; sets the opening offset when the direction is new.
    void updateContentSize();
    // Builds the cells in view and recycles the others.
    void layoutCells();

    TableViewDataSource* m_dataSource = nullptr;
    TableViewDelegate* m_tableDelegate = nullptr;
    TableViewVerticalFillOrder m_fillOrder = TableViewVerticalFillOrder::BottomUp;

private:
    bool laidOutVertically() const { return m_laidOutDirection != ScrollViewDirection::Horizontal; }
    float cellLength(int idx) const;
    void recycle(TableViewCell* cell);
    void placeCell(TableViewCell* cell, int idx);
    void trimPool();
    // The index range [first, last] in view; false when none.
    bool visibleRange(int& first, int& last) const;

    // m_positions[i]: where cell i starts along the direction, counted from
    // the content's start (its bottom for bottom-up, its top for top-down,
    // its left for horizontal); m_positions[count] is the total length.
    std::vector<float> m_positions;
    std::size_t m_cellCount = 0;
    bool m_laidOut = false;
    ScrollViewDirection m_laidOutDirection = ScrollViewDirection::Vertical;
    TableViewVerticalFillOrder m_laidOutOrder = TableViewVerticalFillOrder::BottomUp;
    bool m_hasOpened = false;
    ScrollViewDirection m_openedDirection = ScrollViewDirection::Vertical;
    std::map<int, TableViewCell*> m_used;   // retained
    std::vector<TableViewCell*> m_freed;    // retained
    int m_layoutDepth = 0;
    bool m_layoutAgain = false;
};

} // namespace engine
