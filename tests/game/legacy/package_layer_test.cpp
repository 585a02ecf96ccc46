// The older bag: the equipment list with its place kept across refreshes,
// its rows (popup, selling), the slot purchase, the props list with its use
// replies, and the ids it shares with the live bag.
#include "legacy/PackageLayer.h"

#include "engine/platform/NotificationCenter.h"
#include "engine/sprites/Sprite.h"
#include "game/legacy/LegacyScreenTest.h"
#include "general/BuyKeyDialog.h"
#include "general/CoverPropertyDialog.h"
#include "general/useAddGoodsDialog.h"
#include "legacy/BuyPackDialog.h"
#include "legacy/GoodsItemSprite.h"
#include "legacy/PackageItemSprite.h"
#include "pack/EquipmentInfo.h"
#include "pack/EquipmentLayer.h"
#include "pack/PackMainLayer.h"
#include "pack/SellWarnDialog.h"
#include "socket/SocketDataAndLoad.h"
#include "store/MoneyNoticeLayer.h"
#include "ui/RadioButton.h"
#include "ui/WarnDialog.h"

namespace {

using legacytest::jsonText;

// The index fixes each identifying value: piece(3) has id 703, picture "z3", attribute 13 and name
// "刀3", so a test can tell from an id which record a row or a request belongs to. An empty wearer
// makes an unworn piece.
Json::Value piece(int i, int quality = 3, const char* wearer = "", int price = 40) {
    Json::Value r;
    r["id"] = 700 + i;
    r["pic"] = "z" + std::to_string(i);
    r["quality"] = quality;
    r["chip"] = 0;
    r["formal"] = 1;
    r["equiptype"] = 1;
    r["attribute"] = 10 + i;
    r["name"] = "刀" + std::to_string(i);
    r["level"] = 3;
    r["generalName"] = wearer;
    r["salePrice"] = price;
    return r;
}

// The capacity numbers do not follow the records: piecesOf(7) still reports 6 of 30. Tests that
// check the capacity label rely on these defaults or pass their own.
std::string pieces(const std::vector<Json::Value>& records, int used = 6, int total = 30) {
    Json::Value b;
    b["m"]["usesize"] = used;
    b["m"]["storesize"] = total;
    // Set to an array before the loop, so that a list without records is sent as [] and not left
    // out of the reply.
    b["m"]["storehousedto"] = Json::Value(Json::arrayValue);
    for (const Json::Value& r : records) b["m"]["storehousedto"].append(r);
    return jsonText(b);
}

std::string piecesOf(int n) {
    std::vector<Json::Value> records;
    for (int i = 0; i < n; ++i) records.push_back(piece(i));
    return pieces(records);
}

// The type decides which request a use sends: the tests expect 39303 for type 2 and 39501 for type
// 7. A useable of 0 gives a row whose use button takes no touch.
Json::Value prop(int id, int type, const char* image, int useable = 1) {
    Json::Value p;
    p["propId"] = id;
    p["qualityType"] = 3;
    p["image"] = image;
    p["propName"] = "宝箱";
    p["count"] = 2;
    p["intro"] = "打开获得";
    p["propType"] = type;
    p["useable"] = useable;
    return p;
}

class PackageLayerTest : public legacytest::LegacyTest {
protected:
    // Building the screen already sends the first 39100 request, so a test that counts requests
    // must call clearSent() first or allow for that one.
    void SetUp() override {
        LegacyTest::SetUp();
        screen = open(PackageLayer::create());
        ASSERT_NE(screen, nullptr);
    }
    // The row of record i, scrolled into view (rows are made lazily).
    template <class Row>
    Row* row(int record, float height = PackageLayer::kEquipRowHeight) {
        // There is no table until a list for the current mode has arrived, and none right after a
        // switch of the main tab.
        engine::TableView* table = screen->getTable();
        if (!table) return nullptr;
        // Cells count from the bottom and records from the top. With 6 records, record 0 is cell
        // 5; with 3 records padded to 4 cells, record 0 is cell 3 and cell 0 stays empty.
        const int idx = table->numberOfCells() - 1 - record;
        // The height must be that of the rows on show, so props tests pass kPropRowHeight; with
        // the wrong one the scroll lands elsewhere and the row may not have been made.
        scrollToCell(table, idx, height);
        // Null for a cell without a row and for a row of another class, so asking for the wrong
        // kind of row fails in the caller.
        return dynamic_cast<Row*>(screen->rowAt(idx));
    }
    // Type tabs are found by their ID, which is the same number that goes out as the first
    // argument of 39100. The result is null if no radio button carries it.
    BaseButton* typeTab(int type) {
        for (engine::Node* n : testsupport::findAll(screen->getContent(), [](const engine::Node* n) {
                 return dynamic_cast<const RadioButton*>(n) != nullptr;
             }))
            if (static_cast<BaseButton*>(n)->getID() == type) return static_cast<BaseButton*>(n);
        return nullptr;
    }
    // A failed ASSERT leaves this helper but not the test that called it; the test goes on with
    // the failure recorded.
    void propsTab() {
        ASSERT_TRUE(tapAfterFrame(screen->getMainTab(PackageLayer::kPropTab)));
        ASSERT_EQ(screen->getMode(), PackageLayer::kPropMode);
    }
    // "出售" tapped near its bottom: with pictures of the test's size its top
    // lies under "强化".
    void sell(PackageItemSprite* r) {
        ASSERT_NE(r, nullptr);
        harness().step(0.05f);
        // World y grows upwards, so getMinY() + 5 is a point 5 above the button's lower edge.
        const engine::Rect box = testsupport::worldBoundingBox(r->getSellButton());
        harness().tap(engine::Point(box.getMidX(), box.getMinY() + 5));
        harness().step(0.05f);
    }
    // "强化" tapped near its top, for the same reason: its bottom lies under
    // "出售", which takes the touch there.
    bool strengthen(PackageItemSprite* r) {
        // Returning false rather than asserting lets the caller wrap the call in ASSERT_TRUE and
        // stop there, before it looks for a popup that cannot have opened.
        if (!r) return false;
        harness().step(0.05f);
        const engine::Rect box = testsupport::worldBoundingBox(r->getInfoButton());
        harness().tap(engine::Point(box.getMidX(), box.getMaxY() - 5));
        harness().step(0.05f);
        return true;
    }
    // The container's offset goes up as the list is scrolled down. A list longer than the view
    // starts at view height minus content height, which is negative.
    float containerY() { return screen->getTable()->getContainer()->getPositionY(); }
    PackageLayer* screen = nullptr;
};

TEST_F(PackageLayerTest, RecordsFromTheTopWithAtLeastFourRows) {
    // The request made on opening: type 0 comes first, and the other two arguments stay "0" and
    // "100" for every type tested here.
    EXPECT_EQ(lastArgs(39100), (std::vector<std::string>{"0", "0", "100"}));
    EXPECT_FALSE(screen->isHeaderBuilt());
    replyWith(39100, pieces({}, 0, 30));
    EXPECT_TRUE(screen->isHeaderBuilt());
    // Capacity comes from usesize and storesize, not from the number of records.
    EXPECT_EQ(text(screen->getCapacityLabel()), "0/30");
    ASSERT_NE(screen->getTable(), nullptr);
    EXPECT_EQ(screen->getTable()->numberOfCells(), 4);
    // The four cells are padding: they exist for the table, but without a record no row is built
    // in them.
    for (int idx = 0; idx < 4; ++idx) EXPECT_EQ(screen->rowAt(idx), nullptr) << idx;

    replyWith(39100, piecesOf(6));
    EXPECT_EQ(text(screen->getCapacityLabel()), "6/30");
    // Six records exceed the minimum of four, so no padding is added.
    EXPECT_EQ(screen->getTable()->numberOfCells(), 6);
    for (int record = 0; record < 6; ++record) {
        auto* r = row<PackageItemSprite>(record);
        ASSERT_NE(r, nullptr) << record;
        EXPECT_EQ(r->getRecord()["id"].asInt(), 700 + record);
    }
    // The header is built once.
    replyWith(39100, piecesOf(2));
    // Three lists have arrived by now; a header added with each of them would show this caption
    // more than once.
    EXPECT_EQ(count(screen, "装备容量:"), 1u);
}

TEST_F(PackageLayerTest, ASaleKeepsThePlaceAndATypeTabStartsAtTheTop) {
    replyWith(39100, piecesOf(8));
    engine::TableView* table = screen->getTable();
    ASSERT_NE(table, nullptr);
    // Eight rows of 70 make 560 in a view of 295, so the top of the list is shown at 295 - 560 =
    // -265.
    EXPECT_FLOAT_EQ(containerY(), 295 - 8 * 70);
    // From -265 to -200 the list is scrolled 65 down from its top; that distance is what the sale
    // has to preserve.
    table->setContentOffset(engine::Point(0, -200));

    // A sale asks for the same type again; the shorter list sits 70 higher.
    clearSent();
    // The sale's reply carries no list. It only makes the screen ask again, and the rows change
    // when the next 39100 arrives.
    replyWith(39101, "{}");
    EXPECT_EQ(lastArgs(39100), (std::vector<std::string>{"0", "0", "100"}));
    replyWith(39100, piecesOf(7));
    // The table is refreshed in place. A new one would have lost the offset and left this pointer
    // dangling.
    EXPECT_EQ(screen->getTable(), table);
    // Seven rows start at 295 - 490 = -195, and the 65 already scrolled gives -130, so the same
    // rows stay under the player's eyes.
    EXPECT_FLOAT_EQ(containerY(), -130);
    // A plain refresh keeps it where it is.
    replyWith(39100, piecesOf(7));
    // The row count has not changed, so there is nothing to shift; moving by 70 at every refresh
    // would make the list drift.
    EXPECT_FLOAT_EQ(containerY(), -130);

    BaseButton* mounts = typeTab(3);
    ASSERT_NE(mounts, nullptr);
    ASSERT_TRUE(tapAfterFrame(mounts));
    EXPECT_EQ(screen->getType(), 3);
    EXPECT_EQ(lastArgs(39100), (std::vector<std::string>{"3", "0", "100"}));
    replyWith(39100, piecesOf(7));
    // The same seven records as before, so the jump from -130 to -195 can come only from the
    // change of type.
    EXPECT_FLOAT_EQ(containerY(), 295 - 7 * 70);
    // The selected tab does not call back.
    clearSent();
    ASSERT_TRUE(tapAfterFrame(mounts));
    EXPECT_TRUE(commands(39100).empty());
}

TEST_F(PackageLayerTest, EquipmentRows) {
    // One record for each case: worn, without a price, quality 5 that needs a confirmation, and
    // quality 4 that does not.
    replyWith(39100, pieces({piece(0, 3, "张飞"), piece(1, 3, "", 0), piece(2, 5), piece(3, 4)}));
    auto* worn = row<PackageItemSprite>(0);
    ASSERT_NE(worn, nullptr);
    EXPECT_EQ(count(worn, "装备于张飞"), 1u);
    // A worn piece cannot be sold, although its record has the default price of 40.
    EXPECT_FALSE(worn->getSellButton()->getIsTouch());
    EXPECT_EQ(count(worn, "普通攻击+10"), 1u);
    // The picture is left out for the worn piece here and for the piece with price 0 below, so
    // either condition is enough to hide it.
    EXPECT_EQ(count(worn, "image:0000_0114.png"), 0u);
    auto* free = row<PackageItemSprite>(1);
    EXPECT_EQ(count(free, "image:0000_0114.png"), 0u);
    // A price of 0 is hidden altogether, not printed as ":0".
    EXPECT_EQ(count(free, ":0"), 0u);
    EXPECT_EQ(count(row<PackageItemSprite>(3), ":40"), 1u);

    // Quality 5 asks first; 4 sells at once.
    sell(row<PackageItemSprite>(2));
    EXPECT_NE(dynamic_cast<SellWarnDialog*>(MainMenuLayer::getTopLayer()), nullptr);
    // Nothing may be sent while the question is open.
    EXPECT_TRUE(commands(39101).empty());
    // Closing the question without an answer leaves record 2 unsold and makes the bag the top
    // layer again for the next sale.
    MainMenuLayer::removeToplayer();
    sell(row<PackageItemSprite>(3));
    // Record 3 has id 703, and the id is the whole argument list.
    EXPECT_EQ(lastArgs(39101), std::vector<std::string>{"703"});

    // "强化" opens the popup; a sale then closes it and the popup asks again.
    ASSERT_TRUE(strengthen(row<PackageItemSprite>(3)));
    auto* popup = dynamic_cast<EquipmentInfo*>(screen->getChildByTag(PackageLayer::kPopupTag));
    ASSERT_NE(popup, nullptr);
    // The popup's parent is read after the sale has removed it from the screen, so the object has
    // to outlive that removal.
    keep(popup);
    clearSent();
    replyWith(39101, "{}");
    EXPECT_EQ(popup->getParent(), nullptr);
    // Exactly one request: the sale must not be answered by both the popup and the bag beneath it.
    ASSERT_EQ(commands(39100).size(), 1u);
    EXPECT_EQ(lastArgs(39100), (std::vector<std::string>{"0", "0", "100"}));
}

TEST_F(PackageLayerTest, BuyingASlot) {
    // The list comes first because it builds the header, and with it the capacity label that the
    // last step reads.
    replyWith(39100, piecesOf(1));
    // The price arrives before the player is asked: this reply is what opens the dialog, and the
    // cost in it is what the dialog shows.
    replyWith(39102, R"({"m":{"cost":50}})");
    auto* dialog = dynamic_cast<BuyPackDialog*>(MainMenuLayer::getTopLayer());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(screen->getSlotDialog(), dialog);
    EXPECT_EQ(dialog->getCost(), 50);
    ASSERT_TRUE(tapAfterFrame(dialog->getSureButton()));
    EXPECT_EQ(lastArgs(39103), std::vector<std::string>{"1"});
    // The screen's pointer must be cleared together with the layer, or it would point at a dialog
    // that is gone.
    EXPECT_EQ(screen->getSlotDialog(), nullptr);
    EXPECT_EQ(MainMenuLayer::getTopLayer(), screen);
    replyWith(39103, R"({"m":{"usesize":6,"storesize":31}})");
    // The purchase's reply updates the label by itself, from 6/30 to 6/31, without a new list.
    EXPECT_EQ(text(screen->getCapacityLabel()), "6/31");
}

TEST_F(PackageLayerTest, PropRowsAndUsingThem) {
    propsTab();
    EXPECT_EQ(commands(39306).size(), 1u);
    EXPECT_FALSE(screen->isHeaderBuilt());
    // An equipment list asked for before the switch changes nothing.
    replyWith(39100, piecesOf(3));
    // The reply still reaches the screen, which has to check its mode: equipment rows under the
    // props tab would be the result otherwise.
    EXPECT_EQ(screen->getTable(), nullptr);

    Json::Value b;
    // A prop of type 2, one of type 7 and one that is not useable, in that order from the top.
    for (const Json::Value& p : {prop(11, 2, "4000001"), prop(12, 7, "VIP3"), prop(13, 2, "x", 0)})
        b["m"]["goods"].append(p);
    replyWith(39306, jsonText(b));
    ASSERT_NE(screen->getTable(), nullptr);
    // Props are padded to four cells as equipment is.
    EXPECT_EQ(screen->getTable()->numberOfCells(), 4);
    auto* chest = row<GoodsItemSprite>(0, PackageLayer::kPropRowHeight);
    ASSERT_NE(chest, nullptr);
    // The two pictures come from different folders: "4000001" of type 2 is found under SC, "VIP3"
    // of type 7 under HD.
    EXPECT_EQ(chest->getPicture()->getImageName(), "SC/4000001.jpg");
    EXPECT_EQ(text(chest->getCountLabel()), "当前拥有: 2");
    EXPECT_EQ(row<GoodsItemSprite>(1, PackageLayer::kPropRowHeight)->getPicture()->getImageName(), "HD/VIP3.jpg");
    EXPECT_FALSE(row<GoodsItemSprite>(2, PackageLayer::kPropRowHeight)->getUseButton()->getIsTouch());

    // A chest without its key offers the key; the bought key opens it.
    ASSERT_TRUE(tapAfterFrame(row<GoodsItemSprite>(0, PackageLayer::kPropRowHeight)->getUseButton()));
    EXPECT_EQ(lastArgs(39303), std::vector<std::string>{"11"});
    // The chest's id is remembered apart from the key's id, 41, because the chest must be opened
    // again after the key has been bought.
    EXPECT_EQ(screen->getLastPropId(), 11);
    replyWith(39303, R"({"m":{"propId":41,"cost":20,"name":"铜钥匙"}})");
    auto* key = dynamic_cast<BuyKeyDialog*>(MainMenuLayer::getTopLayer());
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(screen->getKeyPropId(), 41);
    // Called directly, as the dialog's confirm action; it buys one key with the id taken from the
    // reply.
    screen->sureBuyKey();
    EXPECT_EQ(lastArgs(39302), (std::vector<std::string>{"41", "1"}));
    EXPECT_EQ(screen->getKeyDialog(), nullptr);
    EXPECT_EQ(MainMenuLayer::getTopLayer(), screen);

    clearSent();
    // Statuses 2 and 3 are refusals with an answer of their own, a toast and the money notice.
    // Neither may try the chest again, which the empty list of sent requests below confirms.
    replyWith(39302, R"({"m":{"status":2}})");
    EXPECT_EQ(takeToast(), "vip等级不足");
    replyWith(39302, R"({"m":{"status":3}})");
    EXPECT_NE(dynamic_cast<MoneyNoticeLayer*>(MainMenuLayer::getTopLayer()), nullptr);
    MainMenuLayer::removeToplayer();
    EXPECT_TRUE(hooks.sent.empty());
    reply(39302);
    // The retry names the chest, 11, and not the key just bought, 41.
    EXPECT_EQ(lastArgs(39303), std::vector<std::string>{"11"});

    // With a message: the notice, and the list again.
    clearSent();
    replyWith(39303, R"({"m":{"message":"获得100元宝"}})");
    auto* notice = dynamic_cast<WarnDialog*>(MainMenuLayer::getTopLayer());
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(count(notice, "获得100元宝"), 1u);
    // Using a prop changes what is owned, so the list is asked for once more.
    EXPECT_EQ(commands(39306).size(), 1u);
    EXPECT_EQ(screen->getKeyDialog(), nullptr);
    MainMenuLayer::removeToplayer();
}

TEST_F(PackageLayerTest, TimedBonuses) {
    propsTab();
    Json::Value b;
    b["m"]["goods"].append(prop(12, 7, "x"));
    replyWith(39306, jsonText(b));
    ASSERT_TRUE(tapAfterFrame(row<GoodsItemSprite>(0, PackageLayer::kPropRowHeight)->getUseButton()));
    EXPECT_EQ(lastArgs(39501), std::vector<std::string>{"12"});
    // Type 7 goes through its own pair of requests, 39501 to try and 39502 to confirm, and must
    // not be sent as a chest as well.
    EXPECT_TRUE(commands(39303).empty());

    // 0 asks before replacing the running bonus.
    replyWith(39501, R"({"m":{"status":0,"message":"覆盖当前效果?"}})");
    auto* ask = dynamic_cast<CoverPropertyDialog*>(MainMenuLayer::getTopLayer());
    ASSERT_NE(ask, nullptr);
    EXPECT_EQ(screen->getReplaceDialog(), ask);
    clearSent();
    screen->sureUseAddGoods();
    // The confirmation repeats the id of the prop first tried, which the reply with status 0 did
    // not contain.
    EXPECT_EQ(lastArgs(39502), std::vector<std::string>{"12"});
    EXPECT_EQ(screen->getReplaceDialog(), nullptr);
    EXPECT_EQ(MainMenuLayer::getTopLayer(), screen);

    replyWith(39502, R"({"m":{"status":1,"name":"战鼓","value":50,"text":"攻击","minute":30}})");
    auto* done = dynamic_cast<useAddGoodsDialog*>(MainMenuLayer::getTopLayer());
    ASSERT_NE(done, nullptr);
    // The sentence is put together from the reply's name, value, text and minute.
    EXPECT_EQ(count(done, "你使用了战鼓，战斗时增加了50点攻击，有效时间30分钟。"), 1u);
    EXPECT_EQ(commands(39306).size(), 1u);
    MainMenuLayer::removeToplayer();

    // Another status, or none, does nothing.
    clearSent();
    // A missing status or the text "x" must not be read as 0, since 0 would open the question
    // about replacing the running bonus.
    for (const char* body : {R"({"m":{"status":4}})", R"({"m":{}})", R"({"m":{"status":"x"}})"}) {
        replyWith(39501, body);
        EXPECT_EQ(MainMenuLayer::getTopLayer(), screen) << body;
    }
    EXPECT_TRUE(hooks.sent.empty());
}

TEST_F(PackageLayerTest, BackToEquipmentAsksForTypeZero) {
    replyWith(39100, piecesOf(2));
    // Type 2 is chosen first so that the return to 0 further down is a real reset and not just the
    // initial value.
    ASSERT_TRUE(tapAfterFrame(typeTab(2)));
    EXPECT_EQ(screen->getType(), 2);
    propsTab();
    // The switch drops the table and the header's label at once, before any props reply has come.
    EXPECT_EQ(screen->getTable(), nullptr);
    EXPECT_EQ(screen->getCapacityLabel(), nullptr);
    clearSent();
    ASSERT_TRUE(tapAfterFrame(screen->getMainTab(PackageLayer::kEquipTab)));
    EXPECT_EQ(screen->getType(), 0);
    EXPECT_EQ(lastArgs(39100), (std::vector<std::string>{"0", "0", "100"}));
    // A props list that arrives late is not shown as equipment.
    replyWith(39306, R"({"m":{"goods":[{"propId":1}]}})");
    // Still null, because the only reply since the switch was for the other mode.
    EXPECT_EQ(screen->getTable(), nullptr);
    replyWith(39100, piecesOf(1));
    // The header was dropped with the tab, so the first equipment list after the return has to
    // build it again.
    EXPECT_TRUE(screen->isHeaderBuilt());
    EXPECT_NE(row<PackageItemSprite>(0), nullptr);
}

TEST_F(PackageLayerTest, BadListsShowWhatIsThere) {
    // An object where the array should be, a text for usesize and no storesize: the list counts as
    // empty and both numbers as 0.
    replyWith(39100, R"({"m":{"storehousedto":{"a":1},"usesize":"x"}})");
    EXPECT_EQ(screen->getTable()->numberOfCells(), 4);
    EXPECT_EQ(text(screen->getCapacityLabel()), "0/0");
    replyWith(39100, R"({"m":{"storehousedto":[5,null,{"id":9,"equiptype":12,"pic":"../z"}]}})");
    EXPECT_EQ(screen->getTable()->numberOfCells(), 4);
    // The 5 and the null keep their places, so the usable record is still number 2 and sits in
    // cell 4 - 1 - 2 = 1.
    auto* odd = row<PackageItemSprite>(2);
    ASSERT_NE(odd, nullptr);
    EXPECT_EQ(odd->getPicture()->getImageName(), "ZB/missing.jpg");
    // Equipment type 12 has no attribute text, so the result is empty even though a value of 5 is
    // given.
    EXPECT_EQ(PackageItemSprite::attributeText(12, 5), "");
    replyWith(39102, R"({"m":[]})");
    // Without a cost in the reply the dialog still opens.
    ASSERT_NE(screen->getSlotDialog(), nullptr);
    EXPECT_EQ(screen->getSlotDialog()->typeName(), "BuyPackDialog");
}

TEST_F(PackageLayerTest, OverTheLiveBagItLeavesTheLiveHandlersWorking) {
    // The fixture's own bag has to go first, or it would hold the message ids that the live bag is
    // meant to register. The member screen is not used after this.
    MainMenuLayer::removeLayer(screen);
    PackMainLayer* live = open(PackMainLayer::create());
    ASSERT_NE(live, nullptr);
    // The handler is the equipment page inside the live bag, not the bag itself; its pointer is
    // kept to compare with later.
    engine::Ref* liveList = SocketDataAndLoad::findMsgObj(39100);
    ASSERT_NE(dynamic_cast<EquipmentLayer*>(liveList), nullptr);
    PackageLayer* dormant = open(PackageLayer::create());
    // The bag opened last takes over the four ids while it is up.
    for (int id : {39100, 39101, 39102, 39103}) EXPECT_EQ(SocketDataAndLoad::findMsgObj(id), dormant) << id;
    MainMenuLayer::removeLayer(dormant);
    // Closing it must hand back the very same handler. Merely clearing the ids would leave the
    // live bag without replies.
    for (int id : {39100, 39101, 39102, 39103}) EXPECT_EQ(SocketDataAndLoad::findMsgObj(id), liveList) << id;
    // The replies go to the live bag only.
    clearSent();
    // A dormant bag that still listened would answer this with a new 39100 request, as in the sale
    // test.
    replyWith(39101, "{}");
    replyWith(39100, piecesOf(3));
    EXPECT_TRUE(commands(39100).empty());
    EXPECT_EQ(dormant->getRecordCount(), 0);
}

} // namespace
