/*
 * Drives a TableView in a harness scene with a scripted data source and checks which cells exist,
 * where they lie and when they are asked for. Tests change the fields of Rows, the offset or the
 * fill order, then read the outcome through builtIndexes, recordOf and the counters. The offset is
 * the container's position inside the view: at offset -40 a view 100 high shows container heights
 * 40 to 140, and the expected indexes follow from that and the cell size. After changing the count
 * a test calls reloadData, so that the table asks for it again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/views/TableView.h"
#include "engine/views/TableViewCell.h"
#include "engine/views/TableViewDataSource.h"
#include "engine/views/TableViewDelegate.h"
#include "support/Harness.h"

using namespace engine;
using testsupport::Harness;

namespace {

constexpr int kRecordTag = 5;

// Data source and delegate: `count` cells of `cellSize`; each built cell
// holds one child tagged kRecordTag whose user data is the record number
// (the index, or what `recordFor` maps it to).
class Rows : public TableViewDataSource, public TableViewDelegate {
public:
    int numberOfCellsInTableView(TableView*) override { return count; }
    Size cellSizeForTable(TableView*) override { return cellSize; }
    // Counts the request, then takes a pooled cell or makes a new one, so asked equals created
    // plus reused after each call. The record child is built afresh either way, which lets
    // recordOf tell whether a recycled cell was refilled for its new index.
    TableViewCell* tableCellAtIndex(TableView* table, int idx) override {
        ++asked;
        TableViewCell* cell = reuse ? table->dequeueCell() : nullptr;
        if (cell) {
            ++reused;
            // A recycled cell still carries the record of its former index. Left in place, it
            // would share the tag with the new one and recordOf could read the old number.
            cell->removeAllChildren();
        } else {
            cell = TableViewCell::create();
            ++created;
        }
        Node* record = Node::create();
        record->setTag(kRecordTag);
        // The number itself is stored in the pointer, widened through intptr_t; nothing is
        // allocated, and recordOf reverses the casts.
        record->setUserData(reinterpret_cast<void*>(static_cast<intptr_t>(recordFor ? recordFor(idx) : idx)));
        cell->addChild(record);
        return cell;
    }
    void tableCellTouched(TableView*, TableViewCell* cell) override { touched.push_back(cell->getIdx()); }
    void scrollViewDidScroll(ScrollView*) override { ++scrolls; }

    int count = 3;
    Size cellSize{100, 40};
    // When false the source ignores the table's pool, so recycled cells pile up there unless the
    // table limits them.
    bool reuse = true;
    int (*recordFor)(int) = nullptr;
    int asked = 0, created = 0, reused = 0, scrolls = 0;
    std::vector<int> touched;
};

// Gives -1 for a null cell or a cell without a record, so a missing cell fails the comparison
// instead of crashing the test. Record numbers used here are 0 or more, so -1 cannot be mistaken
// for one.
int recordOf(const TableViewCell* cell) {
    Node* r = cell ? cell->getChildByTag(kRecordTag) : nullptr;
    return r ? static_cast<int>(reinterpret_cast<intptr_t>(r->getUserData())) : -1;
}

// Keeps the order in which builtCells iterates; the tests compare with ascending lists, so that
// order must be by index.
std::vector<int> builtIndexes(const TableView* t) {
    std::vector<int> out;
    for (const auto& e : t->builtCells()) out.push_back(e.first);
    return out;
}

// Direction, fill order and delegate are set before reloadData, so the layout a test first looks
// at already uses them. The scene holds the table afterwards, and the caller gets a plain pointer.
TableView* makeTable(Harness& h, Rows& rows, const Size& viewSize,
                     ScrollViewDirection dir = ScrollViewDirection::Vertical,
                     TableViewVerticalFillOrder order = TableViewVerticalFillOrder::BottomUp) {
    TableView* t = TableView::create(&rows, viewSize);
    t->setDirection(dir);
    t->setVerticalFillOrder(order);
    t->setDelegate(&rows);
    h.scene()->addChild(t);
    t->reloadData();
    return t;
}

// Three cells of 40 make 120 of content in a view of 100, so showing the top needs offset 100 -
// 120 = -20 in both orders. Top-down, cell i lies at 120 - 40 * (i + 1), which gives 80, 40 and 0.
TEST(TableView, FillOrdersPlaceIndexesAndOpenOnTheTop) {
    struct Case {
        const char* title;
        TableViewVerticalFillOrder order;
        float y0, y1, y2;  // container y of cells 0, 1, 2
    };
    for (const Case& c : {Case{"bottom-up", TableViewVerticalFillOrder::BottomUp, 0, 40, 80},
                          Case{"top-down", TableViewVerticalFillOrder::TopDown, 80, 40, 0}}) {
        SCOPED_TRACE(c.title);
        Harness h;
        Rows rows;
        TableView* t = makeTable(h, rows, Size(100, 100), ScrollViewDirection::Vertical, c.order);
        EXPECT_EQ(t->getContentSize(), Size(100, 120));
        // The first layout shows the top of the content.
        EXPECT_EQ(t->getContentOffset(), Point(0, -20));
        ASSERT_EQ(builtIndexes(t), (std::vector<int>{0, 1, 2}));
        EXPECT_EQ(t->cellAtIndex(0)->getPosition(), Point(0, c.y0));
        EXPECT_EQ(t->cellAtIndex(1)->getPosition(), Point(0, c.y1));
        EXPECT_EQ(t->cellAtIndex(2)->getPosition(), Point(0, c.y2));
        EXPECT_EQ(t->cellAtIndex(1)->getContentSize(), Size(100, 40));
        EXPECT_EQ(t->cellAtIndex(1)->getParent(), t->getContainer());
        EXPECT_EQ(t->cellAtIndex(1)->getIdx(), 1);
        EXPECT_EQ(recordOf(t->cellAtIndex(2)), 2);
        EXPECT_EQ(t->cellAtIndex(3), nullptr);
        EXPECT_EQ(t->cellAtIndex(-1), nullptr);
    }
}

TEST(TableView, HorizontalTableRunsLeftToRightFromX0) {
    Harness h;
    Rows rows;
    rows.count = 15;
    rows.cellSize = Size(64, 200);
    TableView* t = makeTable(h, rows, Size(200, 250), ScrollViewDirection::Horizontal);
    EXPECT_EQ(t->getContentSize(), Size(960, 250));
    EXPECT_EQ(t->getContentOffset(), Point(0, 0));
    // Cell 3 starts at 3 * 64 = 192, just inside the width of 200, while cell 4 would start at
    // 256.
    EXPECT_EQ(builtIndexes(t), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(t->cellAtIndex(3)->getPosition(), Point(192, 0));
    // The cell takes the view's height of 250, not the 200 its data source gave; only the width
    // along the scroll direction is kept.
    EXPECT_EQ(t->cellAtIndex(3)->getContentSize(), Size(64, 250));
    t->setContentOffset(Point(-64 * 10, 0));
    // The view now spans x 640 to 840; cell 13 starts at 832 and is still partly in view.
    EXPECT_EQ(builtIndexes(t), (std::vector<int>{10, 11, 12, 13}));
    EXPECT_EQ(recordOf(t->cellAtIndex(12)), 12);
}

TEST(TableView, OnlyCellsInViewAreBuilt) {
    Harness h;
    Rows rows;
    rows.count = 1000;
    TableView* t = makeTable(h, rows, Size(100, 100));
    // The top of the content: cells 997 to 999 (cell 997 is partly in view).
    EXPECT_EQ(builtIndexes(t), (std::vector<int>{997, 998, 999}));
    EXPECT_EQ(t->cellAtIndex(0), nullptr);
    t->setContentOffset(Point(0, 0));
    EXPECT_EQ(builtIndexes(t), (std::vector<int>{0, 1, 2}));
    // Edges that only touch the view do not count.
    t->setContentOffset(Point(0, -40));
    // The view spans 40 to 140, so cell 0, which ends at exactly 40, is left out, while cell 3,
    // from 120 to 160, is in.
    EXPECT_EQ(builtIndexes(t), (std::vector<int>{1, 2, 3}));
    // Past the content nothing is asked for.
    t->setContentOffset(Point(0, 500));
    EXPECT_TRUE(t->builtCells().empty());
}

TEST(TableView, ScrollingThroughAThousandCellsKeepsTheCellsBounded) {
    for (bool reuse : {true, false}) {
        SCOPED_TRACE(reuse ? "data source dequeues" : "data source always makes new cells");
        Harness h;
        Rows rows;
        rows.count = 1000;
        rows.reuse = reuse;
        TableView* t = makeTable(h, rows, Size(100, 100));
        // Temporaries from building the table are released first; counted in the base, they would
        // hide later growth.
        AutoreleasePool::getInstance()->drain();
        long base = Ref::liveCount();
        long most = base;
        // Steps of 30 are shorter than a cell, so no cell is jumped over on the way from -39900 to
        // 0. A view of 100 can meet four cells of 40 at once: 30 to 130 touches cells 0 to 3.
        for (float y = t->getContentOffset().y; y <= 0; y += 30) {
            t->setContentOffset(Point(0, y));
            h.stepFrames(1);  // drains the autorelease pool
            most = std::max(most, Ref::liveCount());
            ASSERT_LE(t->builtCells().size(), 4u);
            // This limit matters most when the data source does not dequeue, since nothing then
            // takes cells back out of the pool.
            ASSERT_LE(t->reusableCellCount(), t->builtCells().size() + TableView::kSpareCells);
            for (const auto& e : t->builtCells()) ASSERT_EQ(recordOf(e.second), e.first);
        }
        t->setContentOffset(Point(0, 0));
        EXPECT_EQ(builtIndexes(t), (std::vector<int>{0, 1, 2}));
        // A cell and its record child: at most a handful of each beyond the start.
        EXPECT_LE(most - base, 2 * 6);
        EXPECT_GT(rows.asked, 1000);
        if (reuse) {
            EXPECT_GT(rows.reused, 990);
            EXPECT_LE(rows.created, 8);
        } else {
            EXPECT_EQ(rows.reused, 0);
        }
    }
}

TEST(TableView, DequeueHandsOutRecycledCellsOnlyOnce) {
    Harness h;
    Rows rows;
    rows.count = 10;
    TableView* t = makeTable(h, rows, Size(100, 100));
    EXPECT_EQ(t->dequeueCell(), nullptr);
    int reused = rows.reused;
    // Ten cells open on 7 to 9 and the new view needs 0 to 2. No cell stays, so all three requests
    // can be met from the pool only if leaving cells are recycled before new ones are asked for.
    t->setContentOffset(Point(0, 0));  // the three top cells go to the pool
    // and are handed to the data source again for cells 0 to 2.
    EXPECT_EQ(rows.reused - reused, 3);
    EXPECT_EQ(t->reusableCellCount(), 0u);
    rows.reuse = false;
    // The view now spans 200 to 300, cells 5 to 7. With reuse off, the cells that just left stay
    // in the pool for the direct dequeues below.
    t->setContentOffset(Point(0, -200));
    std::size_t pooled = t->reusableCellCount();
    ASSERT_GT(pooled, 0u);
    TableViewCell* a = t->dequeueCell();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->getIdx(), TableViewCell::kInvalidIndex);
    EXPECT_EQ(a->getParent(), nullptr);
    EXPECT_EQ(t->reusableCellCount(), pooled - 1);
    TableViewCell* b = t->dequeueCell();
    EXPECT_NE(a, b);
}

TEST(TableView, TapWithoutDragReachesTheDelegateAndADragDoesNot) {
    Harness h;
    Rows rows;
    rows.count = 10;
    TableView* t = makeTable(h, rows, Size(100, 100), ScrollViewDirection::Vertical,
                             TableViewVerticalFillOrder::TopDown);
    t->setPosition(20, 30);
    t->setContentOffset(Point(0, -300));  // top: cells 0 (top) to 2 (partly)
    // The view covers y 30 to 130 in the scene. A tap at 125 is container height 125 - 30 + 300 =
    // 395, in cell 0 (360 to 400); one at 85 is 355, in cell 1 (320 to 360).
    h.tap(Point(70, 125));  // 5 below the top
    h.tap(Point(70, 85));   // 45 below the top
    EXPECT_EQ(rows.touched, (std::vector<int>{0, 1}));

    h.drag(Point(70, 125), Point(70, 100));
    h.step(1.0f);
    EXPECT_EQ(rows.touched.size(), 2u);

    // Outside the view: nothing.
    h.tap(Point(70, 135));
    EXPECT_EQ(rows.touched.size(), 2u);

    // A press that rests and lifts without moving is still a tap.
    t->setContentOffset(Point(0, -300));
    int id = h.press(Point(70, 40));
    h.stepFrames(30);
    h.release(id);
    ASSERT_EQ(rows.touched.size(), 3u);
    EXPECT_EQ(rows.touched[2], 2);
}

TEST(TableView, ReloadAsksAgainAndKeepsTheOffset) {
    Harness h;
    Rows rows;
    rows.count = 3;
    TableView* t = makeTable(h, rows, Size(100, 100));
    t->setContentOffset(Point(0, -10));
    rows.count = 6;
    rows.recordFor = [](int idx) { return 100 + idx; };
    int asked = rows.asked;
    t->reloadData();
    EXPECT_EQ(t->numberOfCells(), 6);
    EXPECT_EQ(t->getContentSize(), Size(100, 240));
    EXPECT_EQ(t->getContentOffset(), Point(0, -10));
    EXPECT_EQ(builtIndexes(t), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(recordOf(t->cellAtIndex(0)), 100);
    // The same three indexes were already built, yet all are asked for again; a reload must not
    // keep their old records.
    EXPECT_EQ(rows.asked - asked, 3);
    EXPECT_EQ(t->getMinContainerOffset(), Point(0, -140));

    // An emptied list has no cells.
    rows.count = 0;
    t->reloadData();
    EXPECT_TRUE(t->builtCells().empty());
    EXPECT_EQ(t->getContentSize(), Size(100, 0));

    // updateCellAtIndex asks for one cell again.
    rows.count = 6;
    t->reloadData();
    rows.recordFor = [](int idx) { return 200 + idx; };
    // The new mapping is in place but no reload follows, so cell 0 keeps record 100 and just cell
    // 1 moves on to 201.
    t->updateCellAtIndex(1);
    EXPECT_EQ(recordOf(t->cellAtIndex(1)), 201);
    EXPECT_EQ(recordOf(t->cellAtIndex(0)), 100);
}

TEST(TableView, ChangingTheFillOrderRelaysTheCells) {
    Harness h;
    Rows rows;
    TableView* t = makeTable(h, rows, Size(100, 100));
    EXPECT_EQ(t->cellAtIndex(0)->getPosition(), Point(0, 0));
    t->setVerticalFillOrder(TableViewVerticalFillOrder::TopDown);
    EXPECT_EQ(t->cellAtIndex(0)->getPosition(), Point(0, 80));
    // Cell 0 now covers 80 to 120 and cell 2 covers 0 to 40; 121 is past the content's top, so no
    // index matches.
    EXPECT_EQ(t->indexAtContainerPoint(Point(10, 119)), 0);
    EXPECT_EQ(t->indexAtContainerPoint(Point(10, 0)), 2);
    EXPECT_EQ(t->indexAtContainerPoint(Point(10, 121)), -1);
}

// A data source that reloads its own table while a cell is asked for must
// not corrupt the table.
TEST(TableView, DataSourceMayReloadWhileACellIsBuilt) {
    struct Reloading : Rows {
        TableViewCell* tableCellAtIndex(TableView* table, int idx) override {
            if (!done) {
                // Set before the nested reloadData, so the requests that reload makes go straight
                // to Rows instead of recursing.
                done = true;
                count = 2;
                table->reloadData();
            }
            return Rows::tableCellAtIndex(table, idx);
        }
        bool done = false;
    } rows;
    rows.count = 10;
    Harness h;
    TableView* t = TableView::create(&rows, Size(100, 100));
    h.scene()->addChild(t);
    t->reloadData();
    // The outer request was made when there were ten rows and still returns a cell after the
    // nested reload. The table must end with the two current rows, and must not keep that cell as
    // an extra one.
    EXPECT_EQ(t->numberOfCells(), 2);
    EXPECT_EQ(builtIndexes(t), (std::vector<int>{0, 1}));
    // A frame drains the autorelease pool, so a cell released once too often would show up here.
    h.stepFrames(1);
}

} // namespace
