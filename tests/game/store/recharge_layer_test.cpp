// The recharge list: rows and their order, the gold digits, the gifts of the
// first recharge, when the offer dialog comes first, and the mail indicator
// after leaving. (What a package does on the platform is in the
// integration test.)
#include "store/RechargeLayer.h"

#include "GameHeadLayer.h"
#include "engine/views/TableViewCell.h"
#include "game/store/StoreTestSupport.h"
#include "social/NewMsgNotice.h"
#include "store/DigitPicture.h"
#include "store/FirstRechargeLayer.h"
#include "store/RechargeSprite.h"

namespace storetest {
namespace {

// Feeds recharge lists to the screen as JSON and reads back the rows, gold digits, banner gifts
// and offer dialog. package builds one entry, and answer wraps a list with the first-recharge flag
// and the gifts, delivers it and steps the harness so the table is current. rowAt takes a cell
// index counted from the bottom, so with five packages the first one is cell 4. digits lists a
// row's digit frames by position, so a whole number can be compared at once.
std::string package(int id, int gold, int rmb, int present = 0) {
    return "{\"id\":" + std::to_string(id) + ",\"gold\":" + std::to_string(gold) + ",\"rmb\":" + std::to_string(rmb) +
           ",\"present\":" + std::to_string(present) + "}";
}

// Only the first package has extra gold, and the fourth has 1050 gold, a number with a repeated
// zero for the digit test.
const std::string kFive = "[" + package(11, 2000, 200, 500) + "," + package(12, 600, 60) + "," +
                          package(13, 300, 30) + "," + package(14, 1050, 10) + "," + package(15, 60, 6) + "]";

class RechargeLayerTest : public StoreTest {
protected:
    // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
    // returns a value.
    RechargeLayer* open() {
        RechargeLayer* screen = RechargeLayer::create();
        EXPECT_NE(screen, nullptr);
        MainMenuLayer::addLayer(screen, true);
        harness().step(0.1f);
        return screen;
    }
    // By default the offer is on and there are no gifts.
    void answer(const std::string& chargeList, int isFirst = 1, const std::string& gifts = "[]") {
        replyWith(RechargeLayer::kListMsg, "{\"m\":{\"isFirst\":" + std::to_string(isFirst) +
                                           ",\"firstCharge\":{\"gifts\":" + gifts + "},\"chargeList\":" +
                                           chargeList + "}}");
        harness().step(0.05f);
    }
    // Null means either that there is no such cell or that the cell holds no package.
    RechargeSprite* rowAt(RechargeLayer* screen, int cell) {
        engine::TableViewCell* c = screen->getTable()->cellAtIndex(cell);
        return c ? testsupport::findFirstOf<RechargeSprite>(c) : nullptr;
    }
    // The digit frames of a row, left to right.
    static std::vector<std::string> digits(RechargeSprite* row) {
        std::vector<std::pair<float, std::string>> found;
        for (engine::Sprite* s : all<engine::Sprite>(row)) {
            const std::string& n = s->getImageName();
            // Comparing names as text works because they have the same length and differ only in
            // their digits. The range covers ten frames.
            if (n >= "0020_0027.png" && n <= "0020_0036.png") found.push_back({s->getPositionX(), n});
        }
        // Pairs sort by x first, so the order in which the sprites were added does not matter.
        std::sort(found.begin(), found.end());
        std::vector<std::string> out;
        for (auto& f : found) out.push_back(f.second);
        return out;
    }
};

TEST_F(RechargeLayerTest, TwoPackagesFillTheUpperTwoOfFourCells) {
    RechargeLayer* screen = open();
    EXPECT_EQ(sentArgs(RechargeLayer::kListMsg), (std::vector<std::vector<std::string>>{{"0"}}));
    answer("[" + package(1, 60, 6) + "," + package(2, 300, 30) + "]");
    ASSERT_NE(screen->getTable(), nullptr);
    EXPECT_EQ(screen->getTable()->numberOfCells(), 4);
    // Cells count from the bottom.
    ASSERT_NE(rowAt(screen, 3), nullptr);
    EXPECT_EQ(rowAt(screen, 3)->getBuyButton()->getID(), 1);
    // The id comes from the list, while the tag belongs to the row: the first row has 1000.
    EXPECT_EQ(rowAt(screen, 3)->getBuyButton()->getTag(), 1000);
    EXPECT_EQ(rowAt(screen, 2)->getBuyButton()->getID(), 2);
    EXPECT_EQ(rowAt(screen, 1), nullptr);
    EXPECT_EQ(rowAt(screen, 0), nullptr);
    EXPECT_NE(labelWithText(rowAt(screen, 2), "30元"), nullptr);

    // Without a list: four empty rows.
    replyWith(RechargeLayer::kListMsg, R"({"m":{"isFirst":0}})");
    // Four is the least number of cells, so a reply without chargeList leaves the count alone but
    // must clear the row that cell 3 held before.
    EXPECT_EQ(screen->getTable()->numberOfCells(), 4);
    EXPECT_EQ(rowAt(screen, 3), nullptr);
}

TEST_F(RechargeLayerTest, GoldInDigitPicturesAndTheExtraGold) {
    RechargeLayer* screen = open();
    answer(kFive);
    RechargeSprite* row = rowAt(screen, 1);  // the fourth package
    ASSERT_NE(row, nullptr);
    // For 1050, the digit 1 is frame 0027, 5 is 0031 and 0 is 0036: zero comes at the end of the
    // range, not at its start.
    EXPECT_EQ(digits(row), (std::vector<std::string>{"0020_0027.png", "0020_0036.png", "0020_0031.png", "0020_0036.png"}));
    // A package with no extra gold gets no line at all, rather than one that says 0.
    EXPECT_EQ(labelWithText(row, "（额外赠送0 )"), nullptr);
    RechargeSprite* first = rowAt(screen, 4);
    EXPECT_NE(labelWithText(first, "（额外赠送500 )"), nullptr);
    EXPECT_NE(labelWithText(first, "200元"), nullptr);
}

TEST_F(RechargeLayerTest, TheGiftsOfTheFirstRechargeAreDrawnOnTheBanner) {
    RechargeLayer* screen = open();
    // isFirst is 0 here, so the gifts are drawn even when the offer is off. The second picture
    // name leads out of its folder.
    answer(kFive, 0, R"([{"pic":"g1","desc1":"元宝","desc2":"x100"},{"pic":"../up","desc1":"a","desc2":"b"}])");
    engine::Sprite* banner = screen->getBanner();
    EXPECT_TRUE(hasImage(banner, "SC/g1.jpg"));
    EXPECT_FALSE(hasImage(banner, "SC/../up.jpg"));
    engine::Sprite* first = spriteWithImage(banner, "SC/g1.jpg");
    ASSERT_NE(first, nullptr);
    EXPECT_FLOAT_EQ(first->getPositionX(), 68.5f);
    EXPECT_FLOAT_EQ(first->getScale(), 0.8f);
    engine::LabelTTF* desc2 = labelWithText(banner, "x100");
    ASSERT_NE(desc2, nullptr);
    EXPECT_EQ(desc2->getColor(), engine::Color3B(255, 222, 0));
    // The second gift's frame sits one step on, even without its picture.
    std::vector<float> frames;
    for (engine::Sprite* s : all<engine::Sprite>(banner)) {
        if (s->getImageName() == "0008_0034.png") frames.push_back(s->getPositionX());
    }
    // The step is 60 points: 68.5 + 60 = 128.5. Two frames show that a refused name costs the gift
    // its picture but not its place.
    EXPECT_EQ(frames, (std::vector<float>{68.5f, 128.5f}));
}

TEST_F(RechargeLayerTest, DuringTheFirstRechargeOfferAnyPackageButTheFirstAsksFirst) {
    RechargeLayer* screen = open();
    answer(kFive, 1);
    // Five cells make package index 2 cell 5 - 1 - 2 = 2, so here both ways of counting give the
    // same number.
    ASSERT_TRUE(harness().tapNode(rowAt(screen, 2)->getBuyButton()));  // package 3
    harness().step(0.05f);
    auto* offer = dynamic_cast<FirstRechargeLayer*>(MainMenuLayer::getTopLayer());
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(screen->getChosenId(), 13);
    // Rows count from the first package down, unlike cells.
    EXPECT_EQ(screen->getChosenRow(), 2);
    EXPECT_TRUE(hasImage(offer->getTitle(), "0005_0007.png"));
    // This button names the price of the tapped package (30), while the next one names the gold of
    // the first package (2000, at a price of 200).
    EXPECT_EQ(offer->getButton(FirstRechargeLayer::kTappedTag)->getBtnName()->getString(), "充值30");
    EXPECT_EQ(offer->getButton(FirstRechargeLayer::kFirstPackageTag)->getBtnName()->getString(), "充2000");
    EXPECT_NE(labelWithText(offer, "首次充值可获得双倍元宝，机会仅有一次!"), nullptr);
    EXPECT_NE(labelWithText(offer, "50000"), nullptr);
    EXPECT_FALSE(GameHeadLayer::getInstance()->isVisible());
    // Its close button buys nothing and leaves the list.
    keep(offer);
    // The offer was kept above because it is still asked for its parent after closing.
    ASSERT_TRUE(harness().tapNode(offer->getCloseButton()));
    harness().step(0.05f);
    EXPECT_EQ(offer->getParent(), nullptr);
    EXPECT_EQ(MainMenuLayer::getTopLayer(), screen);
}

TEST_F(RechargeLayerTest, LeavingShowsTheMailIndicatorEvenWhenAnotherScreenHidIt) {
    RechargeLayer* screen = open();
    NewMsgNotice* notice = hub->getNewMailMsgNotice();
    ASSERT_NE(notice, nullptr);
    // Hidden by hand, as another screen would leave it; leaving must show it whatever its state
    // was.
    notice->setVisible(false);
    MainMenuLayer::removeLayer(screen);
    EXPECT_TRUE(notice->isVisible());
    EXPECT_TRUE(GameHeadLayer::getInstance()->isVisible());
}

} // namespace
} // namespace storetest
