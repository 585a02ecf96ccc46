/*
 * Checks a horizontal table whose cells shrink, fade and shift as they leave the middle, and which
 * snaps to a cell and posts its index when a touch ends. Each test centres a cell with
 * initContenOffsetByIndex, then moves the content by offset or simulated touch. Animations advance
 * through h.step, so an offset read straight after a drag is the dragged one, not the snapped one.
 */
#include <gtest/gtest.h>

#include "WidgetTestSupport.h"
#include "engine/sprites/Sprite.h"
#include "engine/views/TableViewCell.h"
#include "engine/views/TableViewDataSource.h"
#include "ui/MyTabelViewEx.h"

using engine::Point;
using engine::Size;
using widgettest::WidgetTest;

namespace {

// 15 cards of 64 x 200, each cell holding one sprite.
class Cards : public engine::Ref, public engine::TableViewDataSource {
public:
    Size cellSizeForTable(engine::TableView*) override { return Size(64, 200); }
    int numberOfCellsInTableView(engine::TableView*) override { return 15; }
    engine::TableViewCell* tableCellAtIndex(engine::TableView*, int) override {
        engine::TableViewCell* cell = engine::TableViewCell::create();
        engine::Sprite* card = engine::Sprite::create("card.png");
        // A cell counts as centred when its left edge is at 160, so the card is centred on that
        // edge, not on the cell.
        card->setAnchorPoint(Point(0.5f, 0));
        cell->addChild(card);
        return cell;
    }
};

class CarouselTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        cards = new Cards();
        table = MyTabelViewEx::create(cards, Size(320, 250), Size(64, 200), 15);
        ASSERT_NE(table, nullptr);
        table->setDirection(engine::ScrollViewDirection::Horizontal);
        table->setPosition(0, 100);
        h.scene()->addChild(table);
        table->reloadData();
    }
    void TearDown() override {
        // The table leaves the scene before its data source is released, so it cannot ask a dead
        // Cards for cells.
        h.scene()->removeAllChildrenWithCleanup(true);
        cards->release();
        WidgetTest::TearDown();
    }
    // Cell i's scale, child opacity and y.
    void expectStyle(int i, float scale, int opacity, float y) {
        SCOPED_TRACE(i);
        engine::TableViewCell* cell = table->cellAtIndex(i);
        ASSERT_NE(cell, nullptr);
        EXPECT_NEAR(cell->getScale(), scale, 1e-4);
        EXPECT_NEAR(cell->getChildren()[0]->getOpacity(), opacity, 1);
        EXPECT_NEAR(cell->getPositionY(), y, 1e-4);
    }

    Cards* cards = nullptr;
    MyTabelViewEx* table = nullptr;
};

// With r as the distance from 160 divided by 160, the expected scale is 1 - 0.7r, opacity 255 -
// 200r and y 20r. At 96, r is 64 / 160 = 0.4, giving 0.72, 175 and 8. An exactly centred cell is
// expected at 0.9, not 1.
TEST_F(CarouselTest, CellsShrinkFadeAndSinkWithTheirDistanceFromTheMiddle) {
    // Centring index i takes the offset 160 - 64 * i, here 32.
    table->initContenOffsetByIndex(2);
    EXPECT_EQ(table->getContentOffset().x, 32);
    EXPECT_EQ(table->getCurMidFlag(), 2);
    expectStyle(2, 0.9f, 255, 0);     // left edge at 160
    expectStyle(1, 0.72f, 175, 8);    // at 96: r 0.4

    table->setContentOffset(Point(16, 0));
    table->setScaleAndOpacity();
    expectStyle(1, 0.65f, 155, 10);   // at 80: r 0.5
    expectStyle(0, 0.6f, 75, 18);     // at 16: r 0.9, held at 0.6
    expectStyle(2, 0.93f, 235, 2);    // at 144
    EXPECT_EQ(table->getCurMidFlag(), 2);

    table->setContentOffset(Point(-48, 0));
    table->setScaleAndOpacity();
    expectStyle(0, 0.6f, 100, 20);    // at -48: outside the band
    EXPECT_EQ(table->getCurMidFlag(), 3);
}

TEST_F(CarouselTest, ReleaseSnapsTheNearestCellToTheMiddleAndAnnouncesIt) {
    table->setIsOutOfDrag(true);
    table->initContenOffsetByIndex(0);
    // The offset drops from 160 to 110, leaving cell 0 at 110 and cell 1 at 174. Cell 1 is nearer
    // to 160, and its resting offset is 160 - 64 = 96.
    h.drag(Point(200, 200), Point(150, 200));
    EXPECT_EQ(table->getCurMidFlag(), 1);
    ASSERT_NE(lastPost("MyTabelViewExMsg"), nullptr);
    EXPECT_EQ(lastPost("MyTabelViewExMsg")->text, "1");
    h.step(0.2f);
    EXPECT_FLOAT_EQ(table->getContentOffset().x, 96);
    h.step(0.1f);
    expectStyle(1, 0.9f, 255, 0);
    h.step(1.0f);
    EXPECT_FLOAT_EQ(table->getContentOffset().x, 96);

    // A touch that does not move still ends with the announcement.
    h.tap(Point(150, 200));
    EXPECT_EQ(postCount("MyTabelViewExMsg"), 2);
    EXPECT_EQ(lastPost("MyTabelViewExMsg")->text, "1");
}

TEST_F(CarouselTest, OutOfDragLetsTheContentPassItsEnds) {
    table->initContenOffsetByIndex(3);
    // Unlimited, this drag would reach -32 + 200 = 168.
    h.drag(Point(100, 200), Point(300, 200));
    // Held at the bounce limit: a fifth of the view past the start.
    EXPECT_LE(table->getContentOffset().x, 64 + 1e-3);

    h.step(1.0f);
    table->setIsOutOfDrag(true);
    table->initContenOffsetByIndex(0);
    // The drag reaches 220, where cell 0 is still the nearest, so the content settles back at 160,
    // well beyond the 64 allowed above.
    h.drag(Point(100, 200), Point(160, 200));
    EXPECT_EQ(lastPost("MyTabelViewExMsg")->text, "0");
    h.step(0.25f);
    EXPECT_FLOAT_EQ(table->getContentOffset().x, 160);
}

TEST_F(CarouselTest, AnEndedTouchIsForgottenEvenWhenTheCarouselWasHidden) {
    table->setIsOutOfDrag(true);
    table->initContenOffsetByIndex(4);
    int id = h.press(Point(200, 200));
    h.move(id, Point(180, 200));
    table->setVisible(false);
    h.release(id, Point(170, 200));
    EXPECT_EQ(postCount("MyTabelViewExMsg"), 0);
    EXPECT_FALSE(table->isDragging());

    table->setVisible(true);
    const float before = table->getContentOffset().x;
    // Moving by exactly 100 and posting once shows that nothing of the first touch is left over.
    h.drag(Point(200, 200), Point(100, 200));
    EXPECT_FLOAT_EQ(table->getContentOffset().x, before - 100);
    EXPECT_EQ(postCount("MyTabelViewExMsg"), 1);
}

} // namespace
