/*
 * Turns the data source's cell lengths into running sums in m_positions, then keeps cells built
 * only for the index range those sums place in the view. A reload recycles the built cells,
 * recomputes the sums and the offset, and ends in layoutCells; an offset change reaches the same
 * method through onContentOffsetChanged. The table owns one reference per cell, held through
 * m_used while the cell is built and through m_freed while it waits for reuse. Geometry reads the
 * direction and fill order saved at the last reload, so a new direction has no effect on it until
 * the next one.
 */
#include "engine/views/TableView.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/base/RetainScope.h"
#include "engine/input/Touch.h"
#include "engine/views/TableViewCell.h"
#include "engine/views/TableViewDataSource.h"
#include "engine/views/TableViewDelegate.h"

namespace engine {


TableView* TableView::create(TableViewDataSource* dataSource, const Size& viewSize, Node* container) {
    auto* t = new TableView();
    if (!t->initWithViewSize(viewSize, container)) {
        delete t;
        return nullptr;
    }
    t->autorelease();
    t->setDataSource(dataSource);
    t->updateContentSize();
    return t;
}

TableView::TableView() { m_direction = ScrollViewDirection::Vertical; }

TableView::~TableView() {
    for (auto& e : m_used) e.second->release();
    m_used.clear();
    for (TableViewCell* c : m_freed) c->release();
    m_freed.clear();
}

bool TableView::init() { return initWithViewSize(Size(), nullptr); }

bool TableView::initWithViewSize(const Size& viewSize, Node* container) {
    return ScrollView::initWithViewSize(viewSize, container);
}

void TableView::setDelegate(TableViewDelegate* delegate) {
    m_tableDelegate = delegate;
    ScrollView::setDelegate(delegate);
}

void TableView::setVerticalFillOrder(TableViewVerticalFillOrder order) {
    if (order == m_fillOrder) return;
    m_fillOrder = order;
    // Before the first layout there is nothing to redo: updateContentSize picks up the new order
    // itself.
    if (m_laidOut) reloadData();
}

// --- layout -----------------------------------------------------------------------------------

float TableView::cellLength(int idx) const {
    // idx must be below m_cellCount, as nothing is checked here; the extra last entry makes idx +
    // 1 valid for the last cell.
    return m_positions[static_cast<std::size_t>(idx) + 1] - m_positions[static_cast<std::size_t>(idx)];
}

// Lengths 40, 60 and 0 give m_positions {0, 40, 100, 100}. m_cellCount stays 0 while the data
// source is asked, so a lookup from inside its callbacks finds no cells instead of half-filled
// sums.
void TableView::updateContentSize() {
    m_positions.assign(1, 0.0f);
    m_cellCount = 0;
    if (m_dataSource) {
        RetainScope keepSource(dynamic_cast<Ref*>(m_dataSource));
        int n = m_dataSource->numberOfCellsInTableView(this);
        if (n < 0) n = 0;
        // Saved after the count is asked for, so a direction set in that call still counts, and
        // before the sizes, because it decides whether height or width is the length.
        m_laidOutDirection = m_direction;
        m_laidOutOrder = m_fillOrder;
        bool vertical = laidOutVertically();
        m_positions.reserve(static_cast<std::size_t>(n) + 1);
        float pos = 0;
        for (int i = 0; i < n; ++i) {
            Size s = m_dataSource->tableCellSizeForIndex(this, i);
            float len = vertical ? s.height : s.width;
            // Written as a negation to catch NaN as well as negatives: the binary searches need
            // sums that never decrease.
            if (!(len > 0)) len = 0;
            pos += len;
            m_positions.push_back(pos);
        }
        m_cellCount = static_cast<std::size_t>(n);
    } else {
        m_laidOutDirection = m_direction;
        m_laidOutOrder = m_fillOrder;
    }
    // Must be set before the offset moves below, since layoutCells returns at once without it.
    m_laidOut = true;
    float total = m_positions.back();
    if (laidOutVertically()) {
        setContentSize(Size(m_viewSize.width, total));
    } else {
        setContentSize(Size(total, m_viewSize.height));
    }
    // The raw directions are compared, so going from Vertical to Both opens the table again
    // although both stack along y.
    if (!m_hasOpened || m_openedDirection != m_laidOutDirection) {
        m_hasOpened = true;
        m_openedDirection = m_laidOutDirection;
        Point open = laidOutVertically() ? Point(0, getMinContainerOffset().y) : Point(0, 0);
        setContentOffset(open, false);
    } else {
        // A list that shrank under its offset would show nothing: it goes
        // back to its resting place.
        Point offset = getContentOffset();
        Point rest = restingOffset(offset);
        if (rest != offset) setContentOffset(rest, false);
    }
}

// Top-down measures from the top while y grows upwards, hence the subtraction: with lengths 40 and
// 60, cell 0 sits at y 100 - 0 - 40 = 60 and cell 1 at y 0.
Point TableView::offsetForIndex(int idx) const {
    if (idx < 0 || static_cast<std::size_t>(idx) >= m_cellCount) return Point();
    float start = m_positions[static_cast<std::size_t>(idx)];
    if (!laidOutVertically()) return Point(start, 0);
    if (m_laidOutOrder == TableViewVerticalFillOrder::BottomUp) return Point(0, start);
    float total = m_positions.back();
    return Point(0, total - start - cellLength(idx));
}

// The two searches differ so that a shared edge belongs to the upper or right-hand cell in either
// order. Top-down with lengths 40 and 60, y 60 gives along 40 and cell 0, y 59 gives 41 and cell
// 1. Empty cells are never hit.
int TableView::indexAtContainerPoint(const Point& p) const {
    if (m_cellCount == 0) return -1;
    float total = m_positions.back();
    std::vector<float>::const_iterator it;
    if (laidOutVertically() && m_laidOutOrder == TableViewVerticalFillOrder::TopDown) {
        // Cell i covers y in [total - end(i), total - start(i)).
        float along = total - p.y;
        if (along <= 0 || along > total) return -1;
        it = std::lower_bound(m_positions.begin() + 1, m_positions.end(), along);
    } else {
        // Cell i covers [start(i), end(i)).
        float along = laidOutVertically() ? p.y : p.x;
        if (along < 0 || along >= total) return -1;
        it = std::upper_bound(m_positions.begin() + 1, m_positions.end(), along);
    }
    if (it == m_positions.end()) return -1;
    return static_cast<int>(it - (m_positions.begin() + 1));
}

// Maps the view back into unscaled content positions, then searches the sums. Top-down with ten
// cells of 100, a view 300 high and offset y -700 at scale 1: y0 is 700, y1 is 1000, so a is 0, b
// is 300 and the range is 0 to 2. False makes layoutCells recycle every built cell.
bool TableView::visibleRange(int& first, int& last) const {
    if (m_cellCount == 0 || !m_container) return false;
    Point offset = getContentOffset();
    float total = m_positions.back();
    float a, b;  // the view's span along the direction, in content positions
    if (!laidOutVertically()) {
        float s = m_container->getScaleX();
        if (!(s > 0)) return false;
        a = -offset.x / s;
        b = a + m_viewSize.width / s;
    } else {
        float s = m_container->getScaleY();
        if (!(s > 0)) return false;
        float y0 = -offset.y / s;
        float y1 = y0 + m_viewSize.height / s;
        if (m_laidOutOrder == TableViewVerticalFillOrder::BottomUp) {
            a = y0;
            b = y1;
        } else {
            a = total - y1;
            b = total - y0;
        }
    }
    if (!(b > a)) return false;
    // Cells i with start(i) < b and end(i) > a.
    auto firstIt = std::upper_bound(m_positions.begin() + 1, m_positions.end(), a);
    if (firstIt == m_positions.end()) return false;
    first = static_cast<int>(firstIt - (m_positions.begin() + 1));
    // Looks at the starts alone, leaving out the total; a cell that starts exactly at b is out of
    // view.
    auto lastIt = std::lower_bound(m_positions.begin(), m_positions.end() - 1, b);
    last = static_cast<int>(lastIt - m_positions.begin()) - 1;
    if (last >= static_cast<int>(m_cellCount)) last = static_cast<int>(m_cellCount) - 1;
    // Skip empty cells at the edges of the range.
    while (first <= last && cellLength(first) <= 0) ++first;
    while (last >= first && cellLength(last) <= 0) --last;
    return first <= last;
}

void TableView::placeCell(TableViewCell* cell, int idx) {
    cell->setIdx(idx);
    cell->setPosition(offsetForIndex(idx));
    float len = cellLength(idx);
    cell->setContentSize(laidOutVertically() ? Size(m_viewSize.width, len) : Size(len, m_viewSize.height));
}

// The cell must be in m_used, because the pool takes over that reference without a retain. The
// search goes by pointer, as the cell's own index can be changed through setIdx.
void TableView::recycle(TableViewCell* cell) {
    // m_used's reference moves to the pool.
    for (auto it = m_used.begin(); it != m_used.end(); ++it) {
        if (it->second == cell) {
            m_used.erase(it);
            break;
        }
    }
    if (cell->getParent()) cell->removeFromParentAndCleanup(true);
    cell->reset();
    m_freed.push_back(cell);
}

// Drops the cells that have waited longest: with 5 built cells the cap is 7, so a pool of 9 loses
// its front two.
void TableView::trimPool() {
    std::size_t cap = m_used.size() + kSpareCells;
    while (m_freed.size() > cap) {
        TableViewCell* c = m_freed.front();
        m_freed.erase(m_freed.begin());
        c->release();
    }
}

// Only the outermost call does the work. A nested one, set off by a data source callback, just
// raises m_layoutAgain, and the outer loop starts over with a fresh range. Four passes at most
// keep a data source that moves the table on every call from looping forever.
void TableView::layoutCells() {
    if (!m_laidOut || !m_container) return;
    if (m_layoutDepth > 0) {
        // A data source call moved the table or reloaded it; go round again.
        m_layoutAgain = true;
        return;
    }
    RetainScope keepSelf(this);
    ++m_layoutDepth;
    for (int pass = 0; pass < 4; ++pass) {
        m_layoutAgain = false;
        int first = 0, last = -1;
        bool any = visibleRange(first, last);
        // Collected first, because recycle erases from m_used and would break the iteration.
        std::vector<TableViewCell*> gone;
        for (auto& e : m_used) {
            if (!any || e.first < first || e.first > last) gone.push_back(e.second);
        }
        for (TableViewCell* c : gone) recycle(c);
        if (any && m_dataSource) {
            RetainScope keepSource(dynamic_cast<Ref*>(m_dataSource));
            for (int i = first; i <= last && !m_layoutAgain; ++i) {
                if (m_used.count(i)) continue;
                TableViewCell* cell = m_dataSource->tableCellAtIndex(this, i);
                // The positions may have changed during the call, so this cell is not placed and
                // the next pass asks again.
                if (m_layoutAgain) break;
                if (!cell) continue;
                // Taken before the older reference is dropped below; a cell held by the pool alone
                // would otherwise be destroyed there. If one cell is returned for both 2 and 3, it
                // ends up at 3 and 2 counts as not built.
                cell->retain();
                // A data source that hands back a cell already built or pooled
                // moves it here.
                for (auto it = m_used.begin(); it != m_used.end(); ++it) {
                    if (it->second == cell) {
                        m_used.erase(it);
                        cell->release();
                        break;
                    }
                }
                auto pooled = std::find(m_freed.begin(), m_freed.end(), cell);
                if (pooled != m_freed.end()) {
                    m_freed.erase(pooled);
                    cell->release();
                }
                placeCell(cell, i);
                if (cell->getParent() != m_container) {
                    if (cell->getParent()) cell->removeFromParentAndCleanup(false);
                    m_container->addChild(cell);
                }
                m_used[i] = cell;
            }
        }
        // Trimming waits until the building is done, so cells recycled in this pass can be
        // dequeued for the new places.
        trimPool();
        if (!m_layoutAgain) break;
    }
    --m_layoutDepth;
}

void TableView::onContentOffsetChanged() {
    // Cells come first, so that code run by the base class finds those of the new offset.
    layoutCells();
    ScrollView::onContentOffsetChanged();
}

// --- data ---------------------------------------------------------------------------------------

void TableView::reloadData() {
    RetainScope keepSelf(this);
    std::vector<TableViewCell*> built;
    for (auto& e : m_used) built.push_back(e.second);
    // Has to come before updateContentSize: an offset change in there can already lay out cells,
    // and indexes still in m_used would be skipped and keep their old cells.
    for (TableViewCell* c : built) recycle(c);
    if (m_layoutDepth > 0) m_layoutAgain = true;
    updateContentSize();
    // Still needed when the offset did not move, as nothing else would then build the cells.
    layoutCells();
}

// Passes the pool's reference to the autorelease pool, so the caller must retain the cell or
// return it to the table before that drains.
TableViewCell* TableView::dequeueCell() {
    if (m_freed.empty()) return nullptr;
    TableViewCell* c = m_freed.front();
    m_freed.erase(m_freed.begin());
    c->autorelease();
    return c;
}

TableViewCell* TableView::cellAtIndex(int idx) const {
    auto it = m_used.find(idx);
    return it == m_used.end() ? nullptr : it->second;
}

// The recycled cell joins the back of the pool and may be the very one the data source dequeues
// again. An index out of view is not asked for.
void TableView::updateCellAtIndex(int idx) {
    if (idx < 0 || static_cast<std::size_t>(idx) >= m_cellCount) return;
    if (TableViewCell* c = cellAtIndex(idx)) recycle(c);
    layoutCells();
}

// --- touch ------------------------------------------------------------------------------------------

void TableView::onTouchEnded(Touch* touch) {
    if (!touch || !isTracking(touch)) return;
    // Read before the base class handles the touch, which may change this state. A second finger
    // on the view rules out a tap.
    bool tap = getTouches().size() == 1 && !m_touchMoved && isVisibleInTree() &&
               containsWorldPoint(touch->getLocation());
    TableViewCell* cell = nullptr;
    // A point on no cell gives index -1, which m_used never contains, so cell stays null.
    if (tap && m_container) cell = cellAtIndex(indexAtContainerPoint(m_container->convertTouchToNodeSpace(touch)));
    RetainScope keepCell(cell);
    RetainScope keepSelf(this);
    ScrollView::onTouchEnded(touch);
    // The base handling may have recycled the cell; one that has left the container is not
    // reported.
    if (cell && m_tableDelegate && cell->getParent() == m_container) {
        TableViewDelegate* d = m_tableDelegate;
        RetainScope keepDelegate(dynamic_cast<Ref*>(d));
        d->tableCellTouched(this, cell);
    }
}

} // namespace engine
