// The generals' sale tab: what 23013 offers (every general not locked and
// not in the formation, the reply's first one included), ticking up to
// eight with the summed price, tick-all, the joined sale request (23034)
// and its answers.
#include "general/GeneralSellLayer.h"

#include "engine/labels/LabelTTF.h"
#include "game/general/GeneralsTestSupport.h"
#include "support/FeatureScreenTest.h"
#include "general/General.h"
#include "general/GeneralSellBar.h"
#include "ui/MultipleButton.h"

namespace {

using generaltest::jsonText;

// A sale list of generals with these ids, each worth id x 10 copper, in
// reply order (the panel shows the last first).
std::string saleOf(const std::vector<int>& ids) {
    Json::Value body = generaltest::generalsOf(static_cast<int>(ids.size()));
    for (Json::ArrayIndex i = 0; i < ids.size(); ++i) {
        Json::Value& g = body["m"]["generals"][i];
        g["generalid"] = ids[i];
        g["coin"] = ids[i] * 10;
    }
    return jsonText(body);
}

std::vector<int> reversed(std::vector<int> ids) { return {ids.rbegin(), ids.rend()}; }

class GeneralSellLayerTest : public testsupport::FeatureScreenTest {
protected:
    void openSale() {
        General* screen = General::create();
        ASSERT_NE(screen, nullptr);
        MainMenuLayer::addLayer(screen, false);
        ASSERT_TRUE(tapAfterFrame(testsupport::findByText(screen, "image:0008_0105.png")));
        sale = screen->getSalePanel();
        ASSERT_NE(sale, nullptr);
    }
    std::vector<int> shownIds() {
        std::vector<int> ids;
        for (int i = 0; i < sale->getRowCount(); ++i) {
            scrollToCell(sale->getTable(), i, GeneralSellLayer::kCellHeight);
            GeneralSellBar* bar = sale->rowAt(i);
            ids.push_back(bar && bar->getCheckBox() ? bar->getCheckBox()->getID() : -1);
        }
        return ids;
    }
    void tick(int id) {
        for (int i = 0; i < sale->getRowCount(); ++i) {
            scrollToCell(sale->getTable(), i, GeneralSellLayer::kCellHeight);
            GeneralSellBar* bar = sale->rowAt(i);
            if (bar && bar->getCheckBox()->getID() == id) {
                ASSERT_TRUE(tapAfterFrame(bar->getCheckBox()));
                return;
            }
        }
        FAIL() << "no row " << id;
    }
    std::string total() const { return sale->getTotalLabel()->getString(); }
    GeneralSellLayer* sale = nullptr;
};

TEST_F(GeneralSellLayerTest, EveryGeneralForSaleIsOfferedTheFirstIncluded) {
    openSale();
    EXPECT_EQ(commands(23013).size(), 1u);
    reply(23013);
    // From the last to the first: the locked 刘备 and the three in the formation are left out.
    EXPECT_EQ(shownIds(), (std::vector<int>{3006, 3005, 3004, 3009, 3008}));
    scrollToCell(sale->getTable(), 4, GeneralSellLayer::kCellHeight);
    GeneralSellBar* first = sale->rowAt(4);
    ASSERT_NE(first, nullptr);
    EXPECT_NE(labelWithText(first, "许褚"), nullptr);
    EXPECT_NE(labelWithText(first, ":20"), nullptr);
    EXPECT_NE(labelWithText(first, "1800"), nullptr);
    EXPECT_EQ(first->getCheckBox()->getMaxCount(), 8);
    EXPECT_EQ(total(), "0");
    // Fewer than four: empty cells below.
    replyWith(23013, saleOf({1}));
    EXPECT_EQ(sale->getTable()->numberOfCells(), 4);
    EXPECT_EQ(sale->rowAt(1), nullptr);
}

TEST_F(GeneralSellLayerTest, TicksSumThePriceAndAreSoldInTheOrderTheyWereMade) {
    openSale();
    replyWith(23013, saleOf({22, 9, 15}));
    for (int id : {15, 9, 22}) tick(id);
    EXPECT_EQ(sale->getTicked(), (std::vector<int>{15, 9, 22}));
    EXPECT_EQ(total(), "460");
    EXPECT_TRUE(harness().logContains("当前被选中的按钮为:15,9,22"));
    ASSERT_TRUE(tapAfterFrame(sale->getSellButton()));
    EXPECT_EQ(lastArgs(23034), std::vector<std::string>{"15,9,22"});
    EXPECT_TRUE(harness().logContains("---***要删除的ID有:15,9,22"));

    // Unticking takes the price off at once; ticked again, the id goes last.
    tick(9);
    EXPECT_EQ(total(), "370");
    tick(9);
    EXPECT_EQ(sale->getTicked(), (std::vector<int>{15, 22, 9}));
    EXPECT_EQ(total(), "460");

    clearSent();
    replyWith(23034, R"({"m":{"status":1,"result":8100}})");
    EXPECT_EQ(takeToast(), "获得8100银币");
    EXPECT_EQ(commands(23013).size(), 1u);
    replyWith(23013, saleOf({22, 9, 15}));
    EXPECT_TRUE(sale->getTicked().empty());
    EXPECT_EQ(total(), "0");
}

TEST_F(GeneralSellLayerTest, TickAllTakesTheFirstUntickedRowsUpToEight) {
    openSale();
    std::vector<int> ids;
    for (int i = 1; i <= 12; ++i) ids.push_back(i);
    replyWith(23013, saleOf(ids));
    const std::vector<int> shown = reversed(ids);  // 12, 11, ... 1
    tick(10);
    tick(7);
    tick(3);
    ASSERT_TRUE(tapAfterFrame(sale->getTickAllButton()));
    EXPECT_EQ(sale->getTicked(), (std::vector<int>{10, 7, 3, 12, 11, 9, 8, 6}));
    EXPECT_TRUE(harness().logContains("---*** 按下前:10,7,3"));
    EXPECT_TRUE(harness().logContains("---*** 按下后:10,7,3,12,11,9,8,6"));
    // Rows built before show the tick too.
    for (int i = 0; i < 4; ++i) {
        scrollToCell(sale->getTable(), i, GeneralSellLayer::kCellHeight);
        EXPECT_TRUE(sale->rowAt(i)->getCheckBox()->getBtnStatus()) << shown[i];
    }
    ASSERT_TRUE(tapAfterFrame(sale->getTickAllButton()));
    EXPECT_EQ(sale->getTicked().size(), 8u);
    // A ninth tick is refused by its box.
    tick(5);
    EXPECT_EQ(sale->getTicked().size(), 8u);
    EXPECT_EQ(toasts().back(), "每次最多只能删除8个武将");
}

TEST_F(GeneralSellLayerTest, RefusedAndOddAnswersReloadAndNothingTickedSendsNothing) {
    openSale();
    replyWith(23013, saleOf({4, 5}));
    ASSERT_TRUE(tapAfterFrame(sale->getSellButton()));
    EXPECT_TRUE(commands(23034).empty());
    EXPECT_EQ(takeToast(), "请至少选择一张武将卡");
    const struct {
        const char* body;
        const char* toast;
    } cases[] = {{R"({"m":{"status":0}})", "出售武将失败"},
                 {R"({"m":{"status":1}})", "获得0银币"},
                 {R"({"m":{"status":"1","result":"30"}})", "获得30银币"}};
    for (const auto& c : cases) {
        tick(4);
        EXPECT_EQ(sale->getTicked(), std::vector<int>{4}) << c.body;
        clearSent();
        replyWith(23034, c.body);
        EXPECT_EQ(takeToast(), c.toast) << c.body;
        EXPECT_EQ(commands(23013).size(), 1u) << c.body;
        replyWith(23013, saleOf({4, 5}));
    }
}

} // namespace
