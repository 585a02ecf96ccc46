// The older first-general choice: five cards 80 points apart with the
// middle one described, a drag at half the finger's speed that stops past
// the centre, the snap, and the two ways into the hub.
#include "legacy/SelectGeneralLayer.h"

#include "GameLayerManager.h"
#include "game/legacy/LegacyTestSupport.h"
#include "login/GeneralSprite.h"
#include "login/LoginBackLayer.h"
#include "support/GameFixtures.h"
#include "support/OfflineHubTest.h"

namespace {

using testsupport::OfflineHubTest;

// Record i has picture g followed by i, a "tong" of 10 + i and gmId 100 + i, so of five records
// the middle one shows 12 and has id 102.
std::string generals(int n) {
    std::string list;
    for (int i = 0; i < n; ++i) {
        list += (list.empty() ? "" : ",") + std::string(R"({"bigPic": "g)") + std::to_string(i) + R"(", "tong": )" +
                std::to_string(10 + i) + R"(, "yong": 5, "zhi": 6, "troopname": "骑兵", "troopintro": "冲锋", "gmId": )" +
                std::to_string(100 + i) + "}";
    }
    return R"({"m": {"generals": [)" + list + "]}}";
}

class SelectGeneralLayerTest : public OfflineHubTest {
protected:
    // The hooks go in before the screen is built, so that the candidate request it sends is
    // recorded.
    void SetUp() override {
        startScene();
        LinkHooks::install(&hooks);
        screen = legacytest::build<SelectGeneralLayer>();
        ASSERT_NE(screen, nullptr);
        GameLayerManager::addLayer(screen);
        harness().stepFrames(1);
    }
    // Positions relative to x = 160, the centre, so the centred card reads 0 and those to its left
    // are negative.
    std::vector<float> xs() const {
        std::vector<float> out;
        for (int k = 0; k < screen->getCardCount(); ++k) out.push_back(screen->cardAt(k)->getPositionX() - 160);
        return out;
    }
    SelectGeneralLayer* screen = nullptr;
};

TEST_F(SelectGeneralLayerTest, FiveCardsWithTheMiddleOneCentredAndDescribed) {
    ASSERT_EQ(hooks.sent.size(), 1u);
    EXPECT_EQ(hooks.sent[0].id, SelectGeneralLayer::kCandidatesMsg);
    testsupport::deliverLocally(SelectGeneralLayer::kCandidatesMsg, generals(5));
    ASSERT_EQ(screen->getCardCount(), 5);
    EXPECT_EQ(xs(), (std::vector<float>{-160, -80, 0, 80, 160}));
    // The last record is the leftmost card.
    ASSERT_NE(screen->cardAt(0)->getPortrait(), nullptr);
    EXPECT_EQ(screen->cardAt(0)->getPortrait()->getImageName(), "WJ/KP/b_g4.jpg");
    // Cards run opposite to the records: card k shows record 4 - k. Both orders meet in the
    // middle, so card 2 is record 2.
    EXPECT_EQ(screen->getSelectedId(), 102);
    EXPECT_NE(labelWithText(screen->getInfoPanel(), "统12"), nullptr);
    EXPECT_NE(labelWithText(screen->getInfoPanel(), "骑兵(冲锋)"), nullptr);
    GeneralSprite* middle = screen->cardAt(2);
    // Three things set the middle card apart: a straight camera, full colour and a higher z order.
    // The outer cards are turned by 30 to either side and darkened to 100.
    EXPECT_FLOAT_EQ(middle->getCamera().eyeZ, 1);
    EXPECT_EQ(middle->getColor(), engine::colors::white);
    EXPECT_EQ(middle->getZOrder(), 1);
    EXPECT_FLOAT_EQ(screen->cardAt(0)->getCamera().eyeX, -30);
    EXPECT_FLOAT_EQ(screen->cardAt(4)->getCamera().eyeX, 30);
    EXPECT_EQ(screen->cardAt(4)->getColor(), engine::Color3B(100, 100, 100));
}

TEST_F(SelectGeneralLayerTest, ADragMovesAtHalfSpeedStopsPastTheCentreAndSnaps) {
    testsupport::deliverLocally(SelectGeneralLayer::kCandidatesMsg, generals(5));
    const int finger = harness().press(engine::Point(100, 300));
    harness().move(finger, engine::Point(140, 300));
    // The finger went 40 to the right and the cards went 20.
    EXPECT_EQ(xs(), (std::vector<float>{-140, -60, 20, 100, 180}));
    // The card now in the band is described.
    EXPECT_EQ(screen->getSelectedId(), 102);
    harness().move(finger, engine::Point(200, 300));
    EXPECT_EQ(xs(), (std::vector<float>{-110, -30, 50, 130, 210}));
    // Now 50 from the start: id 102 has moved out to 50 and card 1, which is record 3, is at -30,
    // so 103 is described.
    EXPECT_EQ(screen->getSelectedId(), 103);
    // Steps of 20 move the cards by 10, which bounds the overshoot: from -110 the leftmost card
    // reaches 30, then 40, and is held there.
    for (int x = 220; x <= 900; x += 20) harness().move(finger, engine::Point(static_cast<float>(x), 300));
    const float leftmost = xs().front();
    EXPECT_GT(leftmost, 35);
    EXPECT_LT(leftmost, 35 + 10 + 1) << "held once the leftmost passed the centre by 35";
    harness().move(finger, engine::Point(1000, 300));
    EXPECT_FLOAT_EQ(xs().front(), leftmost);
    harness().release(finger);
    harness().step(0.3f);
    // The snap takes the row back from 40 to 0, since there is no further card on the left to
    // bring in.
    EXPECT_EQ(xs(), (std::vector<float>{0, 80, 160, 240, 320})) << "the leftmost card is the centre one";
    EXPECT_FLOAT_EQ(screen->cardAt(0)->getCamera().eyeZ, 1);
}

TEST_F(SelectGeneralLayerTest, OnlyASuccessEntersTheHub) {
    testsupport::deliverLocally(SelectGeneralLayer::kCandidatesMsg, generals(5));
    // Drops the candidate request, so that the two choices below are numbers 0 and 1.
    hooks.sent.clear();
    screen->sureCallback();
    // The random choice is left to the server, so it sends no id even though a card is selected.
    screen->randomCallback();
    ASSERT_EQ(hooks.sent.size(), 2u);
    EXPECT_EQ(hooks.sent[0].id, SelectGeneralLayer::kTakeGeneralMsg);
    EXPECT_EQ(hooks.sent[0].args, std::vector<std::string>{"102"});
    EXPECT_EQ(hooks.sent[1].id, SelectGeneralLayer::kServerChoiceMsg);
    EXPECT_TRUE(hooks.sent[1].args.empty());
    testsupport::deliverLocally(SelectGeneralLayer::kServerChoiceMsg, R"({"m": {"status": 0}})");
    EXPECT_EQ(GameLayerManager::getTopLayer(), screen);
    // Creates the login background, so that its absence at the end shows it was removed on
    // entering the hub.
    LoginBackLayer::getInstance();
    testsupport::deliverLocally(SelectGeneralLayer::kTakeGeneralMsg,
                                testsupport::jsonText(testsupport::fixtureReply(SelectGeneralLayer::kTakeGeneralMsg)));
    EXPECT_EQ(GameLayerManager::getTopLayer(), MainMenuLayer::existing());
    EXPECT_FALSE(LoginBackLayer::isExistInstance());
}

TEST_F(SelectGeneralLayerTest, AnEmptyListTakesNobody) {
    // A text in place of the array counts as no candidates, not as one.
    testsupport::deliverLocally(SelectGeneralLayer::kCandidatesMsg, R"({"m": {"generals": "none"}})");
    EXPECT_EQ(screen->getCardCount(), 0);
    hooks.sent.clear();
    // With no card there is no id to send, so confirming must do nothing.
    screen->sureCallback();
    EXPECT_TRUE(hooks.sent.empty());
}

} // namespace
