// The sweep panel without a server: its figures, the log line, the count box
// and its tick, buying pills and closing.
#include <gtest/gtest.h>

#include "engine/labels/LabelTTF.h"
#include "engine/views/ScrollView.h"
#include "game/mission/MissionTestSupport.h"
#include "mission/BatchLayer.h"
#include "store/BuyDialog.h"
#include "store/MoneyNoticeLayer.h"
#include "support/EditBoxTyping.h"
#include "ui/GameEditBox.h"
#include "ui/GameLabelTTF.h"

namespace missiontest {
namespace {

// Holds an open panel whose commands are recorded and not sent. Replies are handed straight to its
// handlers, so a test decides when an answer comes and what it says.
class BatchLayerTest : public CampaignTest {
protected:
    void SetUp() override {
        CampaignTest::SetUp();
        // Comes before the panel is made, so that its request for the figures is among the
        // recorded commands.
        recordCommands();
        panel = BatchLayer::create(10301);
        ASSERT_NE(panel, nullptr);
        MainMenuLayer::addLayer(panel, false);
        // The figures the tests expect, such as 80 stamina and a limit of 5, come from this reply.
        deliver(BatchLayer::kFiguresMsg, fixtureReply(20021));
        harness().stepFrames(1);
    }
    void TearDown() override {
        // The typing helper goes first, while the screen it typed into still stands.
        typing.reset();
        CampaignTest::TearDown();
    }
    // A tag without a label gives "missing", which fails a comparison and does not crash.
    std::string figure(int tag) const {
        auto* label = dynamic_cast<engine::LabelTTF*>(panel->getFigures()->getChildByTag(tag));
        return label ? label->getString() : "missing";
    }
    // Types into the count box as the keyboard does and ends the editing.
    void typeCount(const std::string& text) {
        ASSERT_TRUE(harness().tapNode(panel->getCountBox()));
        // The old text has to go first, or the new digits would be added to it. The size counts
        // bytes, which equals the key presses as long as the box holds digits. Return then ends
        // the editing, and that is when the panel looks at the count.
        ASSERT_TRUE(typing->backspace(static_cast<int>(panel->getCountBox()->getText().size())));
        ASSERT_TRUE(typing->type(text));
        ASSERT_TRUE(typing->pressReturn());
        harness().stepFrames(1);
    }

    BatchLayer* panel = nullptr;
    std::unique_ptr<testsupport::EditBoxTyping> typing = std::make_unique<testsupport::EditBoxTyping>();
};

TEST_F(BatchLayerTest, ShowsTheFiguresAndAsksForThemWithTheFixedArgument) {
    EXPECT_EQ(sent(BatchLayer::kFiguresMsg), (std::vector<std::vector<std::string>>{{"1201"}}));
    EXPECT_EQ(figure(BatchLayer::kGoldTag), "5100");
    EXPECT_EQ(figure(BatchLayer::kPillCountTag), "2");
    EXPECT_NE(testsupport::findByText(panel, "80/120"), nullptr);
    EXPECT_NE(testsupport::findByText(panel, "120000"), nullptr);
    // Matches 80 stamina at 5 a sweep: 80 / 5 = 16. The sweep fixture shows the same cost, going
    // from 80 to 75.
    EXPECT_EQ(panel->getAffordable(), 16);
    EXPECT_FLOAT_EQ(panel->getInterval(), 2);
    EXPECT_EQ(panel->getPurchaseLimit(), 5);
    EXPECT_EQ(panel->getCountBox()->getText(), "1");
    EXPECT_EQ(panel->getStartButton()->getID(), BatchLayer::kIdle);
    // The campaign's parts were asked to hide.
    EXPECT_EQ(postedCount("MISSION_SPRITE_ISVISIBLE"), 1);
}

TEST_F(BatchLayerTest, TheLogLineNamesTheRewardsInTheirColours) {
    // The line is built from the number and the reply alone, so no run is needed to check it.
    Json::Value m = fixtureReply(20022)["m"];
    EXPECT_EQ(BatchLayer::sweepLine(2, m),
              "第<font color=\"#00ff00\">2</font>次扫荡，<font color=\"#00ff00\">战斗胜利</font>，获得基础奖励: "
              "1400银币，320经验。<font color=\"#ff0000\">特别奖励: </font><font color=\"#b165ff\">青釭剑</font>x1、"
              "<font color=\"#71eab5\">体力丹</font>x2。");
    m["isLose"] = 1;
    // Without items the whole special part is left out, heading included, and the line ends after
    // the experience.
    m["items"] = Json::arrayValue;
    EXPECT_EQ(BatchLayer::sweepLine(1, m),
              "第<font color=\"#00ff00\">1</font>次扫荡，<font color=\"#ff0000\">战斗失败</font>，获得基础奖励: "
              "1400银币，320经验。");
    // A name that holds markup must come out escaped, or it would change the colours of the log.
    // The item has no count, which reads as x0, and the quality 9 takes the colour #fff584.
    Json::Value sneaky;
    sneaky["items"][0]["name"] = "<font color=\"#000000\">x";
    sneaky["items"][0]["quality"] = 9;
    EXPECT_NE(BatchLayer::sweepLine(1, sneaky).find("<font color=\"#fff584\">&lt;font color=&quot;#000000&quot;&gt;x</font>x0。"),
              std::string::npos);

    // Each answered sweep adds a line at the bottom; older lines move up,
    // also when two answers come within the half second of a move.
    harness().posts().clear();
    // The same call starts a run when the panel is idle and stops it when one is going. The count
    // box still holds "1".
    panel->startBatch(panel->getStartButton(), 0);
    deliver(BatchLayer::kSweepMsg, fixtureReply(20022));
    deliver(BatchLayer::kSweepMsg, fixtureReply(20022));
    // Longer than the half second of a move, shorter than the 2 s interval, so the lines have
    // settled and the run has not reached its next tick.
    harness().step(0.6f);
    engine::Node* log = panel->getLogView()->getContainer();
    ASSERT_EQ(log->getChildrenCount(), 2u);
    const float second = log->getChildren()[1]->getContentSize().height;
    // The newest line sits at its own height, and the older one above it at the sum of both:
    // heights of 40 and 30 would give 30 for the newer and 70 for the older.
    EXPECT_FLOAT_EQ(log->getChildren()[1]->getPositionY(), second);
    EXPECT_FLOAT_EQ(log->getChildren()[0]->getPositionY(), second + log->getChildren()[0]->getContentSize().height);
    // An answer is counted when it arrives, whatever was asked for, hence 2 of 1 here. The end of
    // a run is decided at the tick and not in the reply.
    EXPECT_EQ(panel->getDone(), 2);
    EXPECT_EQ(panel->getProgressLabel()->getText(),
              "<font color=\"#ff0000\">2</font><font color=\"#00ff00\">/1</font>");
    EXPECT_EQ(figure(BatchLayer::kGoldTag), "5100");
    EXPECT_NE(testsupport::findByText(panel, "75/120"), nullptr);
    // The running caption.
    auto* caption = dynamic_cast<BaseButton*>(panel->getChildByTag(BatchLayer::kCaptionTag));
    ASSERT_NE(caption, nullptr);
    ASSERT_NE(caption->getTopImg(), nullptr);
    EXPECT_EQ(caption->getTopImg()->queryText(), "image:0004_0085.png");
    EXPECT_EQ(caption->getOpacity(), 0);
    // A new run starts with an empty log.
    panel->startBatch(panel->getStartButton(), 0);
    // The press just before stopped the run, and the caption's picture went with it. The next
    // press starts a new one, which clears the log and its height.
    EXPECT_EQ(caption->getTopImg(), nullptr);
    panel->startBatch(panel->getStartButton(), 0);
    EXPECT_EQ(log->getChildrenCount(), 0u);
    EXPECT_EQ(panel->getLogTotalHeight(), 0);
    // Stops the run again, as the batching flag lives in the global data and outlasts the panel.
    panel->startBatch(panel->getStartButton(), 0);
}

TEST_F(BatchLayerTest, TheTickFollowsTheCountAndTheStamina) {
    // 16 sweeps affordable.
    typeCount("20");
    EXPECT_TRUE(panel->isTicked()) << "20 is more than the stamina allows";
    typeCount("3");
    EXPECT_FALSE(panel->isTicked());
    panel->clickBtnSet(nullptr, 0);
    EXPECT_TRUE(panel->isTicked());
    // The tick was set by hand before this. Ending the edit clears a tick that is set, even though
    // 20 is above the 16 affordable; the same count ticked an empty box earlier.
    typeCount("20");
    EXPECT_FALSE(panel->isTicked()) << "ticked by hand, the end of editing unticks it";
    panel->clickBtnSet(nullptr, 0);
    // The press before ticks the box, and this one unticks it. Unticking with 20 in the box lowers
    // the count to 16.
    panel->clickBtnSet(nullptr, 0);
    EXPECT_FALSE(panel->isTicked());
    EXPECT_EQ(panel->getCountBox()->getText(), "16") << "unticking lowers the count to what the stamina allows";
    // The count is capped at 99, which is still above 16, so the box is ticked again and shows its
    // picture.
    typeCount("1000");
    EXPECT_EQ(panel->getCountBox()->getText(), "99");
    ASSERT_NE(panel->getCheckBox()->getTopImg(), nullptr);
    EXPECT_EQ(panel->getCheckBox()->getTopImg()->queryText(), "image:0008_0001.png");
}

TEST_F(BatchLayerTest, PillsBoughtWhateverTheAnswer) {
    GlobalData::setUserGold(480);
    struct Case {
        int status;
        const char* pills;
        int limit;
        const char* toast;
        bool prompt;
    };
    // The cases build on each other: the first moves the pills from 2 to 1 and the limit from 5 to
    // 4, and the other two must leave both as they are.
    const Case cases[] = {
        {1, "1", 4, nullptr, false},
        {2, "1", 4, "vip等级不足", false},
        {3, "1", 4, nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        // A toast takes the touches for a while: the button's action itself.
        panel->buyTili(panel->getBuyButton(), BaseButton::kButtonEvent);
        auto* dialog = dynamic_cast<BuyDialog*>(panel->getChildByTag(BatchLayer::kBuyDialogTag));
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->getPropId(), 400012);
        EXPECT_EQ(dialog->getUnitPrice(), 20);
        // The dialog offers no more than the present limit: 5 the first time, 4 once the purchase
        // has gone through.
        EXPECT_EQ(dialog->getMaxCount(), panel->getPurchaseLimit());
        Json::Value reply = fixtureReply(39302);
        reply["m"]["status"] = c.status;
        // Refusals carry a limit of 9 and a count of 7, numbers that would show up in the panel if
        // it took them over without looking at the status.
        reply["m"]["propBuyLimit"] = c.status == 1 ? 4 : 9;
        reply["m"]["count"] = c.status == 1 ? 1 : 7;
        const std::size_t before = toasts().size();
        deliver(BuyDialog::kBuyMsg, reply);
        // The dialog closes on all three answers, so the next case can open a new one under the
        // same tag.
        EXPECT_EQ(panel->getChildByTag(BatchLayer::kBuyDialogTag), nullptr);
        EXPECT_EQ(figure(BatchLayer::kPillCountTag), c.pills);
        EXPECT_EQ(panel->getPurchaseLimit(), c.limit);
        if (c.toast) {
            ASSERT_EQ(toasts().size(), before + 1);
            EXPECT_EQ(toasts().back(), c.toast);
        }
        auto* prompt = testsupport::findFirstOf<MoneyNoticeLayer>(harness().scene());
        EXPECT_EQ(prompt != nullptr, c.prompt);
        if (prompt) prompt->closeCallback(nullptr, 0);
        harness().stepFrames(1);
    }
    EXPECT_EQ(figure(BatchLayer::kGoldTag), "480");
}

TEST_F(BatchLayerTest, ClosingWaitsForTheSweepToStop) {
    panel->startBatch(panel->getStartButton(), 0);
    ASSERT_TRUE(GlobalData::Instance()->getIsBatching());
    // The hub's menu refuses as well.
    hub->mainLayer(hub->getMenuItem(MainMenuLayer::kHome));
    panel->closeBtnPressed(nullptr, 0);
    // The second refusal restarts the first one's toast.
    EXPECT_EQ(toasts(), std::vector<std::string>{BatchLayer::kBusyText});
    // Both attempts to leave were turned down, so the panel still hangs on the hub.
    EXPECT_EQ(panel->getParent(), hub);
    panel->startBatch(panel->getStartButton(), 0);
    EXPECT_FALSE(GlobalData::Instance()->getIsBatching());
    EXPECT_EQ(panel->getStartButton()->getID(), BatchLayer::kIdle);
    harness().posts().clear();
    // Closing takes the panel off its parent, which could free it. The extra reference keeps it
    // readable until the release below.
    panel->retain();
    panel->closeBtnPressed(nullptr, 0);
    EXPECT_EQ(panel->getParent(), nullptr);
    EXPECT_EQ(postedCount("MISSION_SPRITE_ISVISIBLE"), 1);
    EXPECT_EQ(postedCount("MISSION_MAIN_LAYER_REFLESH_MISSION_LIST_MSG"), 1);
    // Its reply handler has to go too, or a late sweep answer would reach a closed panel.
    EXPECT_EQ(SocketDataAndLoad::findMsgObj(BatchLayer::kSweepMsg), nullptr);
    panel->release();
    // The menu works again.
    harness().step(3.0f);
    // The busy toast must have run out first; then an empty list after the press shows that the
    // menu did not refuse.
    ASSERT_TRUE(toasts().empty());
    hub->mainLayer(hub->getMenuItem(MainMenuLayer::kHome));
    EXPECT_TRUE(toasts().empty());
}

TEST_F(BatchLayerTest, ACountThatIsNoNumberEndsAtTheFirstTick) {
    for (const char* text : {"0", "ab"}) {
        SCOPED_TRACE(text);
        // Set directly, without the end of an edit, so the text reaches startBatch as it is.
        panel->getCountBox()->setText(text);
        panel->startBatch(panel->getStartButton(), 0);
        // The first tick comes within startBatch. With a count of 0, which "ab" also gives,
        // nothing is left to do, so the run ends before a request goes out, and the second text
        // starts from an idle panel.
        EXPECT_TRUE(sent(BatchLayer::kSweepMsg).empty());
        EXPECT_FALSE(GlobalData::Instance()->getIsBatching());
        EXPECT_EQ(panel->getStartButton()->getID(), BatchLayer::kIdle);
    }
}

} // namespace
} // namespace missiontest
