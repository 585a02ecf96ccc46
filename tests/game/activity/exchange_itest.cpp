// The exchange: the recipes' rows, the grey items the player lacks, the
// buttons the server closes, the exchange and the list's place after it.
#include "activity/ExchangeBar.h"
#include "activity/ExchangeLayer.h"
#include "activity/ExchangeSprite.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/views/TableViewCell.h"
#include "game/activity/ActivityTestSupport.h"

namespace activitytest {
namespace {

using engine::Point;

// Drives the exchange page with list replies set before it opens or pushed while it is open, then
// reads the result back from the node tree and from the record of sent messages. A cell is found
// through the ID on its second button, so row depends on exchangeButton. A new list replaces the
// table, and with it the rows, so tests fetch both again after a reply. The record is emptied
// around opening, which leaves later checks with what the test itself caused.
class ExchangeTest : public ActivityTest {
protected:
    ExchangeLayer* openExchange(const Json::Value* list = nullptr) {
        // The reply has to be in place before the page opens, because opening already sends the
        // list request.
        if (list) answer(ExchangeLayer::kListMsg, *list);
        clearSent();
        auto* page = openPage<ExchangeLayer>(0, 103);
        EXPECT_EQ(sentArgs(ExchangeLayer::kListMsg), (Args{{}}));
        clearSent();
        return page;
    }
    // The row of a recipe id among the rows in view.
    static ExchangeBar* row(ExchangeLayer* page, int id) {
        // Cells scrolled out of view are not found here, so a null result can mean a wrong offset
        // as well as an absent recipe.
        for (ExchangeBar* bar : allOf<ExchangeBar>(page->getTable())) {
            if (exchangeButton(bar) && exchangeButton(bar)->getID() == id) return bar;
        }
        return nullptr;
    }
    // The button over the plate (its picture changes when it is disabled).
    static BaseButton* exchangeButton(ExchangeBar* bar) {
        // The order of the buttons in the tree tells them apart. With any count but two the result
        // is null, and row passes over such a cell.
        const std::vector<BaseButton*> buttons = allOf<BaseButton>(bar);
        return buttons.size() == 2 ? buttons[1] : nullptr;
    }
    // Each icon's picture and whether it is grey, A, B then C.
    static std::vector<std::pair<std::string, bool>> icons(ExchangeBar* bar) {
        std::vector<std::pair<std::string, bool>> out;
        for (ExchangeSprite* s : allOf<ExchangeSprite>(bar)) out.emplace_back(s->getImageName(), s->isGrey());
        return out;
    }
    // Cuts the fixture's list to its first recipe and changes item A alone. The id stays, so the
    // row is still found under 901.
    static Json::Value oneRecipe(int aType, int need, int held) {
        Json::Value list = fixtureReply(ExchangeLayer::kListMsg);
        // Copied by value before datas is emptied below; a reference would lose the recipe
        // together with the array.
        Json::Value recipe = list["m"]["datas"][0];
        recipe["itemA"]["itemType"] = aType;
        recipe["itemA"]["itemCount"] = need;
        recipe["itemA"]["count"] = held;
        list["m"]["datas"] = Json::Value(Json::arrayValue);
        list["m"]["datas"].append(recipe);
        return list;
    }
};

TEST_F(ExchangeTest, ItemsThePlayerLacksAreGreyAndTheReceivedOneNever) {
    ExchangeLayer* page = openExchange();
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->getTable(), nullptr);
    EXPECT_EQ(page->getTable()->numberOfCells(), 3);
    using Icons = std::vector<std::pair<std::string, bool>>;
    ExchangeBar* first = row(page, 901);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(icons(first), (Icons{{"SC/1001.jpg", false}, {"SC/sc_yinbi.jpg", false}, {"ZB/qinglong.jpg", false}}));
    EXPECT_NE(labelWithText(first, "3/1"), nullptr);
    EXPECT_NE(labelWithText(first, "(2/5)"), nullptr);
    // One key short: grey; the gold and the general received are in colour.
    ExchangeBar* second = row(page, 902);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(icons(second), (Icons{{"SC/1002.jpg", true}, {"SC/sc_yuanbao.jpg", false}, {"WJ/TX/zhaoyun.jpg", false}}));

    // An item turns grey when held is below need: 1 of 1 stays in colour, 1 of 2 is grey. Types 0
    // and 6 fall back to error.png, in colour here because 5 covers the 1 needed.
    const struct {
        int type, need, held;
        const char* image;
        bool grey;
    } cases[] = {{4, 1, 1, "SC/1001.jpg", false}, {4, 2, 1, "SC/1001.jpg", true}, {0, 1, 5, "error.png", false},
                 {6, 1, 5, "error.png", false},   {3, 3, 0, "WJ/TX/1001.jpg", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " " + std::to_string(c.need) + "/" + std::to_string(c.held));
        push(ExchangeLayer::kListMsg, oneRecipe(c.type, c.need, c.held));
        ASSERT_NE(page->getTable(), nullptr);
        ExchangeBar* bar = row(page, 901);
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(icons(bar).front(), std::make_pair(std::string(c.image), c.grey));
    }
}

TEST_F(ExchangeTest, OnlyAButtonThreeRecipeCanBePressed) {
    ExchangeLayer* page = openExchange();
    ASSERT_NE(page, nullptr);
    harness().stepFrames(1);
    ASSERT_NE(row(page, 902), nullptr);
    EXPECT_EQ(exchangeButton(row(page, 902))->getImageName(), "0012_0080.png");
    EXPECT_TRUE(exchangeButton(row(page, 901))->getIsTouch());
    EXPECT_FALSE(exchangeButton(row(page, 902))->getIsTouch());
    for (BaseButton* b : allOf<BaseButton>(row(page, 902))) EXPECT_FALSE(b->getIsTouch());
    // The touch has to be delivered for the check to mean anything; that it had no effect shows in
    // the empty record of sent messages.
    ASSERT_TRUE(tap(exchangeButton(row(page, 902))));
    EXPECT_TRUE(sentIds().empty());
}

TEST_F(ExchangeTest, AnExchangeComesBackAtTheSamePlaceInTheList) {
    Json::Value list = fixtureReply(ExchangeLayer::kListMsg);
    // Five copies with ids 910 to 914 join the fixture's three recipes. Eight rows of 95 make 760
    // points, so in a view 230 high the top lies at offset 230 - 760 = -530.
    for (int i = 0; i < 5; ++i) {
        Json::Value more = list["m"]["datas"][0];
        more["id"] = 910 + i;
        list["m"]["datas"].append(more);
    }
    ExchangeLayer* page = openExchange(&list);
    ASSERT_NE(page, nullptr);
    // Held so that its parent can still be read after the page has replaced it.
    engine::TableView* table = keep(page->getTable());
    ASSERT_NE(table, nullptr);
    // The first list opens where the table opens: its top.
    EXPECT_FLOAT_EQ(table->getContentOffset().y, 230 - 8 * 95);
    EXPECT_FLOAT_EQ(page->getSavedOffset(), ExchangeLayer::kNoOffset);
    // -300 differs from the opening offset of -530, so a list that merely opens afresh cannot pass
    // for a restored one. Recipe 910 is the fourth row, 285 to 380 points below the top, inside
    // the 230 to 460 now shown.
    table->setContentOffset(Point(0, -300));
    harness().stepFrames(1);

    ExchangeBar* bar = row(page, 910);
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(tap(exchangeButton(bar)));
    settle();
    // One tap leads to two messages, the exchange with the recipe's id and a new request for the
    // list.
    EXPECT_EQ(sentArgs(ExchangeLayer::kExchangeMsg), (Args{{"910"}}));
    EXPECT_EQ(sentArgs(ExchangeLayer::kListMsg), (Args{{}}));
    EXPECT_EQ(toasts().back(), "兑换成功");
    ASSERT_NE(page->getTable(), nullptr);
    // The list is built anew.
    EXPECT_EQ(table->getParent(), nullptr);
    EXPECT_FLOAT_EQ(page->getTable()->getContentOffset().y, -300);
    EXPECT_NE(row(page, 910), nullptr);
}

TEST_F(ExchangeTest, NoRecipesShowTheHeaderAlone) {
    Json::Value empty = fixtureReply(ExchangeLayer::kListMsg);
    empty["m"]["datas"] = Json::Value(Json::arrayValue);
    ExchangeLayer* page = openExchange(&empty);
    ASSERT_NE(page, nullptr);
    // An empty list makes no table at all, so getTable() has to be checked for null before use.
    EXPECT_EQ(page->getTable(), nullptr);
    EXPECT_TRUE(hasImage(page, "MainView/0012_0083.png"));
    EXPECT_NE(labelWithText(page, "活动期间，集齐材料即可兑换珍稀道具。"), nullptr);
    // A posted recipe id goes out as it is.
    engine::NotificationCenter::getInstance()->postNotification(ExchangeBar::kPressedMsg, engine::String::create("77"));
    // A press reaches the page as a notification, so posting one without any bar works the same.
    // The list is empty here, which shows that the id is not looked up in it before sending.
    EXPECT_EQ(sentArgs(ExchangeLayer::kExchangeMsg), (Args{{"77"}}));
}

} // namespace
} // namespace activitytest
