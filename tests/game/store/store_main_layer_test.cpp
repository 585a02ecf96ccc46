// The store screen: its two pages, the two animated buttons with their
// badges (remembered on the device), and the bottom menu's entry 5.
#include "store/StoreMainLayer.h"

#include <set>

#include "GameHeadLayer.h"
#include "engine/menu/MenuItemSprite.h"
#include "engine/platform/UserDefault.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "game/store/StoreTestSupport.h"
#include "store/GeneralStoreLayer.h"
#include "store/GoodsStoreLayer.h"
#include "store/RechargeLayer.h"

namespace storetest {
namespace {

class StoreMainLayerTest : public StoreTest {
protected:
    // Page 0 is the recruit page and page 1 the item page. The store is created directly here,
    // without the bottom menu; the entry's own path is covered through tapStoreEntry.
    StoreMainLayer* open(int page) {
        StoreMainLayer* store = StoreMainLayer::create(page);
        EXPECT_NE(store, nullptr);
        MainMenuLayer::addLayer(store, false);
        harness().step(0.1f);
        return store;
    }
    // A null node counts as not shown, so an EXPECT_FALSE on it also passes when the node does not
    // exist. It reads the node's own flag, not those of its parents.
    static bool shown(engine::Node* n) { return n && n->isVisible(); }
    // The store's entry at its place on the bottom menu.
    void tapStoreEntry() {
        // Taps a screen position instead of a node, so the entry must really lie there and receive
        // the touch.
        harness().tap(engine::Point(285, 25));
        harness().step(0.1f);
    }
    void tapHomeEntry() {
        harness().tap(engine::Point(34, 25));
        harness().step(0.1f);
    }
    static std::string defaultOf(const char* key) { return engine::UserDefault::getInstance()->getStringForKey(key); }
};

TEST_F(StoreMainLayerTest, BadgesShowUntilEachButtonIsPressedOnceAndStayGoneAfterARestart) {
    StoreMainLayer* store = open(0);
    ASSERT_NE(store->getRechargeBadge(), nullptr);
    ASSERT_NE(store->getSecondBadge(), nullptr);
    EXPECT_NE(labelWithText(store->getRechargeBadge(), "1"), nullptr);
    // The badges sit on opposite sides of their buttons, x 33 on the recharge button and x -3 on
    // the second one, at the same height.
    EXPECT_EQ(store->getRechargeBadge()->getPosition(), engine::Point(33, 25));
    EXPECT_EQ(store->getSecondBadge()->getPosition(), engine::Point(-3, 25));

    // Recharge: its badge goes, the default is written and the list opens over the store.
    ASSERT_TRUE(harness().tapNode(store->getRechargeButton()));
    harness().step(0.1f);
    EXPECT_EQ(store->getRechargeBadge(), nullptr);
    EXPECT_NE(store->getSecondBadge(), nullptr);
    // The text "0" marks a badge as done with. The two buttons have separate keys, so pressing one
    // must leave the other's badge in place.
    EXPECT_EQ(defaultOf(StoreMainLayer::kRechargeSeenKey), "0");
    EXPECT_EQ(defaultOf(StoreMainLayer::kItemsSeenKey), "");
    auto* recharge = dynamic_cast<RechargeLayer*>(MainMenuLayer::getTopLayer());
    ASSERT_NE(recharge, nullptr);
    // The head bar is hidden while the recharge list lies over the store.
    EXPECT_FALSE(GameHeadLayer::getInstance()->isVisible());
    EXPECT_EQ(sentArgs(RechargeLayer::kListMsg), (std::vector<std::vector<std::string>>{{"0"}}));
    MainMenuLayer::removeLayer(recharge);

    // The next store shows only the second button's badge.
    MainMenuLayer::removeLayer(store);
    // A new store object decides about its badges from the stored defaults, not from anything the
    // removed store held.
    store = open(0);
    EXPECT_EQ(store->getRechargeBadge(), nullptr);
    ASSERT_NE(store->getSecondBadge(), nullptr);
    ASSERT_TRUE(harness().tapNode(store->getSecondButton()));
    harness().step(0.1f);
    EXPECT_EQ(store->getSecondBadge(), nullptr);
    EXPECT_EQ(defaultOf(StoreMainLayer::kItemsSeenKey), "0");
    // The second button leads to the item page, raised by 20 points.
    auto* items = dynamic_cast<GoodsStoreLayer*>(store->getCurrentPage());
    ASSERT_NE(items, nullptr);
    // The raised position belongs to the way through the second button; a store opened straight on
    // page 1 has its item page at 0.
    EXPECT_FLOAT_EQ(items->getPositionY(), StoreMainLayer::kRaisedItemPageY);
    EXPECT_FALSE(shown(store->getRechargeButton()));
    EXPECT_FALSE(shown(store->getSecondButton()));

    // A restart reads the defaults from the file again.
    MainMenuLayer::removeLayer(store);
    // Drops the instance held in memory. Without this the next store could be answered from that
    // copy, and values that never reached the file would go unnoticed.
    engine::UserDefault::destroyInstance();
    store = open(0);
    EXPECT_EQ(store->getRechargeBadge(), nullptr);
    EXPECT_EQ(store->getSecondBadge(), nullptr);
}

TEST_F(StoreMainLayerTest, PageOneOpensOnTheItemStoreWhoseCloseButtonBringsBackTheRecruitPage) {
    StoreMainLayer* store = open(1);
    // Held through keep because its parent is read after the close button has taken it off the
    // store.
    auto* items = keep(dynamic_cast<GoodsStoreLayer*>(store->getCurrentPage()));
    ASSERT_NE(items, nullptr);
    EXPECT_FLOAT_EQ(items->getPositionY(), 0);
    EXPECT_FALSE(shown(store->getRechargeButton()));
    EXPECT_FALSE(shown(store->getSecondButton()));
    // Both page tabs stay hidden; the requested one is selected.
    EXPECT_FALSE(shown(store->getTab(0)));
    EXPECT_FALSE(shown(store->getTab(1)));
    EXPECT_EQ(store->getTab(1)->getSelectedId(), 1);
    // The item page asks for category 1 on its own as soon as it is opened.
    EXPECT_EQ(sentArgs(GoodsStoreLayer::kListMsg), (std::vector<std::vector<std::string>>{{"1"}}));
    // The store has no close button of its own.
    EXPECT_EQ(buttonWithCaption(store, "关闭"), nullptr);

    ASSERT_TRUE(harness().tapNode(items->getCloseButton()));
    harness().step(0.1f);
    EXPECT_NE(dynamic_cast<GeneralStoreLayer*>(store->getCurrentPage()), nullptr);
    EXPECT_EQ(items->getParent(), nullptr);
    EXPECT_TRUE(shown(store->getRechargeButton()));
    EXPECT_TRUE(shown(store->getSecondButton()));
    // Reaching the item page by the page argument does not count as pressing the second button, so
    // its badge is still there.
    EXPECT_NE(store->getSecondBadge(), nullptr);
    // Coming back asks the server for the recruit kinds again instead of reusing an earlier
    // answer.
    EXPECT_EQ(sentIds().back(), GeneralStoreLayer::kInfoMsg);
}

TEST_F(StoreMainLayerTest, TheButtonsPlayTheTwentyEightCoinFramesOfTheSheet) {
    StoreMainLayer* store = open(0);
    EXPECT_TRUE(engine::SpriteFrameCache::getInstance()->isSheetLoaded(StoreMainLayer::kSheet));
    std::vector<engine::Sprite*> coins;
    // The order fixes the indices used below: coins[0] belongs to the recharge button and
    // coins[1], the mirrored one, to the second button.
    for (BaseButton* b : {store->getRechargeButton(), store->getSecondButton()}) {
        for (engine::Sprite* s : all<engine::Sprite>(b)) {
            // rfind with start position 0 can match at the beginning alone, so this is a prefix
            // test that picks the coin sprites out of the button's other images.
            if (s->getImageName().rfind("600", 0) == 0) coins.push_back(s);
        }
    }
    // An ASSERT, because the lines below index into the vector.
    ASSERT_EQ(coins.size(), 2u);
    EXPECT_FALSE(coins[0]->isFlipX());
    EXPECT_TRUE(coins[1]->isFlipX());
    std::set<std::string> seen;
    // Collects the image name after each single frame; the set drops repeats, so running past the
    // end of the loop does no harm.
    for (int frame = 0; frame < 120; ++frame) {
        harness().stepFrames(1);
        seen.insert(coins[0]->getImageName());
    }
    EXPECT_EQ(seen.size(), 28u);
    // The names have equal length and zero-padded numbers, so the set's text order is the numeric
    // order. First 60001, last 60028 and 28 distinct names together mean that no frame in between
    // was skipped.
    EXPECT_EQ(*seen.begin(), "60001.png");
    EXPECT_EQ(*seen.rbegin(), "60028.png");
}

TEST_F(StoreMainLayerTest, EntryFiveOpensTheRecruitPageWithTheHeadBarAndLeavingPostsTheArenaRefreshOnce) {
    // Level 25 is the last level at which the guides are told, and step 2 puts the player inside
    // the guide. The second half uses 26 and 0, changing both conditions together.
    GlobalData::Instance()->setlevel(25);
    GlobalData::Instance()->setguideStep(2);
    tapStoreEntry();
    auto* store = dynamic_cast<StoreMainLayer*>(MainMenuLayer::getTopLayer());
    ASSERT_NE(store, nullptr);
    EXPECT_NE(dynamic_cast<GeneralStoreLayer*>(store->getCurrentPage()), nullptr);
    EXPECT_EQ(hub->getCurrentEntry(), MainMenuLayer::kStore);
    EXPECT_TRUE(GameHeadLayer::getInstance()->isVisible());
    EXPECT_TRUE(harness().logContains("点击商城"));
    EXPECT_EQ(postedCount("ShowDuGuideMsg"), 1);
    EXPECT_EQ(postedCount("GuideMsg"), 1);
    // The store comes before the guide hears of it.
    const std::vector<std::string> names = harness().postedNames();
    // Subtracting begin() turns each find into a position in the order of posting. The counts
    // above have established that both names are present; a missing one would give the list's
    // length.
    EXPECT_LT(std::find(names.begin(), names.end(), "ShowDuGuideMsg") - names.begin(),
              std::find(names.begin(), names.end(), "GuideMsg") - names.begin());
    // Pressing the entry again changes nothing.
    tapStoreEntry();
    EXPECT_EQ(all<StoreMainLayer>(hub).size(), 1u);

    tapHomeEntry();
    EXPECT_TRUE(all<StoreMainLayer>(hub).empty());
    // The count covers the whole test so far, so it also shows that the second press of the entry
    // did not close and reopen the store.
    EXPECT_EQ(postedCount(StoreMainLayer::kLeaveMsg), 1);

    // Above level 25 and outside the guide nothing is posted for the guides.
    GlobalData::Instance()->setlevel(26);
    GlobalData::Instance()->setguideStep(0);
    // The counts run over the recorded posts, so the two guide messages from the first half must
    // go before zero can be expected.
    harness().posts().clear();
    tapStoreEntry();
    EXPECT_EQ(all<StoreMainLayer>(hub).size(), 1u);
    EXPECT_EQ(postedCount("ShowDuGuideMsg"), 0);
    EXPECT_EQ(postedCount("GuideMsg"), 0);
}

} // namespace
} // namespace storetest
