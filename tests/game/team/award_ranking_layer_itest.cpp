// The arena's rank rewards (tab 3): the seat, the reward bands in the lowest
// rows, and the claim.
#include <gtest/gtest.h>

#include "engine/labels/LabelAtlas.h"
#include "engine/labels/LabelTTF.h"
#include "game/team/ArenaTestSupport.h"
#include "team/AwardRankingLayer.h"
#include "team/TopPlayerListBar1.h"
#include "ui/BaseButton.h"

namespace arenatest {
namespace {

std::string rewards(int button, int seat, const std::string& bands) {
    return R"({"m":{"button":)" + std::to_string(button) + R"(,"seat":)" + std::to_string(seat) +
           R"(,"rewards":[)" + bands + "]}}";
}

class AwardRankingTest : public ArenaTest {
protected:
    void SetUp() override {
        ArenaTest::SetUp();
        openArena();
        showTab(AssaultMainLayer::kRewardsTab);
        tab = inArena<AwardRankingLayer>();
        ASSERT_NE(tab, nullptr);
    }
    // The texts of the digit labels of a row, left to right.
    static std::vector<std::string> digits(engine::Node* row) {
        std::vector<std::string> out;
        for (engine::Node* n : testsupport::findAllByType(row, "LabelAtlas"))
            out.push_back(static_cast<engine::LabelAtlas*>(n)->getString());
        return out;
    }
    bool seatPicture() { return testsupport::findByText(tab->getSeatLabel(), "image:MainView/0026_0041.png") != nullptr; }
    AwardRankingLayer* tab = nullptr;
};

TEST_F(AwardRankingTest, ThreeBandsFillTheBottomCellsBandZeroHighest) {
    EXPECT_EQ(tab->getSeatLabel()->getString(), "57");
    EXPECT_FALSE(seatPicture());
    engine::TableView* table = tab->getTable();
    ASSERT_EQ(table->numberOfCells(), 7);
    table->setContentOffset(engine::Point(0, 0));
    // Band 0 (ranks 1 to 1) in the third cell from the bottom: one rank number.
    auto* first = inCell<TopPlayerListBar1>(table, 2);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(digits(first), (std::vector<std::string>{"1", "50"}));
    EXPECT_NE(testsupport::findByText(first, "image:MainView/0026_0035.png"), nullptr);
    EXPECT_EQ(testsupport::findByText(first, "image:0026_0034.png"), nullptr);
    // Band 2 (ranks 11 to 100) in the lowest: both numbers and the dash between them.
    auto* last = inCell<TopPlayerListBar1>(table, 0);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(digits(last), (std::vector<std::string>{"11", "100", "10"}));
    EXPECT_NE(testsupport::findByText(last, "image:0026_0034.png"), nullptr);
    EXPECT_EQ(digits(inCell<TopPlayerListBar1>(table, 1)), (std::vector<std::string>{"2", "10", "30"}));
    table->setContentOffset(engine::Point(0, table->getMinContainerOffset().y));
    ASSERT_NE(table->cellAtIndex(6), nullptr);
    EXPECT_EQ(inCell<TopPlayerListBar1>(table, 6), nullptr);
    EXPECT_EQ(inCell<TopPlayerListBar1>(table, 3), nullptr);
}

TEST_F(AwardRankingTest, SeatsOutsideOneTo9998ShowThePictureAndCopperIsInTenThousands) {
    const struct {
        int seat;
        bool number;
    } cases[] = {{57, true}, {1, true}, {9998, true}, {0, false}, {9999, false}, {12000, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seat);
        push(22013, rewards(1, c.seat, R"({"backImage":"b","copper":9999,"minRank":3,"maxRank":3})"));
        EXPECT_EQ(tab->getSeatLabel()->getString(), c.number ? std::to_string(c.seat) : "");
        EXPECT_EQ(seatPicture(), !c.number);
        tab->getTable()->setContentOffset(engine::Point(0, 0));
        EXPECT_EQ(digits(inCell<TopPlayerListBar1>(tab->getTable(), 0)), (std::vector<std::string>{"3", "0"}));
    }
}

TEST_F(AwardRankingTest, NothingToClaimGreysTheButtonAndWithoutASeatItStillReadsClaim) {
    push(22013, rewards(0, 40, ""));
    harness().stepFrames(1);
    EXPECT_FALSE(tab->getClaimButton()->getIsTouch());
    EXPECT_EQ(tab->getClaimLabel()->getString(), "已领取");
    EXPECT_EQ(tab->getClaimLabel()->getColor(), engine::Color3B(190, 190, 190));
    push(22013, rewards(0, 0, ""));
    EXPECT_EQ(tab->getClaimLabel()->getString(), "领取奖励");
    EXPECT_EQ(tab->getClaimLabel()->getColor(), engine::Color3B(190, 190, 190));
    EXPECT_EQ(tab->getTable()->numberOfCells(), 7);
    ASSERT_TRUE(tap(tab->getClaimButton()));
    for (const auto& c : sent(2)) EXPECT_NE(c.id, 22014);
}

TEST_F(AwardRankingTest, AClaimToastsAndTurnsTheButtonOffARefusalLeavesItOn) {
    ASSERT_TRUE(tab->getClaimButton()->getIsTouch());
    server.setAnswer(22014, R"({"m":{"message":"今日已领取"}})", 1);
    ASSERT_TRUE(tap(tab->getClaimButton()));
    settle();
    EXPECT_EQ(toasts().back(), "今日已领取");
    EXPECT_TRUE(tab->getClaimButton()->getIsTouch());
    EXPECT_EQ(tab->getClaimLabel()->getString(), "领取奖励");

    server.clearAnswer(22014);
    harness().step(3);  // the toast takes taps while it shows
    ASSERT_TRUE(tap(tab->getClaimButton()));
    settle();
    EXPECT_EQ(toasts().back(), "领取成功,获得300000银币");
    EXPECT_FALSE(tab->getClaimButton()->getIsTouch());
    EXPECT_EQ(tab->getClaimLabel()->getString(), "已领取");
    EXPECT_EQ(tab->getClaimLabel()->getColor(), engine::Color3B(190, 190, 190));
    // Any other status changes nothing.
    push(22013, rewards(1, 57, ""));
    push(22014, R"({"m":{"status":0,"copper":5}})");
    EXPECT_TRUE(tab->getClaimButton()->getIsTouch());
}

}  // namespace
}  // namespace arenatest
