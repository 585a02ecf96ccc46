// The sale overlay: the list from 39111 shown from its last item, ticking
// up to eight unworn items, the joined sale request, and the way back to
// the equipment tab.
#include "pack/SellEquipmentLayer.h"

#include <algorithm>

#include "game/pack/PackTestSupport.h"
#include "pack/SellEquipmentBar.h"
#include "ui/MultipleButton.h"

namespace {

using packtest::BagTest;
using packtest::listOf;

// openSale brings the overlay up over the equipment tab, tick then selects rows by item id, and
// the tests read the overlay's selection and the requests it sent. Each openSale looks sale up
// again, so the pointer belongs to the latest bag.
class SaleTest : public BagTest {
protected:
    void openSale() {
        openBag();
        reply(39100);
        // Drops the requests made while the tab was opening, so later checks see what the overlay
        // itself sends.
        clearSent();
        ASSERT_TRUE(harness().tapNode(tab->getSellButton()));
        sale = testsupport::findFirstOf<SellEquipmentLayer>(bag);
        ASSERT_NE(sale, nullptr);
        harness().step(0.1f);
    }
    SellEquipmentBar* rowAt(int idx) {
        // Null means either that the table has no cell at idx or that the cell holds no bar, so
        // callers have to check before using the row.
        engine::TableViewCell* cell = sale->getTable()->cellAtIndex(idx);
        return cell ? testsupport::findFirstOf<SellEquipmentBar>(cell) : nullptr;
    }
    // Ticks (or unticks) the row of an item id, scrolling to it first.
    void tick(int id) {
        engine::TableView* table = sale->getTable();
        for (int idx = 0; idx < table->numberOfCells(); ++idx) {
            // The row in the middle of the view.
            const float y = -table->offsetForIndex(idx).y + (table->getViewSize().height - 80) / 2;
            // The wanted offset is clamped to the table's limits, since rows near either end
            // cannot be brought to the middle.
            table->setContentOffset(engine::Point(
                0, std::min(table->getMaxContainerOffset().y, std::max(table->getMinContainerOffset().y, y))));
            SellEquipmentBar* bar = rowAt(idx);
            // Rows are matched by the item id on the check box, because the list's order differs
            // from the order of the reply.
            if (bar && bar->getCheckBox()->getID() == id) {
                harness().step(0.05f);
                ASSERT_TRUE(harness().tapNode(bar->getCheckBox()));
                return;
            }
        }
        FAIL() << "no row " << id;
    }
    SellEquipmentLayer* sale = nullptr;
};

TEST_F(SaleTest, TheSellButtonHandsTheTabOverToTheOverlay) {
    openSale();
    EXPECT_FALSE(tab->isVisible());
    EXPECT_FALSE(tab->getTable()->isTouchEnabled());
    EXPECT_EQ(lastArgs(39111), (std::vector<std::string>{"0", "0", "9999"}));
}

TEST_F(SaleTest, TheReplyIsShownFromItsLastItem) {
    openSale();
    replyWith(39111, listOf(3, 1));  // A, B, C = 1, 2, 3
    // Three items give four cells; the last one has no bar, which the null row 3 below confirms.
    EXPECT_EQ(sale->getTable()->numberOfCells(), 4);
    EXPECT_EQ(rowAt(0)->getCheckBox()->getID(), 3);
    EXPECT_EQ(rowAt(1)->getCheckBox()->getID(), 2);
    EXPECT_EQ(rowAt(2)->getCheckBox()->getID(), 1);
    EXPECT_EQ(rowAt(3), nullptr);
}

TEST_F(SaleTest, TicksAreSentInTheOrderTheyWereMade) {
    openSale();
    replyWith(39111, listOf(3, 1));
    // Ticking 1 gives {1}, 3 gives {1,3}, the second 1 unticks it and leaves {3}, and 2 gives
    // {3,2}.
    for (int id : {1, 3, 1, 2}) tick(id);
    EXPECT_EQ(sale->getSelection(), (std::vector<int>{3, 2}));
    ASSERT_TRUE(harness().tapNode(sale->getSellButton()));
    EXPECT_EQ(lastArgs(39112), std::vector<std::string>{"3,2"});
    // Without this, the list request from opening the overlay could pass for the one expected
    // after the sale.
    clearSent();
    replyWith(39112, R"({"m":{}})");
    EXPECT_TRUE(sale->getSelection().empty());
    EXPECT_TRUE(sale->getSold());
    EXPECT_EQ(lastArgs(39111), (std::vector<std::string>{"0", "0", "9999"}));
}

TEST_F(SaleTest, NothingTickedIsRefusedHere) {
    openSale();
    replyWith(39111, listOf(3, 1));
    ASSERT_TRUE(harness().tapNode(sale->getSellButton()));
    EXPECT_TRUE(commands(39112).empty());
    EXPECT_EQ(toasts(), std::vector<std::string>{"请至少选择一件要卖的装备！"});
}

TEST_F(SaleTest, TheNinthTickIsRefusedWithAToast) {
    openSale();
    replyWith(39111, listOf(9, 1));
    // tick asserts only that the tap landed, so the refused ninth passes through it and shows up
    // as a size still at 8.
    for (int id = 1; id <= 9; ++id) tick(id);
    EXPECT_EQ(sale->getSelection().size(), 8u);
    EXPECT_EQ(toasts(), std::vector<std::string>{"每次最多只能删除8个装备"});
}

TEST_F(SaleTest, AWornItemCannotBeTicked) {
    openSale();
    reply(39111);
    // The fixture's first item (worn) is shown last.
    SellEquipmentBar* worn = nullptr;
    // The search below sees built cells only, so the table is first scrolled to the end where the
    // worn item sits.
    sale->getTable()->setContentOffset(sale->getTable()->getMaxContainerOffset());
    for (const auto& [idx, cell] : sale->getTable()->builtCells()) {
        auto* bar = testsupport::findFirstOf<SellEquipmentBar>(cell);
        if (bar && bar->getCheckBox()->getID() == 5001) worn = bar;
    }
    ASSERT_NE(worn, nullptr);
    EXPECT_NE(labelWithText(worn, "已装备物品不可以出售"), nullptr);
    EXPECT_FALSE(worn->getCheckBox()->getIsTouch());
}

TEST_F(SaleTest, ReturningAfterASaleRefreshesTheTabFromTheTop) {
    const struct {
        bool sold;
        std::size_t refreshes;
    } cases[] = {{false, 0}, {true, 1}};
    for (const auto& c : cases) {
        openSale();
        replyWith(39111, listOf(3, 1));
        // The sale reply alone marks the overlay as sold; no ticks are needed for this case.
        if (c.sold) replyWith(39112, R"({"m":{}})");
        clearSent();
        // Going back takes the overlay off its parent, so it is kept to be questioned afterwards.
        SellEquipmentLayer* held = keep(sale);
        ASSERT_TRUE(harness().tapNode(sale->getBackButton()));
        EXPECT_EQ(held->getParent(), nullptr);
        EXPECT_TRUE(tab->isVisible());
        EXPECT_TRUE(tab->getTable()->isTouchEnabled());
        EXPECT_EQ(commands(39100).size(), c.refreshes) << c.sold;
        if (c.sold) {
            EXPECT_EQ(tab->getSavedOffset(), EquipmentLayer::kNoOffset);
        }
        EXPECT_EQ(SocketDataAndLoad::findMsgObj(39111), nullptr);
        // Takes this round's bag down, so the next case opens a fresh one.
        MainMenuLayer::removeLayer(bag);
    }
}

} // namespace
