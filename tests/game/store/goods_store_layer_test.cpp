// The item store page and its rows: categories, the list order and
// position, the limit line, purchases through the quantity dialog and the
// pictures the server names.
#include "store/GoodsStoreLayer.h"

#include "GameHeadLayer.h"
#include "base/GlobalData.h"
#include "game/store/StoreTestSupport.h"
#include "store/GoodsInfoDialog.h"
#include "store/GoodsStoreSprite.h"
#include "store/MoneyNoticeLayer.h"
#include "store/StoreMainLayer.h"
#include "engine/views/TableViewCell.h"

namespace storetest {
namespace {

// Drives the item store page from outside: goods lists are built as JSON text and handed in as
// server replies, then the rows, labels, dialogs and outgoing requests are checked. Goods holds
// the fields a test varies, goodsJson and listJson turn them into a reply body, and showList
// delivers that body and steps the harness so that the table has its new cells before row looks
// one up. SetUp opens the store on category 1 and fills store and page, which the tests then
// share. A test that reads a row or dialog after a reply may have removed it wraps it in keep
// first.
struct Goods {
    int propId = 1;
    int buyLimit = 0;
    int buyLimitCount = 0;
    int showLimit = 1;
    int count = 0;
    std::string image = "item";
};

// The prices are fixed at 50 and 40, so a test can tell which of the two a label or dialog took.
// Strings go in unescaped, so image must not hold a quote or a backslash.
std::string goodsJson(const Goods& g) {
    return "{\"propId\":" + std::to_string(g.propId) + ",\"propName\":\"物品" + std::to_string(g.propId) +
           "\",\"image\":\"" + g.image + "\",\"cost\":50,\"nowCost\":40,\"buyLimit\":" + std::to_string(g.buyLimit) +
           ",\"buyLimitCount\":" + std::to_string(g.buyLimitCount) + ",\"showLimit\":" + std::to_string(g.showLimit) +
           ",\"count\":" + std::to_string(g.count) + ",\"propType\":1,\"intro\":\"说明\"}";
}

// The comma goes before each entry but the first, so an empty vector still gives a valid empty
// array.
std::string listJson(const std::vector<Goods>& goods) {
    std::string items;
    for (const Goods& g : goods) items += (items.empty() ? "" : ",") + goodsJson(g);
    return "{\"m\":{\"goods\":[" + items + "]}}";
}

// Ids start at 101, so that an id cannot be mistaken for an index: entry 0 of numbered(8) has id
// 101 and entry 7 has 108.
std::vector<Goods> numbered(int n) {
    std::vector<Goods> out;
    for (int i = 1; i <= n; ++i) out.push_back(Goods{.propId = 100 + i});
    return out;
}

class GoodsStoreLayerTest : public StoreTest {
protected:
    // The base fixture comes first because the store is added to its menu layer. A failed ASSERT
    // here keeps the test body from running on null pointers.
    void SetUp() override {
        StoreTest::SetUp();
        store = StoreMainLayer::create(1);
        ASSERT_NE(store, nullptr);
        MainMenuLayer::addLayer(store, false);
        page = dynamic_cast<GoodsStoreLayer*>(store->getCurrentPage());
        ASSERT_NE(page, nullptr);
        harness().step(0.1f);
    }
    // The id chooses which request the list answers; the same body can arrive as a fresh list or
    // as a relist, which treat the scroll position differently.
    void showList(const std::vector<Goods>& goods, int id = GoodsStoreLayer::kListMsg) {
        replyWith(id, listJson(goods));
        harness().step(0.05f);
    }
    // The row of goods entry i (0 = the server's first), when it is built.
    GoodsStoreSprite* row(int entry) {
        engine::TableView* table = page->getTable();
        if (!table) return nullptr;
        // Cells count from the bottom, so the entry is mirrored: with 8 cells, entry 0 is cell 7
        // and entry 7 is cell 0.
        engine::TableViewCell* cell = table->cellAtIndex(table->numberOfCells() - 1 - entry);
        return cell ? testsupport::findFirstOf<GoodsStoreSprite>(cell) : nullptr;
    }
    // Null when nothing is on top or when the top layer is another kind of dialog.
    BuyDialog* topBuyDialog() { return dynamic_cast<BuyDialog*>(MainMenuLayer::getTopLayer()); }

    StoreMainLayer* store = nullptr;
    GoodsStoreLayer* page = nullptr;
};

TEST_F(GoodsStoreLayerTest, ATabAsksForItsCategoryAndTheAnswerShowsItsFirstEntryAtTheTop) {
    // The request went out while SetUp opened the store, before any tap. Comparing the whole list
    // also checks that it was sent once only.
    EXPECT_EQ(sentArgs(GoodsStoreLayer::kListMsg), (std::vector<std::vector<std::string>>{{"1"}}));
    showList(numbered(8));
    ASSERT_NE(page->getTable(), nullptr);
    EXPECT_EQ(page->getTable()->numberOfCells(), 8);
    // The server's order reads top to bottom: the first entry is at the top.
    EXPECT_FLOAT_EQ(page->getTable()->getContentOffset().y, page->getTable()->getMinContainerOffset().y);
    ASSERT_NE(row(0), nullptr);
    EXPECT_EQ(row(0)->getPropId(), 101);

    // Scrolled to the bottom, then tab 2.
    page->getTable()->setContentOffset(engine::Point(0, 0));
    // With the table left at offset 0, the check after the next list can tell a jump to the top
    // from a kept position, as long as the rows are taller than the view.
    ASSERT_TRUE(harness().tapNode(page->getTab(2)));
    harness().step(0.05f);
    // Only the last request is compared, because the opening one for category 1 is still recorded.
    EXPECT_EQ(sentArgs(GoodsStoreLayer::kListMsg).back(), std::vector<std::string>{"2"});
    EXPECT_EQ(page->getCategory(), 2);
    EXPECT_EQ(page->getMarker()->getPosition(), page->getTab(2)->getPosition());
    showList(numbered(6));
    EXPECT_FLOAT_EQ(page->getTable()->getContentOffset().y, page->getTable()->getMinContainerOffset().y);

    // After a use the details dialog asks again (39301): the list keeps its place.
    page->getTable()->setContentOffset(engine::Point(0, -20));
    // Six entries again, so the content height does not change and -20 stays a valid offset. It is
    // neither the bottom (0) nor the top, so a reset would show.
    showList(numbered(6), GoodsStoreLayer::kRelistMsg);
    EXPECT_FLOAT_EQ(page->getTable()->getContentOffset().y, -20);
}

TEST_F(GoodsStoreLayerTest, TheLimitLineTable) {
    // The rows are created directly, without a table. With buyLimit 0 there is no caption and the
    // maximum is 999; with buyLimit 1 the maximum is the remaining count, with negative values
    // raised to 0, so -2 shows "0" and blocks buying. At zero left, kind 0 keeps its line visible
    // while kind 1 hides it.
    struct Case {
        const char* name;
        int kind;
        Goods goods;
        // Whether the caption object exists at all; shown tells whether an existing one is
        // visible.
        bool caption;
        bool shown;
        const char* count;
        bool buyable;
        int max;
    } cases[] = {
        {"unlimited", 0, {.buyLimit = 0}, false, false, "", true, 999},
        {"three left", 0, {.buyLimit = 1, .buyLimitCount = 3}, true, true, "3", true, 3},
        {"none left", 0, {.buyLimit = 1, .buyLimitCount = 0}, true, true, "0", false, 0},
        {"negative", 0, {.buyLimit = 1, .buyLimitCount = -2}, true, true, "0", false, 0},
        {"not shown", 0, {.buyLimit = 1, .buyLimitCount = 5, .showLimit = 0}, true, false, "5", true, 5},
        {"gift left", 1, {.buyLimit = 1, .buyLimitCount = 2}, true, true, "2", true, 2},
        {"gift none left", 1, {.buyLimit = 1, .buyLimitCount = 0}, true, false, "0", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Json::Value record;
        jsonParse(goodsJson(c.goods), record);
        GoodsStoreSprite* r = GoodsStoreSprite::create(record, page, c.kind);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->getLimitCaption() != nullptr, c.caption);
        EXPECT_EQ(r->getMaxCount(), c.max);
        EXPECT_EQ(r->getBuyButton()->getIsTouch(), c.buyable);
        // Unlimited goods have no caption, and the checks below would dereference null.
        if (!c.caption) continue;
        EXPECT_EQ(r->getLimitCaption()->getString(),
                  c.kind == 1 ? GoodsStoreSprite::kVipLimitText : GoodsStoreSprite::kStoreLimitText);
        EXPECT_EQ(r->getLimitCaption()->isVisible(), c.shown);
        EXPECT_EQ(r->getLimitCount()->isVisible(), c.shown);
        EXPECT_EQ(r->getLimitCount()->getString(), c.count);
        // The number sits in the caption's blank, 19 points before its end.
        EXPECT_FLOAT_EQ(r->getLimitCount()->getPositionX(), r->getLimitCaption()->boundingBox().getMaxX() - 19);
    }
}

TEST_F(GoodsStoreLayerTest, UnlimitedGoodsOfferNinetyNineAndTheOwnedCountShows) {
    showList({Goods{.propId = 7, .count = 4}});
    GoodsStoreSprite* r = row(0);
    ASSERT_NE(r, nullptr);
    EXPECT_NE(labelWithText(r, "4"), nullptr);
    EXPECT_NE(labelWithText(r, "原价:50"), nullptr);
    EXPECT_NE(labelWithText(r, "现价:40"), nullptr);
    ASSERT_TRUE(harness().tapNode(r->getBuyButton()));
    harness().step(0.05f);
    BuyDialog* dialog = topBuyDialog();
    ASSERT_NE(dialog, nullptr);
    // The row's own maximum for unlimited goods is 999, as the limit table shows, but the dialog
    // is given 99.
    EXPECT_EQ(dialog->getMaxCount(), 99);
    // The dialog charges nowCost (40), not the crossed price cost (50).
    EXPECT_EQ(dialog->getUnitPrice(), 40);
    EXPECT_EQ(dialog->getPropId(), 7);
}

TEST_F(GoodsStoreLayerTest, APurchaseDownToZeroHidesTheLimitDisablesBuyingAndRebuildsTheCategory) {
    // Set before the reply, which carries no gold itself; the label can only show 321 by reading
    // it from GlobalData.
    GlobalData::setUserGold(321);
    showList({Goods{.propId = 9, .buyLimit = 1, .buyLimitCount = 1}});
    // Kept, like the dialog below, because both are still read after the reply has closed the
    // dialog and asked for a new list.
    GoodsStoreSprite* r = keep(row(0));
    ASSERT_NE(r, nullptr);
    ASSERT_TRUE(harness().tapNode(r->getBuyButton()));
    harness().step(0.05f);
    BuyDialog* dialog = keep(topBuyDialog());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getMaxCount(), 1);
    ASSERT_TRUE(harness().tapNode(dialog->getOkButton()));
    // The arguments are the prop id and the quantity, here 1 without touching the dialog's
    // controls.
    EXPECT_EQ(sentArgs(BuyDialog::kBuyMsg), (std::vector<std::vector<std::string>>{{"9", "1"}}));
    // Without this the opening request for category 1 would still be recorded, and the last check
    // would find two requests instead of one.
    hooks.sent.clear();
    harness().posts().clear();

    // The count in the reply is the new owned total, not the number bought: one item is bought and
    // the row then reports 7.
    replyWith(BuyDialog::kBuyMsg, R"({"m":{"status":1,"count":7,"buyLimitCount":0}})");
    EXPECT_EQ(dialog->getParent(), nullptr);
    EXPECT_EQ(r->getBuyDialog(), nullptr);
    EXPECT_EQ(postedCount(GoodsStoreLayer::kGoldChangedMsg), 1);
    EXPECT_EQ(page->getGoldLabel()->getString(), " 321");
    EXPECT_EQ(r->getOwnedCount(), 7);
    EXPECT_FALSE(r->getLimitCaption()->isVisible());
    EXPECT_FALSE(r->getLimitCount()->isVisible());
    EXPECT_EQ(r->getLimitCount()->getString(), "0");
    EXPECT_FALSE(r->getBuyButton()->getIsTouch());
    // The store's current category again.
    EXPECT_EQ(sentArgs(GoodsStoreLayer::kListMsg), (std::vector<std::vector<std::string>>{{"1"}}));
}

TEST_F(GoodsStoreLayerTest, RefusedPurchasesCloseTheDialogAndLeaveTheListAlone) {
    showList({Goods{.propId = 9}});
    // Status 3 comes last because it leaves its prompt on top of the list, and nothing here closes
    // it for another round.
    for (int status : {2, 3}) {
        SCOPED_TRACE(status);
        GoodsStoreSprite* r = row(0);
        ASSERT_NE(r, nullptr);
        ASSERT_TRUE(harness().tapNode(r->getBuyButton()));
        harness().step(0.05f);
        ASSERT_NE(topBuyDialog(), nullptr);
        hooks.sent.clear();
        replyWith(BuyDialog::kBuyMsg, "{\"m\":{\"status\":" + std::to_string(status) + "}}");
        harness().step(0.05f);
        // The whole hub is searched, since looking at the top layer alone would miss a purchase
        // dialog lying under the new prompt.
        EXPECT_TRUE(all<BuyDialog>(hub).empty());
        EXPECT_TRUE(sentArgs(GoodsStoreLayer::kListMsg).empty());
        if (status == 2) {
            ASSERT_FALSE(toasts().empty());
            EXPECT_EQ(toasts().back(), "vip等级不足");
            // The toast takes taps while it shows.
            harness().step(5);
        } else {
            EXPECT_NE(dynamic_cast<MoneyNoticeLayer*>(MainMenuLayer::getTopLayer()), nullptr);
            EXPECT_FALSE(GameHeadLayer::getInstance()->isVisible());
        }
    }
}

TEST_F(GoodsStoreLayerTest, PicturesTheServerNamesAndAListOfTheWrongShape) {
    showList({Goods{.propId = 1, .image = "box"}, Goods{.propId = 2, .image = "VIP_gift3"},
              Goods{.propId = 3, .image = "../etc/x"}, Goods{.propId = 4, .image = ""}});
    ASSERT_NE(row(0)->getPictureButton(), nullptr);
    // A plain name is looked up in SC, while the name starting with VIP goes to HD. A name with a
    // path in it or an empty one gives a row without a picture button.
    EXPECT_TRUE(hasImage(row(0)->getPictureButton(), "SC/box.jpg"));
    EXPECT_TRUE(hasImage(row(1)->getPictureButton(), "HD/VIP_gift3.jpg"));
    EXPECT_EQ(row(2)->getPictureButton(), nullptr);
    EXPECT_EQ(row(3)->getPictureButton(), nullptr);

    // Tapping a picture opens the details with the owned count.
    ASSERT_TRUE(harness().tapNode(row(0)->getPictureButton()));
    harness().step(0.05f);
    auto* details = dynamic_cast<GoodsInfoDialog*>(MainMenuLayer::getTopLayer());
    ASSERT_NE(details, nullptr);
    EXPECT_EQ(details->getPropId(), 1);
    MainMenuLayer::removeLayer(details);

    // An object, a missing key and a string in place of the array. The table had four rows before,
    // so a count of 0 also means the old rows are dropped while the table itself stays.
    for (const char* body : {R"({"m":{"goods":{"a":1}}})", R"({"m":{}})", R"({"m":{"goods":"x"}})"}) {
        SCOPED_TRACE(body);
        replyWith(GoodsStoreLayer::kListMsg, body);
        EXPECT_EQ(page->getTable()->numberOfCells(), 0);
    }
}

} // namespace
} // namespace storetest
