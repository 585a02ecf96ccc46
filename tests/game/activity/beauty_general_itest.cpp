// The beauty-general exchange: the score and price texts, the exchange
// button by the server's word, and the page rebuilt after each exchange.
#include "activity/SexyGeneralLayer.h"
#include "game/activity/ActivityTestSupport.h"

namespace activitytest {
namespace {

// Each test opens its page through openOffer and then judges it by sent messages, toasts and the
// nodes on the page.
class BeautyGeneralTest : public ActivityTest {
protected:
    // A given offer must be set before the page opens, because opening is what sends the request.
    // The first clearSent limits the check to that one request without arguments; the second hands
    // the test an empty log.
    SexyGeneralLayer* openOffer(const Json::Value* offer = nullptr) {
        if (offer) answer(SexyGeneralLayer::kOfferMsg, *offer);
        clearSent();
        auto* page = openPage<SexyGeneralLayer>(1, 10);
        EXPECT_EQ(sentArgs(SexyGeneralLayer::kOfferMsg), (Args{{}}));
        clearSent();
        return page;
    }
    // Runs one frame before reading the touch state, so a caller can ask straight after a push. A
    // null button counts as not pressable.
    bool pressable(BaseButton* b) {
        harness().stepFrames(1);
        return b && b->getIsTouch();
    }
    // Adds 1 for each sprite with the card's picture, so a card left behind by a rebuild would
    // give 2.
    static std::size_t cards(SexyGeneralLayer* page) {
        std::size_t n = 0;
        for (engine::Sprite* s : allOf<engine::Sprite>(page)) n += s->getImageName() == "MainView/0032_0009.png";
        return n;
    }
};

TEST_F(BeautyGeneralTest, ScoresAboveNineThousandNineHundredNinetyNineShowInTenThousands) {
    const struct {
        int score;
        const char* text;
    } cases[] = {{9999, "9999"}, {10000, "1.0000万"}, {12345, "1.2345万"}, {0, "0"}, {-5, "-5"}};
    for (const auto& c : cases) EXPECT_EQ(SexyGeneralLayer::scoreText(c.score), c.text) << c.score;
    // Prices are always in ten-thousands with one decimal, even small ones: 1234 is 0.1234 and
    // shows as 0.1.
    EXPECT_EQ(SexyGeneralLayer::priceText(50000), "讨伐积分5.0万");
    EXPECT_EQ(SexyGeneralLayer::priceText(1234), "讨伐积分0.1万");

    SexyGeneralLayer* page = openOffer();
    ASSERT_NE(page, nullptr);
    EXPECT_NE(labelWithText(page, "1.2345万"), nullptr);
    EXPECT_NE(labelWithText(page, "讨伐积分5.0万"), nullptr);
    EXPECT_NE(labelWithText(page, "舞姬"), nullptr);
    EXPECT_TRUE(hasImage(page, "WJ/KP/b_diaochan.jpg"));
    EXPECT_TRUE(pressable(page->getExchangeButton()));
    // The caption's touch box is the plate's.
    EXPECT_EQ(page->getExchangeButton()->hitBox(), page->getPlateButton()->boundingBox());
}

TEST_F(BeautyGeneralTest, ExchangeZeroLeavesBothButtonsUntouchable) {
    Json::Value closed = fixtureReply(SexyGeneralLayer::kOfferMsg);
    closed["m"]["exchange"] = 0;
    SexyGeneralLayer* page = openOffer(&closed);
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(pressable(page->getExchangeButton()));
    EXPECT_FALSE(pressable(page->getPlateButton()));
    // The same page gets the new offer by push, and 2 opens the button just as well as 1 would.
    closed["m"]["exchange"] = 2;
    push(SexyGeneralLayer::kOfferMsg, closed);
    EXPECT_TRUE(pressable(page->getExchangeButton()));
}

TEST_F(BeautyGeneralTest, EveryExchangeReplyIsToastedAndRefreshesTheOffer) {
    SexyGeneralLayer* page = openOffer();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(tap(page->getExchangeButton()));
    EXPECT_EQ(sentIds(), (std::vector<int>{SexyGeneralLayer::kExchangeMsg, SexyGeneralLayer::kOfferMsg}));
    EXPECT_EQ(toasts().back(), "兑换成功!");
    EXPECT_EQ(cards(page), 1u);

    clearSent();
    answer(SexyGeneralLayer::kExchangeMsg, R"({"m":{"status":0}})");
    // A toast still on show would take the tap.
    ASSERT_TRUE(toastsGone());
    ASSERT_TRUE(tap(page->getExchangeButton()));
    EXPECT_EQ(sentIds(), (std::vector<int>{SexyGeneralLayer::kExchangeMsg, SexyGeneralLayer::kOfferMsg}));
    EXPECT_EQ(toasts().back(), "兑换失败!");
    EXPECT_EQ(cards(page), 1u);
    // The exchange button and its plate; more would mean the rebuild kept old ones.
    EXPECT_EQ(allOf<BaseButton>(page).size(), 2u);
}

} // namespace
} // namespace activitytest
