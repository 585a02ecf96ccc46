/*
 * Builds a radio tab bar or a plain button bar with fixed geometry and checks it through the table
 * view it wraps. The image names and the id and visibility pairs come from small helpers, and the
 * bar gets the fixture's target and selector, so the target's recorded ids show which button
 * fired. A bar is added to the scene before input reaches it by presses, a posted notification or
 * direct scroll calls. Some scroll changes are applied on a later frame, so those checks step
 * frames first, while others are read back at once.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WidgetTestSupport.h"
#include "engine/labels/LabelTTF.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/views/TableView.h"
#include "engine/views/TableViewCell.h"
#include "ui/RadioButton.h"
#include "ui/RadioViewLayer.h"
#include "ui/TableViewLayer.h"

using engine::Array;
using engine::Point;
using engine::Rect;
using engine::Size;
using engine::String;
using widgettest::WidgetTest;

namespace {

// The number in a file name is the source index, so a button's image tells which entry it was
// built from: names("n", 3) gives n0.png, n1.png and n2.png.
Array* names(const std::string& stem, int n) {
    Array* a = Array::create();
    for (int i = 0; i < n; ++i) a->addObject(String::create(stem + std::to_string(i) + ".png"));
    return a;
}

// A null argument leaves its string out instead of adding an empty one, so pair("8", nullptr) has
// a single element. A null id would move the visibility flag to index 0.
Array* pair(const char* id, const char* visible) {
    Array* p = Array::create();
    if (id) p->addObject(String::create(id));
    if (visible) p->addObject(String::create(visible));
    return p;
}

// Null stands for three cases: no cell exists at idx, the cell has no children, or its first child
// is not a B. Later children are not looked at.
template <class B>
B* buttonIn(engine::TableView* table, int idx) {
    engine::TableViewCell* cell = table->cellAtIndex(idx);
    if (!cell || cell->getChildrenCount() == 0) return nullptr;
    return dynamic_cast<B*>(cell->getChildren()[0]);
}

class TabBarsTest : public WidgetTest {};

TEST_F(TabBarsTest, RadioBarLaysOutItsTabsAndShowsTheSelectedOne) {
    Array* labels = Array::create();
    for (const char* t : {"A", "B", "C"}) labels->addObject(engine::LabelTTF::create(t, "Thonburi", 12));
    // Four cells but three images: the last cell is empty.
    RadioViewLayer* bar = RadioViewLayer::create(Point(160, 300), Size(240, 40), 60, 4, names("n", 3),
                                                 names("s", 3), true, labels, target, target->selector(), false,
                                                 RadioGroup::kPackage, 2, Rect(0, 0, 320, 480));
    ASSERT_NE(bar, nullptr);
    h.scene()->addChild(bar);
    engine::TableView* table = bar->getTableView();
    // The x given to create is the bar's centre, the y its lower edge: 160 - 240 / 2 = 40, and 300
    // stays.
    EXPECT_EQ(table->getPosition(), Point(40, 300));
    EXPECT_EQ(table->getDirection(), engine::ScrollViewDirection::Horizontal);
    EXPECT_FALSE(table->isTouchEnabled());
    EXPECT_EQ(table->numberOfCells(), 4);
    for (int i = 0; i < 3; ++i) {
        auto* b = buttonIn<RadioButton>(table, i);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->getID(), i);
        EXPECT_EQ(b->getAnchorPoint(), Point(0, 0));
        // The 2 after the group is the tab selected at creation, so button 2 takes its image from
        // the second list and the others from the first.
        EXPECT_EQ(b->getImageName(), i == 2 ? "s2.png" : "n" + std::to_string(i) + ".png");
        EXPECT_EQ(b->getBtnName(), labels->objectAtIndex(static_cast<std::size_t>(i)));
        EXPECT_EQ(b->getTouchRect(), Rect(0, 0, 320, 480));
        EXPECT_EQ(priorityOf(b), -127);
    }
    EXPECT_EQ(buttonIn<RadioButton>(table, 3), nullptr);

    // Cell 0 lies at x 40..100 of the window; a 20-point wobble is still a tap.
    int id = h.press(Point(60, 320));
    h.release(id, Point(80, 320));
    EXPECT_EQ(target->ids, std::vector<int>{0});
    EXPECT_EQ(bar->getSelectedId(), 0);
    // Choosing tab 0 must also put the formerly selected button back to its image from the first
    // list.
    EXPECT_EQ(buttonIn<RadioButton>(table, 2)->getImageName(), "n2.png");
    // The same press released 25 points away adds no call, so the count stays at the one from the
    // first tap.
    id = h.press(Point(60, 320));
    h.release(id, Point(60 + 25, 320));
    EXPECT_EQ(target->calls(), 1);
}

TEST_F(TabBarsTest, FilterPairsKeepOnlyVisibleEntriesWithTheirIds) {
    Array* pairs = Array::create();
    pairs->addObject(pair("5", "1"));
    pairs->addObject(pair("6", "0"));
    pairs->addObject(pair("7", "1"));
    pairs->addObject(pair("8", nullptr));
    pairs->addObject(pair("9", "1"));
    Array* labels = Array::create();
    for (const char* t : {"a", "b", "c", "d", "e"}) labels->addObject(engine::LabelTTF::create(t, "Thonburi", 12));
    RadioViewLayer* bar = RadioViewLayer::create(Point(160, 300), Size(320, 40), 60, 5, names("n", 5),
                                                 names("t", 5), true, labels, target, target->selector(),
                                                 RadioGroup::kUserPack, 7, Rect(0, 0, 320, 480), true, pairs);
    ASSERT_NE(bar, nullptr);
    h.scene()->addChild(bar);
    engine::TableView* table = bar->getTableView();
    EXPECT_TRUE(table->isTouchEnabled());
    // Pair 6 has the flag 0 and pair 8 has no flag at all; both are dropped, which leaves 5, 7 and
    // 9.
    ASSERT_EQ(table->numberOfCells(), 3);
    // Image and label follow the position in the source lists, not the cell: cell 1 is built from
    // pair 2, so it has id 7, n2.png and "c".
    const int ids[] = {5, 7, 9};
    const char* images[] = {"n0.png", "n2.png", "n4.png"};
    const char* texts[] = {"a", "c", "e"};
    for (int i = 0; i < 3; ++i) {
        auto* b = buttonIn<RadioButton>(table, i);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->getID(), ids[i]);
        EXPECT_EQ(b->getImageName(), images[i]);
        EXPECT_EQ(b->getBtnName()->getString(), texts[i]);
        // In this mode the selected picture lies on top of the normal one, so the selected button
        // still reports n2.png as its own image.
        EXPECT_TRUE(b->isTopImageMode());
        // Id 7 is selected: its overlay is the kept entry's.
        if (ids[i] == 7) {
            ASSERT_NE(b->getTopImg(), nullptr);
            EXPECT_EQ(b->getTopImg()->queryText(), "image:t2.png");
        } else {
            EXPECT_EQ(b->getTopImg(), nullptr);
        }
    }
    // The bar starts at 160 - 320 / 2 = 0, so x 150 falls in cell 2 (120..180). The target gets
    // that entry's id, 9, not the cell index.
    h.tap(Point(150, 320));
    EXPECT_EQ(target->ids, std::vector<int>{9});
}

TEST_F(TabBarsTest, ARecreatedCellShowsTheTabTheBarKnowsAsSelected) {
    RadioViewLayer* bar = RadioViewLayer::create(Point(90, 300), Size(180, 40), 60, 10, names("n", 10),
                                                 names("s", 10), true, nullptr, target, target->selector(), true,
                                                 RadioGroup::kGameHelp, 0, Rect(0, 0, 320, 480));
    h.scene()->addChild(bar);
    engine::TableView* table = bar->getTableView();
    // The window is 180 points wide and shows three 60-point cells. Cell 8 would begin at x 480,
    // so there is no cell and no button for it yet.
    EXPECT_EQ(table->cellAtIndex(8), nullptr);
    // The selection moves to a tab without a button, so the bar itself has to remember it for when
    // the cell is made.
    engine::NotificationCenter::getInstance()->postNotification("GAME_HELP_MSG_Plus", String::create("8"));
    EXPECT_EQ(bar->getSelectedId(), 8);
    EXPECT_EQ(buttonIn<RadioButton>(table, 0)->getImageName(), "n0.png");
    // Ten cells are 600 points long, and 180 - 600 = -420 is the far end: cells 7 to 9 come into
    // the window.
    table->setContentOffset(Point(-420, 0));
    auto* b8 = buttonIn<RadioButton>(table, 8);
    ASSERT_NE(b8, nullptr);
    EXPECT_EQ(b8->getImageName(), "s8.png");
    // And back: cell 0 is made again, unselected.
    table->setContentOffset(Point(0, 0));
    EXPECT_EQ(buttonIn<RadioButton>(table, 0)->getImageName(), "n0.png");
}

TEST_F(TabBarsTest, ButtonBarCellsScrollSwitchesAndForceToOrigin) {
    Array* pairs = Array::create();
    pairs->addObject(pair("3", "1"));
    pairs->addObject(pair("4", "0"));
    for (int i = 0; i < 8; ++i) pairs->addObject(pair(std::to_string(10 + i).c_str(), "1"));
    TableViewLayer* bar = TableViewLayer::create(Point(100, 40), Size(200, 78), 35, 10, names("n", 10),
                                                 names("p", 10), true, target, target->selector(),
                                                 Rect(0, 0, 8912, 8912), pairs, -126);
    ASSERT_NE(bar, nullptr);
    h.scene()->addChild(bar);
    engine::TableView* table = bar->getTableView();
    EXPECT_EQ(table->getPosition(), Point(0, 40));
    ASSERT_EQ(table->numberOfCells(), 9);
    auto* first = buttonIn<BaseButton>(table, 0);
    auto* second = buttonIn<BaseButton>(table, 1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getID(), 3);
    EXPECT_EQ(second->getID(), 10);
    // Pair 1 is hidden, so the second cell comes from pair 2 and takes the third image.
    EXPECT_EQ(second->getImageName(), "n2.png");
    // The priority is read after a frame has run; -126 is the last argument of create.
    h.stepFrames(1);
    EXPECT_EQ(priorityOf(first), -126);
    h.tap(Point(10, 60));
    EXPECT_EQ(target->ids, std::vector<int>{3});
    EXPECT_TRUE(table->isTouchEnabled());

    // Switched off on the next frame, a later call replacing a pending one.
    bar->setScroll();
    bar->setNotScroll();
    EXPECT_TRUE(table->isTouchEnabled());
    h.stepFrames(1);
    EXPECT_FALSE(table->isTouchEnabled());
    // Unlike the two calls above, this one takes effect without a frame.
    bar->addScroll();
    EXPECT_TRUE(table->isTouchEnabled());

    // Nine 35-point cells are 315 points against a window of 200, so offsets down to -115 are in
    // range. The false call withdraws the pending return before a frame can carry it out.
    table->setContentOffset(Point(-50, 0));
    bar->isForceToOriginP(true);
    bar->isForceToOriginP(false);
    h.stepFrames(2);
    EXPECT_EQ(table->getContentOffset(), Point(-50, 0));
    // The return to the origin has to stop a running scroll as well, or the animation would move
    // the row away from 0 again.
    table->setContentOffsetInDuration(Point(-100, 0), 1.0f);
    bar->isForceToOriginP(true);
    h.stepFrames(1);
    EXPECT_EQ(table->getContentOffset(), Point(0, 0));
    EXPECT_FALSE(table->isAnimatingScroll());
    table->setContentOffset(Point(-30, 0));
    // This path resets the offset at once, with no frame between call and check.
    bar->updatePosition();
    EXPECT_EQ(table->getContentOffset(), Point(0, 0));
}

} // namespace
