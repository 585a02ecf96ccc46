// The drink: its button and effect by the server's word, the two columns of
// texts, and the effect shrinking away after the last drink.
#include "activity/DrinkLayer.h"
#include "game/activity/ActivityTestSupport.h"

namespace activitytest {
namespace {

using engine::Point;

class DrinkTest : public ActivityTest {
protected:
    DrinkLayer* openDrink(const char* state = nullptr) {
        if (state) answer(DrinkLayer::kStateMsg, state);
        clearSent();
        auto* page = openPage<DrinkLayer>(1, 6);
        EXPECT_EQ(sentArgs(DrinkLayer::kStateMsg), (Args{{}}));
        clearSent();
        return page;
    }
    static std::vector<std::pair<std::string, Point>> texts(DrinkLayer* page) {
        std::vector<std::pair<std::string, Point>> out;
        for (engine::Node* c : page->getTextNode()->getChildren()) {
            if (auto* l = dynamic_cast<engine::LabelTTF*>(c)) out.emplace_back(l->getString(), l->getPosition());
        }
        return out;
    }
};

TEST_F(DrinkTest, ColumnsOfTextsAndAThirdOverTheSecond) {
    DrinkLayer* page = openDrink(R"({"m":{"button":0,"list":["a|b","c|d","e"]}})");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->getDrinkButton(), nullptr);
    EXPECT_EQ(page->getEffect(), nullptr);
    using T = std::vector<std::pair<std::string, Point>>;
    EXPECT_EQ(texts(page), (T{{"a", {50, 200}}, {"b", {50, 185}}, {"c", {270, 200}}, {"d", {270, 185}}, {"e", {270, 200}}}));
    EXPECT_EQ(page->getTextNode()->getZOrder(), 2);
}

TEST_F(DrinkTest, TheLastDrinkTakesTheButtonAndShrinksTheEffect) {
    DrinkLayer* page = openDrink();
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->getDrinkButton(), nullptr);
    engine::Sprite* effect = page->getEffect();
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->getAnchorPoint(), Point(0.5f, 0));
    EXPECT_EQ(effect->getPosition(), Point(160, 240 - 165));
    EXPECT_FLOAT_EQ(effect->getScale(), 0.8f);

    // The reply is in within the link's tick of 0.1 s; the effect then shrinks
    // away between 0.5 and 1.0 s after it, not before. Until then the press's
    // own play keeps it at 0.8 or above, however late the server answered.
    // Nothing else may step the clock in between.
    ASSERT_TRUE(tapOnly(page->getDrinkButton()));
    ASSERT_TRUE(tickUntil([page] { return page->getDrinkButton() == nullptr; }));
    harness().step(0.35f);
    EXPECT_GE(effect->getScale(), 0.8f);
    harness().step(0.65f);
    EXPECT_FLOAT_EQ(effect->getScale(), 0);
    EXPECT_EQ(sentIds(), (std::vector<int>{DrinkLayer::kDrinkMsg}));
    EXPECT_EQ(toasts().back(), "畅饮成功，体力+30");
    ASSERT_EQ(texts(page).size(), 4u);
    EXPECT_EQ(texts(page)[1].first, "已领取");
    // The drink's own play does not bring it back.
    harness().step(1.0f);
    EXPECT_FLOAT_EQ(effect->getScale(), 0);
}

TEST_F(DrinkTest, ARepliesButtonOtherThanZeroKeepsTheButton) {
    DrinkLayer* page = openDrink();
    ASSERT_NE(page, nullptr);
    for (const char* body : {R"({"m":{"button":1,"list":[],"message":"m"}})", R"({"m":{"list":[],"message":"m"}})",
                             R"({"m":{"button":"x","message":"m"}})"}) {
        SCOPED_TRACE(body);
        push(DrinkLayer::kDrinkMsg, body);
        EXPECT_NE(page->getDrinkButton(), nullptr);
        EXPECT_TRUE(texts(page).empty());
    }
    // A repeated state answer keeps its one button.
    push(DrinkLayer::kStateMsg, fixtureReply(DrinkLayer::kStateMsg));
    EXPECT_EQ(allOf<BaseButton>(page).size(), 1u);
}

} // namespace
} // namespace activitytest
