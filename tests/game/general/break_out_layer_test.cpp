// The break-out tab: the values and modes of 23008, a roll (23009) with its
// colours and the cap's blinking, keep and replace (23010), a roll left
// pending, a refused roll, and the help text (23012).
#include "general/BreakOutLayer.h"

#include "engine/actions/ActionManager.h"
#include "engine/director/Director.h"
#include "game/general/TrainingTestSupport.h"
#include "service/ServiceShowFAQInfoDialog.h"
#include "ui/RadioButton.h"
#include "ui/ScrollTextLabel.h"

namespace {

using engine::Color3B;

// The three possible answers of decideTxtColor: yellow for a new value equal to the current one,
// red for a lower one, green for a higher one.
const Color3B kYellow(255, 222, 0);
const Color3B kRed(255, 48, 48);
const Color3B kGreen(0, 255, 0);

// Opens the break-out tab for general 3001 but delivers no reply, so each test that needs values
// first answers 23008 itself and then drives the layer through taps and further replies.
class BreakOutLayerTest : public trainingtest::TrainingTest {
protected:
    void SetUp() override {
        TrainingTest::SetUp();
        GlobalData::Instance()->setlevel(30);
        open(3);
        layer = tab<BreakOutLayer>();
        // A fatal failure in SetUp keeps the test body from running, so the tests may use layer
        // without a null check.
        ASSERT_NE(layer, nullptr);
    }
    // Takes the getter as a member pointer, so one loop reads the current, new or percent labels
    // in attribute order. Each label must exist even while its text is empty.
    std::vector<std::string> texts(engine::LabelTTF* (BreakOutLayer::*get)(int) const) const {
        std::vector<std::string> out;
        for (int i = 0; i < BreakOutLayer::kAttributeCount; ++i) out.push_back((layer->*get)(i)->getString());
        return out;
    }
    bool on(int id) const { return layer->getButton(id)->getIsTouch(); }
    // Counts any running action on the node as blinking. A stopped blink could still leave a node
    // half hidden, which is why the tests check opacity separately.
    static bool blinking(const engine::Node* n) {
        return engine::Director::getInstance()->getActionManager()->numberOfRunningActionsInTarget(n) > 0;
    }
    BreakOutLayer* layer = nullptr;
};

TEST_F(BreakOutLayerTest, NewValuesAreColouredAgainstTheCurrentOnes) {
    const struct {
        int next, current;
        // The last two pairs cross zero: -1 is below 0 and red, 0 is above -3 and green, so the
        // comparison is signed and not by size.
        Color3B colour;
    } cases[] = {{7, 7, kYellow}, {6, 7, kRed}, {8, 7, kGreen}, {-1, 0, kRed}, {0, -3, kGreen}};
    for (const auto& c : cases)
        EXPECT_EQ(BreakOutLayer::decideTxtColor(c.next, c.current), c.colour) << c.next << " against " << c.current;
}

TEST_F(BreakOutLayerTest, TheValuesAndModesOfTheReply) {
    // Opening the tab has already sent this request, with the general's id as its only argument.
    EXPECT_EQ(commands(23008).back().args, std::vector<std::string>{"3001"});
    reply(23008);
    EXPECT_EQ(layer->getCap(), 50);
    EXPECT_EQ(imageOf(layer->getPicture()), "WJ/TX/s_zhaoyun.jpg");
    // Each text is the bonus in brackets followed by half of it, rounded down: 12 gives 6, 20
    // gives 10, 7 gives 3.
    EXPECT_EQ(texts(&BreakOutLayer::getCurrentLabel), (std::vector<std::string>{"(+12)+6％", "(+20)+10％", "(+7)+3％"}));
    EXPECT_EQ(layer->getCurrentLabel(0)->getColor(), kYellow);
    EXPECT_EQ(texts(&BreakOutLayer::getNewLabel), std::vector<std::string>(3, ""));
    EXPECT_EQ(layer->getFreeLabel()->getString(), "2/3");
    for (const char* text : {"1850", "88", "96", "76", "10", "20", "50", "免费次数:"})
        EXPECT_NE(labelWithText(layer, text), nullptr) << text;
    // The idle state: only the roll button is on. A roll waiting for a decision turns all three
    // buttons the other way.
    EXPECT_TRUE(on(BreakOutLayer::kRollId));
    EXPECT_FALSE(on(BreakOutLayer::kKeepId));
    EXPECT_FALSE(on(BreakOutLayer::kReplaceId));
    EXPECT_EQ(layer->getMode(), 1);
    EXPECT_EQ(layer->getModeButton(1)->getSelectedId(), 1);
    for (int i = 0; i < BreakOutLayer::kAttributeCount; ++i) EXPECT_EQ(layer->getCapMarker(i)->getOpacity(), 0);
}

TEST_F(BreakOutLayerTest, ARollShowsTheNewValuesAndBlinksAtTheCap) {
    reply(23008);
    harness().posts().clear();
    ASSERT_TRUE(tapAfterFrame(layer->getModeButton(3)));
    EXPECT_EQ(layer->getMode(), 3);
    ASSERT_TRUE(tapAfterFrame(layer->getButton(BreakOutLayer::kRollId)));
    // The arguments are the general's id and the mode picked just before.
    EXPECT_EQ(commands(23009).back().args, (std::vector<std::string>{"3001", "3"}));
    reply(23009);
    EXPECT_EQ(texts(&BreakOutLayer::getNewLabel), (std::vector<std::string>{"(+50)", "(+15)", "(+7)"}));
    // An odd 7 shows 3.
    EXPECT_EQ(texts(&BreakOutLayer::getPercentLabel), (std::vector<std::string>{"+25％", "+7％", "+3％"}));
    // Against the current 12, 20 and 7, the rolled 50 is higher, 15 is lower and 7 is equal.
    const Color3B colours[] = {kGreen, kRed, kYellow};
    for (int i = 0; i < BreakOutLayer::kAttributeCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(layer->getNewLabel(i)->getColor(), colours[i]);
        EXPECT_EQ(layer->getPercentLabel(i)->getColor(), colours[i]);
        // The percent text starts where the new value ends, so its position depends on the width
        // of that value's text.
        EXPECT_EQ(layer->getPercentLabel(i)->getPositionX(),
                  layer->getNewLabel(i)->getPositionX() + layer->getNewLabel(i)->getContentSize().width);
    }
    // 50 reached the cap of a level-30 general: marker and percent blink.
    EXPECT_EQ(layer->getCapMarker(0)->getOpacity(), 255);
    // Marker and percent start from opposite opacities, one fully shown while the other is hidden.
    EXPECT_EQ(layer->getPercentLabel(0)->getOpacity(), 0);
    EXPECT_TRUE(blinking(layer->getCapMarker(0)));
    EXPECT_TRUE(blinking(layer->getPercentLabel(0)));
    EXPECT_FALSE(blinking(layer->getCapMarker(1)));
    EXPECT_EQ(layer->getFreeLabel()->getString(), "1/3");
    EXPECT_FALSE(on(BreakOutLayer::kRollId));
    EXPECT_TRUE(on(BreakOutLayer::kKeepId));
    EXPECT_TRUE(on(BreakOutLayer::kReplaceId));
    EXPECT_EQ(postedCount(GeneralMainLayer::kRefreshCoinMsg), 1);
    EXPECT_EQ(postedCount("ShowDuGuideMsg"), 0);

    // 49, one below: steady, "+24％".
    replyEdited(23009, [](Json::Value& m) { m["newattr"]["newTong"] = 49; });
    EXPECT_EQ(layer->getPercentLabel(0)->getString(), "+24％");
    // The blink of the previous roll began with this label at opacity 0, so ending it must also
    // bring the label back to full opacity.
    EXPECT_EQ(layer->getPercentLabel(0)->getOpacity(), 255);
    EXPECT_EQ(layer->getCapMarker(0)->getOpacity(), 0);
    EXPECT_FALSE(blinking(layer->getCapMarker(0)));
    EXPECT_FALSE(blinking(layer->getPercentLabel(0)));
}

TEST_F(BreakOutLayerTest, KeepLeavesTheValuesAndReplaceTakesTheNewOnes) {
    reply(23008);
    reply(23009);
    ASSERT_TRUE(tapAfterFrame(layer->getButton(BreakOutLayer::kKeepId)));
    // The second argument carries the decision: 0 keeps the current values, 1 takes the new ones.
    EXPECT_EQ(commands(23010).back().args, (std::vector<std::string>{"3001", "0"}));
    reply(23010);
    EXPECT_EQ(texts(&BreakOutLayer::getCurrentLabel), (std::vector<std::string>{"(+12)+6％", "(+20)+10％", "(+7)+3％"}));
    EXPECT_EQ(texts(&BreakOutLayer::getNewLabel), std::vector<std::string>(3, ""));
    EXPECT_EQ(texts(&BreakOutLayer::getPercentLabel), std::vector<std::string>(3, ""));
    EXPECT_EQ(layer->getCapMarker(0)->getOpacity(), 0);
    EXPECT_FALSE(blinking(layer->getCapMarker(0)));
    EXPECT_TRUE(on(BreakOutLayer::kRollId));
    EXPECT_FALSE(on(BreakOutLayer::kKeepId));
    EXPECT_EQ(effectCount("Music/gUp.ogg"), 0u);

    // Keeping dropped the first roll, so another is needed before there is anything to replace.
    reply(23009);
    ASSERT_TRUE(tapAfterFrame(layer->getButton(BreakOutLayer::kReplaceId)));
    EXPECT_EQ(commands(23010).back().args, (std::vector<std::string>{"3001", "1"}));
    reply(23010);
    EXPECT_EQ(texts(&BreakOutLayer::getCurrentLabel), (std::vector<std::string>{"(+50)+25％", "(+15)+7％", "(+7)+3％"}));
    // The stored number has to change along with the label, because later rolls are compared with
    // it.
    EXPECT_EQ(layer->getCurrentBonus(1), 15);
    EXPECT_EQ(texts(&BreakOutLayer::getNewLabel), std::vector<std::string>(3, ""));
    EXPECT_EQ(effectCount("Music/gUp.ogg"), 1u);
    // The next roll is coloured against the replaced values.
    replyEdited(23009, [](Json::Value& m) { m["newattr"]["newYong"] = 15; });
    // 15 equals the replaced value; against the old 20 it would be red.
    EXPECT_EQ(layer->getNewLabel(1)->getColor(), kYellow);
}

TEST_F(BreakOutLayerTest, ARollLeftPendingComesBackOnOpening) {
    // No 23009 is delivered here: the pending roll arrives inside the 23008 reply itself.
    reply(23008, {}, {"breakout-pending"});
    EXPECT_FALSE(on(BreakOutLayer::kRollId));
    EXPECT_TRUE(on(BreakOutLayer::kKeepId));
    EXPECT_TRUE(on(BreakOutLayer::kReplaceId));
    EXPECT_EQ(texts(&BreakOutLayer::getNewLabel), (std::vector<std::string>{"(+50)", "(+15)", "(+7)"}));
    EXPECT_TRUE(blinking(layer->getCapMarker(0)));
    EXPECT_EQ(layer->getFreeLabel()->getString(), "1/3");
    // A reply that says nothing of it offers no roll to keep or replace.
    replyEdited(23008, [](Json::Value& m) { m.removeMember("refreshable"); });
    EXPECT_TRUE(on(BreakOutLayer::kRollId));
    EXPECT_FALSE(on(BreakOutLayer::kReplaceId));
}

TEST_F(BreakOutLayerTest, ARefusedRollIsToastedAndStaysIdle) {
    reply(23008);
    harness().posts().clear();
    replyWith(23009, R"({"m":{"message":"今日免费次数已用完","freeCount":0,"todayFreeCount":3}})");
    EXPECT_EQ(takeToast(), "今日免费次数已用完");
    // The free count is updated even though the roll was refused.
    EXPECT_EQ(layer->getFreeLabel()->getString(), "0/3");
    EXPECT_TRUE(on(BreakOutLayer::kRollId));
    EXPECT_FALSE(on(BreakOutLayer::kKeepId));
    EXPECT_EQ(texts(&BreakOutLayer::getNewLabel), std::vector<std::string>(3, ""));
    EXPECT_EQ(postedCount(GeneralMainLayer::kRefreshCoinMsg), 0);
    // Without "freeCount" the allowance stays as it was.
    replyWith(23009, R"({"m":{"newattr":{},"message":"元宝不足"}})");
    EXPECT_EQ(takeToast(), "元宝不足");
    EXPECT_EQ(layer->getFreeLabel()->getString(), "0/3");
}

TEST_F(BreakOutLayerTest, LowLevelPlayersNudgeTheStoryGuide) {
    // Level 25 is the last that nudges and 26 the first that does not.
    const struct {
        int level;
        int nudges;
    } cases[] = {{25, 3}, {26, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        // The tab was opened at level 30, so a level taken once at opening would give no nudges
        // here.
        GlobalData::Instance()->setlevel(c.level);
        reply(23008);
        reply(23009);
        // Clears what the setup replies posted; the count then covers the replace, roll and help
        // steps, matching the three nudges expected.
        harness().posts().clear();
        // The pending roll must be settled first, since the roll button tapped next is off until
        // 23010 is answered.
        ASSERT_TRUE(tapAfterFrame(layer->getButton(BreakOutLayer::kReplaceId)));
        reply(23010);
        ASSERT_TRUE(tapAfterFrame(layer->getButton(BreakOutLayer::kRollId)));
        ASSERT_TRUE(tapAfterFrame(layer->getHelpButton()));
        EXPECT_TRUE(commands(23012).back().args.empty());
        reply(23012);
        EXPECT_EQ(postedCount("ShowDuGuideMsg"), c.nudges);
        auto* help = onScene<ServiceShowFAQInfoDialog>();
        ASSERT_NE(help, nullptr);
        EXPECT_EQ(help->getParent(), scene());
        // Finding the text at position 0 checks only how the help begins.
        EXPECT_EQ(help->getTextLabel()->getLabel()->getString().rfind("1.突破可以重新随机", 0), 0u);
        // The dialog hangs on the scene and not on the layer, so it is removed by hand; otherwise
        // the next pass could find this one again.
        help->removeFromParentAndCleanup(true);
    }
}

} // namespace
