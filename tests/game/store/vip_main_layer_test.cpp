// The VIP screen: the status line, the privilege cards and their order,
// and the gift tab with its rows of kind 1.
#include "store/VipMainLayer.h"

#include "base/GlobalData.h"
#include "engine/views/TableViewCell.h"
#include "game/store/StoreTestSupport.h"
#include "store/BuyDialog.h"
#include "store/GoodsStoreSprite.h"
#include "store/VipPowerSprite.h"

namespace storetest {
namespace {

class VipMainLayerTest : public StoreTest {
protected:
    VipMainLayer* open() {
        VipMainLayer* screen = VipMainLayer::create();
        EXPECT_NE(screen, nullptr);
        MainMenuLayer::addLayer(screen, true);
        harness().step(0.1f);
        return screen;
    }
    // Gives the status line's pieces in id order. Without a status line the loop condition fails
    // at once and the result is empty, so a comparison fails instead of crashing.
    static std::vector<std::string> line(VipMainLayer* screen) {
        std::vector<std::string> out;
        VariableLabelTTF* status = screen->getStatusLine();
        for (int i = 0; status && i < status->getLabelCount(); ++i) out.push_back(status->getLabelByID(i)->getString());
        return out;
    }
    // Answers the privileges request. The vips are raw JSON, which lets a caller send records of
    // the wrong type; left out, they are an empty array and no cards are built.
    static void powers(int rank, int nextGold, const std::string& vips = "[]") {
        replyWith(VipMainLayer::kPowerMsg, "{\"m\":{\"vip\":{\"vipLevel\":" + std::to_string(rank) +
                                           ",\"nextgold\":" + std::to_string(nextGold) + "},\"vips\":" + vips + "}}");
    }
    // The cards come in the order the search finds them, which is from the last record to the
    // first; the indices in the card checks rely on it.
    static std::vector<VipPowerSprite*> cards(VipMainLayer* screen) {
        return all<VipPowerSprite>(screen->getPowerView());
    }
};

TEST_F(VipMainLayerTest, TheStatusLineBelowAndAtTheTopRank) {
    VipMainLayer* screen = open();
    EXPECT_EQ(sentIds(), std::vector<int>{VipMainLayer::kPowerMsg});
    powers(3, 500);
    // The next rank is derived, not sent: 3 + 1 gives VIP4. The gold that is still lacking is
    // nextgold as it came.
    EXPECT_EQ(line(screen), (std::vector<std::string>{"您是", "VIP3", "，再充值", "500元宝", "就可成为", "VIP4"}));
    EXPECT_EQ(screen->getStatusLine()->getLabelByID(0)->getColor(), engine::Color3B(255, 127, 0));
    EXPECT_EQ(screen->getStatusLine()->getLabelByID(1)->getColor(), engine::Color3B(255, 255, 255));
    const float width = screen->getStatusLine()->getTotalWidth();
    EXPECT_FLOAT_EQ(screen->getStatusLine()->getPositionX(), (320 - width) / 2);

    powers(10, 0);
    // At rank 10 there is no next rank, so the six pieces shrink to one sentence and nextgold is
    // not shown.
    EXPECT_EQ(line(screen), std::vector<std::string>{"您已经是VIP10,享有VIP所有权力"});
    // The second answer must replace the earlier line instead of laying a new one over it.
    EXPECT_EQ(all<VariableLabelTTF>(screen).size(), 1u);
}

TEST_F(VipMainLayerTest, CardsStackFromTheLastRankUpAndTheFirstStartsAtTheTop) {
    VipMainLayer* screen = open();
    // The records have three lines, one line and a number in place of the array. That last one
    // counts as no lines, giving heights of 61, 27 and 10.
    powers(1, 100,
           R"([{"vipLevel":1,"vipDesc":["a","b","c"]},{"vipLevel":12,"vipDesc":["x"]},{"vipLevel":0,"vipDesc":7}])");
    std::vector<VipPowerSprite*> c = cards(screen);
    ASSERT_EQ(c.size(), 3u);
    // Three lines: 17 x 3 + 10 high, the lines 8, 25 and 42 below the top.
    VipPowerSprite* first = nullptr;
    for (VipPowerSprite* card : c) {
        if (labelWithText(card, "1. a")) first = card;
    }
    ASSERT_NE(first, nullptr);
    EXPECT_FLOAT_EQ(first->getContentSize().height, 61);
    // The lines are 17 apart, starting 8 below the top. Positions count from the bottom, so the
    // card's height of 61 turns them into 53, 36 and 19.
    for (auto [text, below] : {std::pair{"1. a", 8.0f}, std::pair{"2. b", 25.0f}, std::pair{"3. c", 42.0f}}) {
        engine::LabelTTF* l = labelWithText(first, text);
        ASSERT_NE(l, nullptr);
        EXPECT_FLOAT_EQ(l->getPositionY(), 61 - below);
        EXPECT_FLOAT_EQ(l->getPositionX(), 3);
    }
    // A rank above 9 reads "10"; rank 0 is the 0 digit; a card without lines is 10 high.
    std::vector<float> ys;
    for (VipPowerSprite* card : c) ys.push_back(card->getPositionY());
    // Stacking starts at 2 with the last record, and each next card lies 20 above the one before:
    // 2, then 2 + 10 + 20 = 32, then 32 + 27 + 20 = 79.
    EXPECT_EQ(ys, (std::vector<float>{2, 2 + 10 + 20, 2 + 10 + 20 + 27 + 20}));
    // Rank 12 gets the same two digit images as 10. Adding the rank to 26 would name 0038 here and
    // 0026 for rank 0; neither image may appear.
    EXPECT_TRUE(hasImage(c[1], "0020_0027.png"));
    EXPECT_TRUE(hasImage(c[1], "0020_0036.png"));
    EXPECT_FALSE(hasImage(c[1], "0020_0038.png"));
    EXPECT_TRUE(hasImage(c[0], "0020_0036.png"));
    EXPECT_FALSE(hasImage(c[0], "0020_0026.png"));
    // The first record's card starts at the top of the view.
    const float content = 10 + 20 + 27 + 20 + 61 + 20;
    EXPECT_FLOAT_EQ(screen->getPowerView()->getContentOffset().y, -(content - VipMainLayer::kPowerViewHeight));

    // An object instead of an array must also clear the cards left from the previous answer.
    powers(1, 100, R"({"not":"an array"})");
    EXPECT_TRUE(cards(screen).empty());
}

TEST_F(VipMainLayerTest, TheGiftTabKeepsTheStatusLineAndSellsPacksWith39402) {
    GlobalData::setUserGold(880);
    VipMainLayer* screen = open();
    powers(3, 500, R"([{"vipLevel":1,"vipDesc":["a"]}])");
    // Remembered so that the check below can compare pointers: the gift tab has to keep the very
    // same line, not build an equal one.
    VariableLabelTTF* status = screen->getStatusLine();
    ASSERT_TRUE(harness().tapNode(screen->getTab(VipMainLayer::kGiftTab)));
    harness().step(0.05f);
    EXPECT_EQ(sentIds().back(), VipMainLayer::kGiftMsg);
    replyWith(VipMainLayer::kGiftMsg,
          R"({"m":{"goods":[{"propId":5,"propName":"礼包","image":"VIP3","nowCost":100,"buyLimit":1,"buyLimitCount":1,"showLimit":1}]}})");
    harness().step(0.05f);
    EXPECT_EQ(screen->getPowerView(), nullptr);
    EXPECT_EQ(screen->getStatusLine(), status);
    EXPECT_EQ(screen->getGoldLabel()->getString(), "880");
    ASSERT_NE(screen->getGiftList(), nullptr);
    EXPECT_EQ(screen->getGiftList()->numberOfCells(), 1);
    auto* row = testsupport::findFirstOf<GoodsStoreSprite>(screen->getGiftList());
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->getKind(), GoodsStoreSprite::kVipKind);
    EXPECT_EQ(row->getLimitCaption()->getString(), GoodsStoreSprite::kVipLimitText);
    // The image name VIP3 is turned into a path under HD with the jpg ending.
    EXPECT_TRUE(hasImage(row, "HD/VIP3.jpg"));

    ASSERT_TRUE(harness().tapNode(row->getBuyButton()));
    harness().step(0.05f);
    auto* dialog = dynamic_cast<BuyDialog*>(MainMenuLayer::getTopLayer());
    ASSERT_NE(dialog, nullptr);
    hooks.sent.clear();
    ASSERT_TRUE(harness().tapNode(dialog->getOkButton()));
    // The arguments are the pack's propId, 5, and the count, 1.
    EXPECT_EQ(sentArgs(BuyDialog::kBuyVipMsg), (std::vector<std::vector<std::string>>{{"5", "1"}}));
    hooks.sent.clear();
    // buyLimitCount falls from 1 to 0, so nothing is left to buy: the row hides its limit caption
    // and its button stops taking touches.
    replyWith(BuyDialog::kBuyVipMsg, R"({"m":{"status":1,"count":1,"buyLimitCount":0}})");
    // The row updates itself; the list is not asked for again.
    EXPECT_FALSE(row->getLimitCaption()->isVisible());
    EXPECT_FALSE(row->getBuyButton()->getIsTouch());
    EXPECT_TRUE(hooks.sent.empty());

    // Back on the privileges tab the status line is built anew.
    ASSERT_TRUE(harness().tapNode(screen->getTab(VipMainLayer::kPowerTab)));
    harness().step(0.05f);
    powers(4, 20);
    EXPECT_EQ(screen->getGiftList(), nullptr);
    EXPECT_NE(screen->getPowerView(), nullptr);
    // Read through the screen again instead of the pointer kept earlier, which belonged to the old
    // line. Rank 4 makes the last piece VIP5.
    EXPECT_EQ(line(screen).back(), "VIP5");
}

} // namespace
} // namespace storetest
