// The month card: the remaining-time line with and without a card, the
// buttons the server enables, buying and claiming.
#include "activity/MonthCardLayer.h"
#include "game/activity/ActivityTestSupport.h"

namespace activitytest {
namespace {

// Checks the month card page: what its time line says, which buttons take touches, and what buying
// and claiming send and change. openCard sets a page reply if the test brings one, opens the page,
// checks its request and clears the record, so later checks see the buy and claim requests alone.
// line and pressable then read the state back from the page, and pressable runs a frame each time
// it is called.
class MonthCardTest : public ActivityTest {
protected:
    MonthCardLayer* openCard(const Json::Value* page = nullptr) {
        // The page asks for its data while opening, so the reply has to be set first.
        if (page) answer(MonthCardLayer::kPageMsg, *page);
        clearSent();
        auto* card = openPage<MonthCardLayer>(0, 2);
        EXPECT_EQ(sentArgs(MonthCardLayer::kPageMsg), (Args{{}}));
        clearSent();
        return card;
    }
    static std::vector<std::string> line(MonthCardLayer* page) {
        std::vector<std::string> out;
        VariableLabelTTF* row = page->getTimeLine();
        // Without a row the list stays empty, and a comparison fails in place of a crash.
        for (int i = 0; row && i < row->getLabelCount(); ++i) out.push_back(row->getLabelByID(i)->getString());
        return out;
    }
    // The button takes touches (its deferred change applied).
    bool pressable(BaseButton* b) {
        harness().stepFrames(1);
        return b && b->getIsTouch();
    }
};

TEST_F(MonthCardTest, TheLineTellsWhetherACardRuns) {
    const std::vector<std::string> noCard = {"购买月卡", "30", "天内，每日登陆可领取", "以下", "奖励!"};
    // A short text, a number and a missing "surplus" all read as no card. 12345 is sent as a
    // number, so its five digits do not pass for a text.
    const struct {
        Json::Value surplus;
        std::vector<std::string> line;
    } cases[] = {
        {"", noCard},
        {"ab", noCard},
        {12345, noCard},
        {Json::Value(), noCard},
        {"剩余5天", {"剩余5天", "，每日登陆可领取", "以下", "奖励!"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testsupport::jsonText(c.surplus));
        Json::Value page = fixtureReply(MonthCardLayer::kPageMsg);
        // Null marks the case where the key is absent, so it is removed and not sent as null.
        if (c.surplus.isNull()) {
            page["m"].removeMember("surplus");
        } else {
            page["m"]["surplus"] = c.surplus;
        }
        MonthCardLayer* card = openCard(&page);
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(line(card), c.line);
        VariableLabelTTF* row = card->getTimeLine();
        // The row is centred on x = 160: one 100 wide would start at 110.
        EXPECT_FLOAT_EQ(row->getPositionX(), 160 - row->getTotalWidth() / 2);
        // Label 1 is the yellow "30" without a card, and white text with one.
        EXPECT_EQ(row->getLabelByID(1)->getColor(), c.line == noCard ? engine::Color3B(255, 255, 0) : engine::colors::white);
        closeCentreOf(card);
    }
}

TEST_F(MonthCardTest, BuyingCarriesTheCardIdAndUpdatesTheLabelsAndButtons) {
    MonthCardLayer* card = openCard();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->getCardId(), 7);
    // The exact wording counts: after buying, two of its words change places as 680 becomes 380.
    EXPECT_EQ(card->getGoldLabel()->getString(), "当前充值剩余元宝: 680");
    EXPECT_TRUE(pressable(card->getBuyButton()));
    EXPECT_FALSE(pressable(card->getClaimButton()));
    // Buying changes the text of the line; its height must stay.
    const float lineY = card->getTimeLine()->getPositionY();

    ASSERT_TRUE(tap(card->getBuyButton()));
    EXPECT_EQ(sentArgs(MonthCardLayer::kBuyMsg), (Args{{"7"}}));
    EXPECT_TRUE(harness().logContains("购买按钮"));
    // The text as the page has it since its first build.
    EXPECT_EQ(card->getGoldLabel()->getString(), "当前剩余充值元宝: 380");
    EXPECT_EQ(toasts().back(), "购买月卡成功");
    EXPECT_EQ(line(card).front(), "月卡剩余29天");
    EXPECT_FLOAT_EQ(card->getTimeLine()->getPositionY(), lineY);
    EXPECT_FALSE(pressable(card->getBuyButton()));
    ASSERT_TRUE(pressable(card->getClaimButton()));

    clearSent();
    // A toast still on the screen could take the next tap.
    ASSERT_TRUE(toastsGone());
    ASSERT_TRUE(tap(card->getClaimButton()));
    EXPECT_EQ(sentArgs(MonthCardLayer::kClaimMsg), (Args{{"7"}}));
    EXPECT_EQ(toasts().back(), "领取成功，获得体力、银两和元宝");
    EXPECT_FALSE(pressable(card->getClaimButton()));
    EXPECT_FALSE(pressable(card->getBuyButton()));
}

TEST_F(MonthCardTest, RefusalsChangeNothing) {
    // A running card with its claim on.
    Json::Value claimable = fixtureReply(MonthCardLayer::kPageMsg);
    claimable["m"]["getButton"] = 1;
    MonthCardLayer* card = openCard(&claimable);
    // A refusal that also carries new values. With status 0 none of them may reach the page, and
    // the toast is the page's own text, not "x".
    answer(MonthCardLayer::kBuyMsg, R"({"m":{"status":0,"useGold":1,"message":"x","buyButton":0,"surplus":"剩余9天"}})");
    ASSERT_TRUE(tap(card->getBuyButton()));
    settle();
    EXPECT_EQ(sentArgs(MonthCardLayer::kBuyMsg), (Args{{"7"}}));
    EXPECT_EQ(toasts().back(), "购买失败");
    EXPECT_EQ(card->getGoldLabel()->getString(), "当前充值剩余元宝: 680");
    EXPECT_EQ(line(card).front(), "购买月卡");
    EXPECT_TRUE(pressable(card->getBuyButton()));

    const std::size_t shown = toasts().size();
    answer(MonthCardLayer::kClaimMsg, R"({"m":{"status":2,"message":"已领取"}})");
    ASSERT_TRUE(toastsGone());
    ASSERT_TRUE(tap(card->getClaimButton()));
    settle();
    EXPECT_EQ(sentArgs(MonthCardLayer::kClaimMsg), (Args{{"7"}}));
    // A refused claim is silent: its message is not shown.
    EXPECT_EQ(toasts().size(), shown);
    EXPECT_TRUE(pressable(card->getClaimButton()));
    // Buttons come with the page: "buyButton" and "getButton" other than 1 are off.
    Json::Value page = fixtureReply(MonthCardLayer::kPageMsg);
    // The fixture's page has the claim off, so this push must switch off the button that was on.
    push(MonthCardLayer::kPageMsg, page);
    EXPECT_FALSE(pressable(card->getClaimButton()));
    page["m"]["buyButton"] = 2;
    // The text "1" counts as on like the number, while the 2 above is off.
    page["m"]["getButton"] = "1";
    push(MonthCardLayer::kPageMsg, page);
    EXPECT_FALSE(pressable(card->getBuyButton()));
    EXPECT_TRUE(pressable(card->getClaimButton()));
}

} // namespace
} // namespace activitytest
