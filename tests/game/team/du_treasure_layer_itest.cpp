// The treasure shop: the grid of treasures, a purchase that keeps the
// grid's scroll position, the popup, 60029 ignored while the shop is open
// and the flag left alone when the hub goes first.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/views/ScrollView.h"
#include "game/team/TeamTestSupport.h"
#include "team/DuTreasureBox.h"
#include "team/DuTreasureDialog.h"
#include "team/DuTreasureInfoFrame.h"
#include "team/DuTreasureLayer.h"
#include "ui/BaseButton.h"

namespace {

using namespace teamtest;

// Builds shop replies of a chosen size and follows the shop from the boss list's button through
// grid, purchase dialog and popup to its closing. The reply is generated by rule, so positions,
// prices and names can be worked out from an index. Opening the shop hides the boss list and
// clears a global flag; closing it by its button restores both, while removal with the hub must
// not. A purchase reply leads to a new list request, whose answer refills the grid and the points.
std::string jewels(int count, int score = 1200) {
    Json::Value body;
    body["m"]["score"] = score;
    // Set explicitly so that a count of 0 sends an empty array and not null.
    body["m"]["jewels"] = Json::Value(Json::arrayValue);
    for (int i = 0; i < count; ++i) {
        Json::Value j;
        j["goodsId"] = 501 + i;
        j["name"] = "宝物" + std::to_string(i);
        j["quality"] = i == 0 ? 1 : 5;
        // Prices rise by 100 from the first treasure: index 0 costs 100, index 3 costs 400.
        j["score"] = 100 * (i + 1);
        j["pic"] = "jewel";
        j["equipMainDesc"] = "攻击";
        j["attribute"] = 120;
        j["upgrade"] = 10;
        body["m"]["jewels"].append(j);
    }
    return testsupport::jsonText(body);
}

class DuTreasureLayerTest : public DungeonTest {
protected:
    // Uses EXPECT because gtest's ASSERT macros need a function returning void; callers assert on
    // the returned pointer, which is null if the boss list or the shop is absent.
    DuTreasureLayer* openShop(const std::string& body) {
        openDungeon(bossList({boss(1001, "董卓")}));
        if (!bossListLayer()) return nullptr;
        EXPECT_TRUE(tap(bossListLayer()->getShopButton()));
        answer(DuTreasureLayer::kMsgList, body);
        return shop();
    }
    DuTreasureLayer* shop() { return testsupport::findFirstOf<DuTreasureLayer>(harness().scene()); }
    // Empty both without a shop and with an empty grid, so a test of an empty shop must check the
    // grid separately.
    std::vector<DuTreasureBox*> boxes() {
        std::vector<DuTreasureBox*> out;
        if (!shop() || !shop()->getGrid()) return out;
        for (engine::Node* n : testsupport::findAllByType(shop()->getGrid(), "DuTreasureBox"))
            out.push_back(static_cast<DuTreasureBox*>(n));
        return out;
    }
};

TEST_F(DuTreasureLayerTest, FourTreasuresInTwoRowsFromTheTopLeft) {
    DuTreasureLayer* s = openShop(jewels(4));
    ASSERT_NE(s, nullptr);
    EXPECT_FALSE(bossListLayer()->isVisible());
    EXPECT_FALSE(GlobalData::Instance()->getisBossListOrTeam());
    std::vector<DuTreasureBox*> b = boxes();
    ASSERT_EQ(b.size(), 4u);
    const engine::Size view = s->getGrid()->getViewSize();
    const float content = s->getGrid()->getContentSize().height;
    // Two rows of 85 plus a margin of 2 make 172, but the content is never lower than the view.
    EXPECT_FLOAT_EQ(content, std::max(view.height, 85.0f * 2 + 2));
    const float xs[] = {50, 145, 240, 50};
    // Rows hang from the top of the content: the first lies 2 below it and the second 85 further
    // down, at 87. The fourth treasure wraps to the first column.
    const float ys[] = {content - 2, content - 2, content - 2, content - 87};
    for (int k = 0; k < 4; ++k) {
        EXPECT_FLOAT_EQ(b[k]->getPositionX(), xs[k]) << k;
        EXPECT_FLOAT_EQ(b[k]->getPositionY(), ys[k]) << k;
    }
    EXPECT_NE(harness().findByText("1200"), nullptr);
    EXPECT_NE(harness().findByText("400积分可购买"), nullptr);
}

TEST_F(DuTreasureLayerTest, ContentHoldsTheLastRowWhenTheViewIsNearlyTallEnough) {
    // Rows chosen so that 85 x (rows - 1) < view height < 85 x rows.
    ASSERT_NE(openShop(jewels(1)), nullptr);
    const float view = shop()->getGrid()->getViewSize().height;
    // Rounding down and adding one gives the first row count that overflows. For a view of 300,
    // 300 / 85 is 3, so 4 rows are sent: 255 < 300 < 340, and the content must reach 342.
    const int rows = static_cast<int>(view / 85) + 1;
    push(DuTreasureLayer::kMsgList, jewels(3 * rows));
    EXPECT_GE(shop()->getGrid()->getContentSize().height, 85.0f * rows + 2);
}

TEST_F(DuTreasureLayerTest, APurchaseWhileScrolledKeepsTheOffsetAndShowsTheNewPoints) {
    ASSERT_NE(openShop(jewels(15)), nullptr);
    engine::ScrollView* grid = shop()->getGrid();
    // Fifteen treasures make five rows; moving 60 from the starting offset gives a position that a
    // grid reset to the top would not have.
    const float scrolled = grid->getContentOffset().y + 60;
    grid->setContentOffset(engine::Point(0, scrolled));
    DuTreasureBox* first = boxes().at(0);
    // Called directly, so the press does not depend on where the scrolled box lies on the screen.
    first->pressBtn(first->getBuyButton(), 0);
    DuTreasureDialog* dialog = testsupport::findFirstOf<DuTreasureDialog>(harness().scene());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getQuestion(), "确认购买(宝物0)宝物吗?");
    ASSERT_TRUE(tap(dialog->getConfirmButton()));
    auto buy = waitForCommand(DuTreasureDialog::kMsgBuy);
    ASSERT_TRUE(buy.has_value());
    EXPECT_EQ(buy->args, std::vector<std::string>{"501"});
    // Open until its reply.
    EXPECT_NE(testsupport::findFirstOf<DuTreasureDialog>(harness().scene()), nullptr);
    push(DuTreasureDialog::kMsgBuy, R"({"m":{"status":1}})");
    EXPECT_EQ(testsupport::findFirstOf<DuTreasureDialog>(harness().scene()), nullptr);
    EXPECT_EQ(toasts().back(), "购买宝物成功");
    // 1100 is the earlier 1200 less the first treasure's price of 100, which tells the new points
    // from the old.
    answer(DuTreasureLayer::kMsgList, jewels(15, 1100));
    EXPECT_FLOAT_EQ(shop()->getGrid()->getContentOffset().y, scrolled);
    EXPECT_NE(harness().findByText("1100"), nullptr);
}

TEST_F(DuTreasureLayerTest, ARefusalToastsAndStillRefreshes) {
    ASSERT_NE(openShop(jewels(1)), nullptr);
    boxes().at(0)->pressBtn(boxes().at(0)->getBuyButton(), 0);
    DuTreasureDialog* dialog = testsupport::findFirstOf<DuTreasureDialog>(harness().scene());
    ASSERT_NE(dialog, nullptr);
    // The reply is pushed without confirming first: the open dialog handles it by itself, and the
    // shop asks for its list even after a refusal.
    push(DuTreasureDialog::kMsgBuy, R"({"m":{"status":0}})");
    EXPECT_EQ(toasts().back(), "购买宝物失败");
    EXPECT_TRUE(waitForCommand(DuTreasureLayer::kMsgList).has_value());
}

TEST_F(DuTreasureLayerTest, EmptyJewelsAndThePopupOfAWhiteTreasure) {
    ASSERT_NE(openShop(jewels(0)), nullptr);
    EXPECT_TRUE(boxes().empty());
    ASSERT_NE(shop()->getGrid(), nullptr);
    push(DuTreasureLayer::kMsgList, jewels(1));
    DuTreasureBox* box = boxes().at(0);
    // Passing the box itself as the pressed button opens the popup; passing its buy button opens
    // the purchase dialog.
    box->pressBtn(box, 0);
    auto* popup = testsupport::findFirstOf<DuTreasureInfoFrame>(hub());
    ASSERT_NE(popup, nullptr);
    auto* name = harness().findByText("宝物0");
    ASSERT_NE(name, nullptr);
    // The first generated treasure has quality 1, which is shown in white.
    EXPECT_EQ(name->getColor(), engine::colors::white);
    harness().tap(engine::Point(5, 5));
    harness().stepFrames(1);
    EXPECT_EQ(testsupport::findFirstOf<DuTreasureInfoFrame>(hub()), nullptr);
}

TEST_F(DuTreasureLayerTest, TheCloseButtonShowsTheBossListAgain) {
    ASSERT_NE(openShop(jewels(1)), nullptr);
    shop()->closeBtnPressed(nullptr, 0);
    // A frame is run before the shop is expected to be gone.
    harness().stepFrames(1);
    EXPECT_EQ(shop(), nullptr);
    EXPECT_TRUE(bossListLayer()->isVisible());
    EXPECT_TRUE(waitForCommand(DuListLayer::kMsgBossList).has_value());
    EXPECT_TRUE(GlobalData::Instance()->getisBossListOrTeam());
}

TEST_F(DuTreasureLayerTest, BackToTheBossListIsIgnoredWhileTheShopIsOpen) {
    ASSERT_NE(openShop(jewels(1)), nullptr);
    const std::size_t shown = toasts().size();
    // The message carries a text that would be toasted if it were handled, so an unchanged toast
    // count shows that it was ignored.
    push(60029, R"({"m":{"msg":"副本已结束"}})");
    EXPECT_EQ(toasts().size(), shown);
    EXPECT_NE(shop(), nullptr);
}

// The close button sets the flag back to true, as shown above. Here the shop goes together with
// the dungeon, and no boss list remains for the flag to describe.
TEST_F(DuTreasureLayerTest, TheHubRemovedUnderTheShopLeavesTheFlagFalse) {
    ASSERT_NE(openShop(jewels(1)), nullptr);
    goHome();
    harness().stepFrames(2);
    EXPECT_EQ(DuMainLayer::getInstance(), nullptr);
    EXPECT_EQ(shop(), nullptr);
    EXPECT_FALSE(GlobalData::Instance()->getisBossListOrTeam());
}

} // namespace
