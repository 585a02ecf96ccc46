// The store against a game server answering from the devserver's fixtures:
// the bottom menu's entry 5 over the wire, a purchase from the item page,
// a chest that asks for its key, the gold the player update brings, and the
// recharge list.
#include "store/StoreMainLayer.h"

#include "GameHeadLayer.h"
#include "base/GlobalData.h"
#include "engine/views/TableViewCell.h"
#include "store/BuyDialog.h"
#include "store/GeneralStoreLayer.h"
#include "store/GoodsInfoDialog.h"
#include "store/GoodsStoreLayer.h"
#include "store/GoodsStoreSprite.h"
#include "store/RechargeLayer.h"
#include "support/GameScreenFixture.h"
#include "support/NodeQuery.h"

namespace {

class StoreLinkTest : public testsupport::GameScreenTest {
protected:
    bool answersFromFixtures() const override { return true; }

    // Ticks until the request just made is answered (its busy lock is over).
    void settle() {
        EXPECT_TRUE(tickUntil([this] { return link()->getLockedId() == -1; }, 1000));
        tick();
    }
    StoreMainLayer* openStore() {
        static_cast<void>(closeNoticeBoard());
        EXPECT_TRUE(tap(hub()->getEntry(MainMenuLayer::kStore)));
        settle();
        return dynamic_cast<StoreMainLayer*>(MainMenuLayer::getTopLayer());
    }
    // The item page, by the store's second button.
    GoodsStoreLayer* openItems(StoreMainLayer* store) {
        EXPECT_TRUE(tap(store->getSecondButton()));
        settle();
        return dynamic_cast<GoodsStoreLayer*>(store->getCurrentPage());
    }
    // One of the row's item, by its buy button and the dialog's OK; false when
    // the row or the dialog is missing.
    bool buyOne(GoodsStoreLayer* items, int propId) {
        GoodsStoreSprite* row = rowOf(items, propId);
        if (!row || !tap(row->getBuyButton())) return false;
        auto* dialog = dynamic_cast<BuyDialog*>(MainMenuLayer::getTopLayer());
        if (!dialog || !tap(dialog->getOkButton())) return false;
        settle();
        return true;
    }
    GoodsStoreSprite* rowOf(GoodsStoreLayer* page, int propId) {
        for (engine::Node* n : testsupport::findAllByType(page, "GoodsStoreSprite")) {
            auto* row = static_cast<GoodsStoreSprite*>(n);
            if (row->getPropId() == propId) return row;
        }
        return nullptr;
    }
};

TEST_F(StoreLinkTest, EntryFiveAsksForTheRecruitKindsAndTheSecondButtonForTheFirstCategory) {
    StoreMainLayer* store = openStore();
    ASSERT_NE(store, nullptr);
    auto* recruit = dynamic_cast<GeneralStoreLayer*>(store->getCurrentPage());
    ASSERT_NE(recruit, nullptr);
    ASSERT_TRUE(recruit->isBuilt());
    EXPECT_EQ(server.commands().back().id, GeneralStoreLayer::kInfoMsg);

    GoodsStoreLayer* items = openItems(store);
    ASSERT_NE(items, nullptr);
    EXPECT_EQ(server.commands().back().args, std::vector<std::string>{"1"});
    EXPECT_TRUE(server.commands().back().signatureValid);
    ASSERT_GT(items->getTable()->numberOfCells(), 3);

    // The first row, limited to five today: one bought.
    GoodsStoreSprite* row = rowOf(items, 39001);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->getMaxCount(), 5);
    ASSERT_TRUE(buyOne(items, 39001));
    EXPECT_TRUE(testsupport::findAllByType(hub(), "BuyDialog").empty());
    // Bought, and the category asked for again.
    EXPECT_EQ(server.commands().back().id, GoodsStoreLayer::kListMsg);
    EXPECT_EQ(server.commands().back().args, std::vector<std::string>{"1"});
}

TEST_F(StoreLinkTest, APurchaseFollowedByThePlayerUpdateShowsTheNewGold) {
    StoreMainLayer* store = openStore();
    ASSERT_NE(store, nullptr);
    GoodsStoreLayer* items = openItems(store);
    ASSERT_NE(items, nullptr);
    ASSERT_NE(items->getGoldLabel(), nullptr);
    const std::string before = items->getGoldLabel()->getString();
    ASSERT_NE(before, " 4321");

    ASSERT_TRUE(buyOne(items, 39001));
    // The purchase reply carries no gold; the player update that follows does.
    EXPECT_EQ(items->getGoldLabel()->getString(), before);
    const std::size_t posts = postCount(GlobalData::kPlayerDataChangedMsg);
    push(GameHeadLayer::kMsgPlayerUpdate, R"({"m":{"playerupdateinfo":{"gold":4321}}})");
    EXPECT_EQ(items->getGoldLabel()->getString(), " 4321");
    EXPECT_EQ(postCount(GlobalData::kPlayerDataChangedMsg), posts + 1);
}

TEST_F(StoreLinkTest, TheChestAsksForItsKeyAndTheRechargeListShowsItsPackages) {
    StoreMainLayer* store = openStore();
    ASSERT_NE(store, nullptr);
    GoodsStoreLayer* items = openItems(store);
    ASSERT_NE(items, nullptr);
    GoodsStoreSprite* chest = rowOf(items, 39002);
    ASSERT_NE(chest, nullptr);
    ASSERT_TRUE(tap(chest->getPictureButton()));
    auto* details = dynamic_cast<GoodsInfoDialog*>(MainMenuLayer::getTopLayer());
    ASSERT_NE(details, nullptr);
    ASSERT_TRUE(tap(details->getUseButton()));
    settle();
    ASSERT_NE(details->getKeyDialog(), nullptr);
    EXPECT_EQ(details->getKeyPropId(), 7002);
    MainMenuLayer::removeLayer(details->getKeyDialog());
    MainMenuLayer::removeLayer(details);

    ASSERT_TRUE(tap(items->getCloseButton()));
    // The recruit page asks for its kinds again; the lock is over before the next tap.
    settle();
    ASSERT_TRUE(tap(store->getRechargeButton()));
    settle();
    auto* recharge = dynamic_cast<RechargeLayer*>(MainMenuLayer::getTopLayer());
    ASSERT_NE(recharge, nullptr);
    EXPECT_EQ(server.commands().back().id, RechargeLayer::kListMsg);
    EXPECT_EQ(server.commands().back().args, std::vector<std::string>{"0"});
    EXPECT_EQ(recharge->getFirstRechargeFlag(), 1);
    EXPECT_EQ(recharge->getTable()->numberOfCells(), 5);
}

} // namespace
