// The card-flip treasure hunt: the counts, a tap turning the tapped card
// and a help turning a card drawn at random (and no other card), the gold check before a help,
// the refusals when nothing is left, and the story guide's signal.
#include "legacy/CaptureLayer.h"

#include "base/GlobalData.h"
#include "game/legacy/LegacyTestSupport.h"
#include "support/FeatureScreenTest.h"
#include "store/MoneyNoticeLayer.h"

namespace {

using testsupport::FeatureScreenTest;

// Two free flips and one VIP flip make three flips left; "gold" is the price of a help and
// "extraNum" the number of helps that remain.
const char* kCounts = R"({"m": {"freeNum": 2, "maxFreeNum": 5, "vipCount": 1, "gold": 30, "extraNum": 2}})";

// Opens the page with a fixed random source and plays the server's part by hand: replyWith()
// delivers the counts and the results, and the sent messages show what the page asked for.
class CaptureLayerTest : public FeatureScreenTest {
protected:
    CaptureLayer* open(const char* counts = kCounts) {
        page = legacytest::build<CaptureLayer>();
        EXPECT_NE(page, nullptr);
        // A draw of 10 picks card 10 % 6 + 1 = 5.
        page->setRandomSource([] { return 10u; });
        MainMenuLayer::addLayer(page, true);
        harness().step(0.1f);
        // Taken before the counts are answered, so it holds just what opening the page sends. The
        // list is cleared afterwards, and each test then sees only its own messages.
        openedWith = sentIds();
        if (counts) replyWith(CaptureLayer::kCountsMsg, counts);
        hooks.sent.clear();
        return page;
    }
    // The result of a turn arrives; the card turns over the next frames.
    void result(int copper) {
        replyWith(CaptureLayer::kDiceMsg, R"({"m": {"copper": )" + std::to_string(copper) + "}}");
        harness().step(0.3f);
    }
    // Tells the side by the picture the card button currently shows, so it follows what the player
    // sees and not a flag in the page.
    static bool faceUp(BaseButton* card) { return card->getImageName().find("0009_0009") != std::string::npos; }
    // The cards 1 to 6 showing their face.
    static std::vector<int> faceUpCards(CaptureLayer* p) {
        std::vector<int> up;
        for (int card = 1; card <= 6; ++card) {
            if (faceUp(p->getCard(card))) up.push_back(card);
        }
        return up;
    }

    CaptureLayer* page = nullptr;
    std::vector<int> openedWith;
};

// Opens without an answer first, so the help button from before the counts can be compared with
// the one after them.
TEST_F(CaptureLayerTest, CountsAreShownAndTheHelpButtonComesBackWhileHelpsRemain) {
    CaptureLayer* p = open(nullptr);
    EXPECT_EQ(openedWith, std::vector<int>{CaptureLayer::kCountsMsg});
    BaseButton* before = p->getHelpButton();
    replyWith(CaptureLayer::kCountsMsg, kCounts);
    EXPECT_EQ(p->getFreeLabel()->getString(), "2/5");
    EXPECT_EQ(dynamic_cast<engine::LabelTTF*>(p->getChildByTag(CaptureLayer::kVipCountTag))->getString(), "1");
    EXPECT_EQ(p->getPriceLabel()->getString(), "30");
    EXPECT_EQ(p->getHelpsLabel()->getString(), "2");
    EXPECT_EQ(p->getFlipsLeft(), 3);
    EXPECT_NE(p->getHelpButton(), before) << "a new, enabled button";
    // The new button takes touches only after a frame, hence the step before the check.
    harness().stepFrames(1);
    EXPECT_TRUE(p->getHelpButton()->getIsTouch());
    // The unit label starts where the price ends, so it moves along when the price gets more
    // digits.
    EXPECT_FLOAT_EQ(labelWithText(p, "元宝")->getPositionX(), p->getPriceLabel()->boundingBox().getMaxX());

    // With no helps on the first answer it stays as it was, disabled.
    CaptureLayer* none = open(R"({"m": {"freeNum": 1, "maxFreeNum": 5, "vipCount": 0, "gold": 30, "extraNum": 0}})");
    harness().stepFrames(1);
    EXPECT_FALSE(none->getHelpButton()->getIsTouch());
}

// The same message goes out for both ways of turning a card: "0" for a free flip and "1" for a
// help. The result carries only the copper won, so which card turns is settled by the page itself.
TEST_F(CaptureLayerTest, ATapTurnsTheTappedCardAndAHelpACardDrawnAtRandom) {
    CaptureLayer* p = open();
    harness().stepFrames(1);
    ASSERT_TRUE(harness().tapNode(p->getCard(3)));
    EXPECT_EQ(sentArgs(CaptureLayer::kDiceMsg), (std::vector<std::vector<std::string>>{{"0"}}));
    harness().step(0.1f);
    EXPECT_EQ(p->getChosenCard(), 3);
    hooks.sent.clear();
    result(500);
    // A finished turn asks for the counts again, so the numbers shown come from the server and are
    // not reckoned by the page.
    EXPECT_EQ(sentIds(), std::vector<int>{CaptureLayer::kCountsMsg}) << "the counts again";
    EXPECT_EQ(faceUpCards(p), std::vector<int>{3});
    engine::LabelTTF* won = labelWithText(p->getCard(3), "银币500");
    ASSERT_NE(won, nullptr);
    EXPECT_FLOAT_EQ(won->getCamera().eyeZ, -1);
    EXPECT_TRUE(hasImage(p->getCard(3), "XB/5000001.jpg"));
    EXPECT_FALSE(p->isTurning());
    EXPECT_EQ(p->getPickedCard(), 0);

    // Enough for the price of 30, so the help passes the gold check.
    GlobalData::setUserGold(100);
    hooks.sent.clear();
    harness().stepFrames(1);
    ASSERT_TRUE(harness().tapNode(p->getHelpButton()));
    // Asking for a help resets the board at once, before any result arrives, and takes the prize
    // text and picture off card 3.
    EXPECT_TRUE(faceUpCards(p).empty()) << "every card face down first";
    EXPECT_TRUE(p->getCard(3)->getChildren().empty());
    EXPECT_EQ(sentArgs(CaptureLayer::kDiceMsg), (std::vector<std::vector<std::string>>{{"1"}}));
    harness().step(0.1f);
    // The fixed draw of 10 gives card 5, not the 3 tapped before, so an earlier choice left in
    // place would be noticed.
    EXPECT_EQ(p->getChosenCard(), 5);
    result(80);
    EXPECT_EQ(faceUpCards(p), std::vector<int>{5});
    EXPECT_NE(labelWithText(p->getCard(5), "银币80"), nullptr);
}

TEST_F(CaptureLayerTest, AHelpNeedsTheGoldOfThePriceAndATapAFlip) {
    CaptureLayer* p = open();
    // One below the price of 30: the help is refused with the money notice and nothing is sent.
    GlobalData::setUserGold(29);
    p->godHelpAction();
    EXPECT_TRUE(sentArgs(CaptureLayer::kDiceMsg).empty());
    EXPECT_NE(dynamic_cast<MoneyNoticeLayer*>(MainMenuLayer::getTopLayer()), nullptr);
    MainMenuLayer::removeLayer(MainMenuLayer::getTopLayer());

    // Without flips the refusal depends on the helps: with one left the toast points to it, with
    // none it says both are used up.
    for (const auto& [helps, text] : std::vector<std::pair<int, const char*>>{
             {1, "免费翻牌次数已用完，使用仙人相助可继续寻宝"}, {0, "免费翻牌次数以及仙人相助次数已用完"}}) {
        replyWith(CaptureLayer::kCountsMsg, R"({"m": {"freeNum": 0, "maxFreeNum": 5, "vipCount": 0, "gold": 30, "extraNum": )" +
                                            std::to_string(helps) + "}}");
        p->setCardFlag(p->getCard(1), 0);
        EXPECT_EQ(toasts().back(), text);
        EXPECT_TRUE(sentArgs(CaptureLayer::kDiceMsg).empty());
    }
    // The gold now suffices, and the last counts of the loop left no helps, so that alone must
    // stop the request.
    GlobalData::setUserGold(100);
    p->godHelpAction();
    EXPECT_TRUE(sentArgs(CaptureLayer::kDiceMsg).empty()) << "no helps left";
}

TEST_F(CaptureLayerTest, ATapWhileACardTurnsOnlyToastsAndTheStoryGuideHearsFreeFlipsToLevel25) {
    CaptureLayer* p = open();
    GlobalData::Instance()->setlevel(25);
    p->setCardFlag(p->getCard(2), 0);
    EXPECT_EQ(postedCount("ShowDuGuideMsg"), 1);
    replyWith(CaptureLayer::kDiceMsg, R"({"m": {"copper": 1}})");
    // Two frames put the turn under way but not at its end, which is the state the refused tap
    // needs.
    harness().stepFrames(2);
    ASSERT_TRUE(p->isTurning());
    hooks.sent.clear();
    p->setCardFlag(p->getCard(4), 0);
    EXPECT_TRUE(sentArgs(CaptureLayer::kDiceMsg).empty());
    harness().step(0.3f);
    EXPECT_FALSE(p->isTurning());
    GlobalData::Instance()->setlevel(26);
    p->setCardFlag(p->getCard(4), 0);
    EXPECT_EQ(sentArgs(CaptureLayer::kDiceMsg).size(), 1u);
    // Still the one signal from level 25: the flip at level 26 was sent to the server without a
    // second one.
    EXPECT_EQ(postedCount("ShowDuGuideMsg"), 1);
}

} // namespace
