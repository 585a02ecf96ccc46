// The rank-up tab: the main card and stones of 23005, the two sacrifice
// slots filled through the picker (23006) or the match (23011), the start
// button's state, and the rank-up reply 23007: a refusal keeps everything,
// a success plays the show over a blocker and closes training onto the
// detail of the new general.
#include "general/EvolveLayer.h"

#include "GameHeadLayer.h"
#include "base/RecordDict.h"
#include "engine/platform/NotificationCenter.h"
#include "game/general/TrainingTestSupport.h"
#include "general/GeneralEquipmentLayer.h"
#include "general/GeneralUpgradeLayer.h"
#include "general/GeneralUpgradeListBar.h"
#include "service/ServiceShowFAQInfoDialog.h"
#include "socket/SocketDataAndLoad.h"
#include "socket/TopLayer.h"
#include "ui/ScrollTextLabel.h"

namespace {

using engine::Point;
using trainingtest::jsonText;

// Works on a stack of two screens, the general's detail below and training above it, because a
// successful rank-up closes the upper one and changes the general shown in the lower.
class EvolveLayerTest : public trainingtest::TrainingTest {
protected:
    // The order matters: the detail is opened and answered before training covers it, and 23005 is
    // answered only when the tab exists to receive it. Clearing the requests last leaves each test
    // with its own.
    void SetUp() override {
        TrainingTest::SetUp();
        // The detail below, as the rank-up button leaves it.
        detail = GeneralEquipmentLayer::create();
        ASSERT_NE(detail, nullptr);
        detail->setGeneralID(3001);
        MainMenuLayer::addLayer(detail, true);
        harness().step(0.05f);
        reply(23004);
        open(2);
        layer = tab<EvolveLayer>();
        ASSERT_NE(layer, nullptr);
        reply(23005);
        clearSent();
    }
    // Presses slot 1 or 2 and chooses the picker's row idx of the fixture 23006.
    void fillSlot(int slot, int idx) {
        ASSERT_TRUE(tapAfterFrame(layer->getButton(slot)));
        // Pressing a slot puts the picker on top; the reply that follows is meant for it and fills
        // its rows.
        GeneralUpgradeLayer* picker = shownPicker();
        ASSERT_NE(picker, nullptr);
        reply(23006);
        // idx counts the rows shown, not the entries of the reply. With 3101 in slot 1, row 1 of
        // slot 2's picker is 3103, since 3101 is left out and 3102 comes first.
        scrollToCell(picker->getTable(), idx, GeneralUpgradeLayer::kCellHeight);
        ASSERT_TRUE(tapAfterFrame(picker->rowAt(idx)->getChoice()));
        ASSERT_TRUE(tapAfterFrame(picker->getEnsureButton()));
        // Confirming must have closed the picker, or the next press would land on it and not on
        // the tab.
        ASSERT_EQ(MainMenuLayer::getTopLayer(), training);
    }
    // Null when something other than a picker is on top; callers that use the result for more than
    // a check rely on one being open.
    static GeneralUpgradeLayer* shownPicker() { return dynamic_cast<GeneralUpgradeLayer*>(MainMenuLayer::getTopLayer()); }
    // Returns the generals' ids as text in row order. A row that is not built gives a marker, so
    // the comparison fails with a readable list and no null is followed.
    static std::vector<std::string> rowNames(GeneralUpgradeLayer* picker) {
        std::vector<std::string> out;
        for (int i = 0; i < picker->getShownCount(); ++i) {
            GeneralUpgradeListBar* bar = picker->rowAt(i);
            out.push_back(bar ? RecordDict::text(bar->getRecord(), "generalid") : "(unbuilt)");
        }
        return out;
    }
    std::string slotImage(int slot) const { return imageOf(layer->getSlotPicture(slot)); }
    bool startOn() const { return layer->getButton(EvolveLayer::kStartId)->getIsTouch(); }
    // The blocker hangs on the scene and not on the tab, so it covers the buttons of all screens
    // below. Null when no show is running.
    static engine::Node* blocker() { return scene()->getChildByTag(EvolveLayer::kBlockerTag); }

    GeneralEquipmentLayer* detail = nullptr;
    EvolveLayer* layer = nullptr;
};

TEST_F(EvolveLayerTest, TheMainCardAndTheStones) {
    EXPECT_EQ(layer->getMainPicture(), "zhaoyun");
    EXPECT_EQ(imageOf(layer->getMainPictureSprite()), "WJ/TX/s_zhaoyun.jpg");
    EXPECT_EQ(layer->getStoneLabel()->getString(), "12");
    EXPECT_EQ(layer->getNeededLabel()->getString(), "3");
    // The needed count is filled in from the start but stays hidden until both slots hold a
    // general.
    EXPECT_FALSE(layer->getNeededLabel()->isVisible());
    EXPECT_EQ(slotImage(1), "0008_0052.png");
    EXPECT_EQ(slotImage(2), "0008_0052.png");
    EXPECT_FALSE(startOn());
}

TEST_F(EvolveLayerTest, EachSlotsPickerLeavesOutTheOtherSlotsGeneral) {
    fillSlot(1, 0);
    // The request names only the main general. The other slot's general is not sent, so leaving it
    // out is done here, on the rows of the reply.
    EXPECT_EQ(commands(23006).back().args, std::vector<std::string>{"3001"});
    EXPECT_EQ(layer->getSlotId(1), 3101);
    EXPECT_EQ(slotImage(1), "WJ/TX/s_zhaoyun.jpg");
    EXPECT_FALSE(startOn());
    // The picker handed 23006 back when it closed.
    const std::vector<int> ids = SocketDataAndLoad::registeredIds();
    EXPECT_EQ(std::find(ids.begin(), ids.end(), 23006), ids.end());

    ASSERT_TRUE(tapAfterFrame(layer->getButton(2)));
    reply(23006);
    EXPECT_EQ(rowNames(shownPicker()), (std::vector<std::string>{"3102", "3103"}));
    // Closing the picker without confirming leaves slot 2 as it was, and the next press opens a
    // new one.
    MainMenuLayer::removeLayer(shownPicker());
    fillSlot(2, 1);
    EXPECT_EQ(layer->getSlotId(2), 3103);
    EXPECT_TRUE(startOn());
    EXPECT_TRUE(layer->getNeededLabel()->isVisible());

    ASSERT_TRUE(tapAfterFrame(layer->getButton(1)));
    reply(23006);
    // Slot 1's own general 3101 is offered again, while 3103, now in slot 2, is missing: a picker
    // leaves out the other slot's general and not its own.
    EXPECT_EQ(rowNames(shownPicker()), (std::vector<std::string>{"3101", "3102"}));
}

TEST_F(EvolveLayerTest, OnlyAnAnswerToItsOwnSlotIsTaken) {
    // The picker's answer is a broadcast without a slot number. The tab takes it for the slot
    // pressed last, so with no press it must ignore the text.
    auto* nc = engine::NotificationCenter::getInstance();
    // Another screen's picker: no slot was pressed.
    nc->postNotification(GeneralUpgradeLayer::kRadioAnswerMsg, engine::String::create("3101"));
    EXPECT_EQ(layer->getSlotId(1), EvolveLayer::kEmpty);
    EXPECT_EQ(layer->getSlotId(2), EvolveLayer::kEmpty);
    // An answer that is no number empties the slot.
    fillSlot(2, 0);
    ASSERT_TRUE(tapAfterFrame(layer->getButton(2)));
    nc->postNotification(GeneralUpgradeLayer::kRadioAnswerMsg, engine::String::create("abc"));
    // The text is read as a number, and "abc" gives 0. The slot then counts as unfilled: the plain
    // picture returns and start goes off.
    EXPECT_EQ(layer->getSlotId(2), 0);
    EXPECT_EQ(slotImage(2), "0008_0052.png");
    EXPECT_FALSE(startOn());
}

TEST_F(EvolveLayerTest, TheMatchFillsBothSlotsOrNone) {
    ASSERT_TRUE(tapAfterFrame(layer->getButton(EvolveLayer::kMatchId)));
    // Like the picker's request, the match needs only the main general's id; the reply brings the
    // candidates for both slots.
    EXPECT_EQ(commands(23011).back().args, std::vector<std::string>{"3001"});
    reply(23011);
    EXPECT_EQ(layer->getSlotId(1), 3101);
    EXPECT_EQ(layer->getSlotId(2), 3102);
    EXPECT_EQ(slotImage(2), "WJ/TX/s_zhaoyun.jpg");
    EXPECT_TRUE(startOn());
    EXPECT_TRUE(layer->getNeededLabel()->isVisible());
    EXPECT_EQ(takeToast(), "(none)");

    // Three or more change nothing.
    replyWith(23011, jsonText(generaltest::generalsOf(3, 500)));
    // Both slots keep the pair of the first match, and no toast tells of it: the reply is dropped
    // whole, not cut down to two.
    EXPECT_EQ(layer->getSlotId(1), 3101);
    EXPECT_EQ(layer->getSlotId(2), 3102);
    EXPECT_EQ(takeToast(), "(none)");

    // One after slot 2 was filled by hand: slot 2 is emptied, start goes off.
    replyWith(23011, jsonText(generaltest::generalsOf(1, 700)));
    // The single general replaces 3101 in slot 1, so a short match overwrites the slots and does
    // not add to them.
    EXPECT_EQ(layer->getSlotId(1), 700);
    EXPECT_EQ(layer->getSlotId(2), EvolveLayer::kEmpty);
    EXPECT_EQ(slotImage(2), "0008_0052.png");
    EXPECT_FALSE(startOn());
    EXPECT_FALSE(layer->getNeededLabel()->isVisible());
    EXPECT_EQ(takeToast(), "缺少相同品质武将，无法匹配");

    replyWith(23011, R"({"m":{"generals":[]}})");
    // An empty match toasts the same text but touches nothing: slot 1 still holds the 700 of the
    // reply before.
    EXPECT_EQ(layer->getSlotId(1), 700);
    EXPECT_EQ(takeToast(), "缺少相同品质武将，无法匹配");
}

TEST_F(EvolveLayerTest, StartWithASlotEmptySendsNothing) {
    fillSlot(1, 0);
    clearSent();
    // The callback is called directly because the start button is off with one slot filled and a
    // tap would not reach it. This checks the callback's own guard, which must hold without the
    // button's state.
    layer->startCallback(nullptr, BaseButton::kButtonEvent);
    EXPECT_TRUE(commands(23007).empty());
    reply(23011);
    ASSERT_TRUE(tapAfterFrame(layer->getButton(EvolveLayer::kStartId)));
    ASSERT_EQ(commands(23007).size(), 1u);
    // The order is the main general first, then slot 1, then slot 2.
    EXPECT_EQ(commands(23007)[0].args, (std::vector<std::string>{"3001", "3101", "3102"}));
}

TEST_F(EvolveLayerTest, ARefusedRankUpKeepsTheScreenAndTheSlots) {
    reply(23011);
    // Cleared once before the loop, so the zero counts after it cover all three refusals together.
    harness().posts().clear();
    const struct {
        const char* body;
        const char* toast;
    } cases[] = {
        {R"({"m":{"status":0,"message":"祝福石不足"}})", "祝福石不足"},
        {R"({"m":{"status":2}})", "升阶失败"},
        {R"({"m":{}})", "升阶失败"},
    };
    // Status 0, status 2 and no status at all are each a refusal. The reply's message is shown if
    // there is one, a fixed text otherwise.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        replyWith(23007, c.body);
        EXPECT_EQ(takeToast(), c.toast);
        EXPECT_EQ(blocker(), nullptr);
        // A long wait: had a refusal started the show's timer, training would close within it.
        harness().step(5);
        EXPECT_EQ(MainMenuLayer::getTopLayer(), training);
        EXPECT_EQ(layer->getSlotId(1), 3101);
        EXPECT_EQ(layer->getSlotId(2), 3102);
        EXPECT_TRUE(startOn());
    }
    EXPECT_EQ(postedCount(GeneralEquipmentLayer::kPromotedMsg), 0);
    EXPECT_EQ(postedCount("GENERAL_UPGRADE_MSG"), 0);
    EXPECT_EQ(effectCount("Music/gUp.ogg"), 0u);
}

TEST_F(EvolveLayerTest, ASuccessPlaysTheShowAndLandsOnTheNewGeneral) {
    reply(23011);
    harness().posts().clear();
    clearSent();
    reply(23007);
    EXPECT_EQ(effectCount("Music/gUp.ogg"), 1u);
    // Twelve stones less the three needed leave 9. The label changes as soon as the reply comes,
    // not when the show ends.
    EXPECT_EQ(layer->getStoneLabel()->getString(), "9");
    EXPECT_FALSE(layer->getNeededLabel()->isVisible());
    // The message carries the new general's id as text. The detail below hears it while training
    // still covers it and has switched to 3201 before the show is over.
    EXPECT_EQ(postedTexts(GeneralEquipmentLayer::kPromotedMsg), std::vector<std::string>{"3201"});
    EXPECT_EQ(postedCount("GENERAL_UPGRADE_MSG"), 1);
    EXPECT_EQ(detail->getGeneralID(), 3201);

    ASSERT_NE(dynamic_cast<TopLayer*>(blocker()), nullptr);
    EXPECT_NE(testsupport::findFirstOf<engine::Sprite>(blocker()), nullptr);
    // Every touch is the blocker's.
    clearSent();
    ASSERT_TRUE(tapAfterFrame(layer->getButton(EvolveLayer::kStartId)));
    ASSERT_TRUE(tapAfterFrame(layer->getButton(EvolveLayer::kMatchId)));
    // Both taps are made on buttons that would otherwise send 23007 and 23011; an empty record
    // shows that neither got through.
    EXPECT_TRUE(hooks.sent.empty());

    // The first step stops 0.3 seconds before the show's end, with training still open; the next
    // 0.4 carry it past the end.
    harness().step(EvolveLayer::kShowSeconds - 0.3f);
    EXPECT_EQ(training->getParent(), hub);
    harness().step(0.4f);
    EXPECT_EQ(blocker(), nullptr);
    EXPECT_EQ(training->getParent(), nullptr);
    EXPECT_EQ(MainMenuLayer::getTopLayer(), detail);
    // The head layer stays hidden, since the detail and not the main screen is what comes back
    // into view.
    EXPECT_FALSE(GameHeadLayer::getInstance()->isVisible());
    EXPECT_EQ(postedCount(GeneralMainLayer::kClosedMsg), 1);
    // Closing training makes the detail ask for its general again. The request must name 3201, for
    // the old id was given up in the rank-up.
    EXPECT_EQ(lastArgs(23004), std::vector<std::string>{"3201"});
    // The show ran once: nothing more happens.
    harness().step(3);
    EXPECT_EQ(MainMenuLayer::getTopLayer(), detail);
}

TEST_F(EvolveLayerTest, ASuccessWithoutANewIdOnlyTellsTheList) {
    reply(23011);
    harness().posts().clear();
    // Status 1 is a success even without the new general's id. The show runs and training closes
    // as usual, but there is nothing to hand to the detail.
    replyWith(23007, R"({"m":{"status":1,"stone":2}})");
    EXPECT_EQ(postedCount(GeneralEquipmentLayer::kPromotedMsg), 0);
    EXPECT_EQ(postedCount("GENERAL_UPGRADE_MSG"), 1);
    EXPECT_EQ(detail->getGeneralID(), 3001);
    harness().step(EvolveLayer::kShowSeconds + 0.1f);
    EXPECT_EQ(MainMenuLayer::getTopLayer(), detail);
    // The detail still reloads when training closes, now with its old id 3001.
    EXPECT_EQ(lastArgs(23004), std::vector<std::string>{"3001"});
}

TEST_F(EvolveLayerTest, HelpShowsTheRules) {
    ASSERT_TRUE(tapAfterFrame(layer->getButton(EvolveLayer::kHelpId)));
    auto* help = onScene<ServiceShowFAQInfoDialog>();
    ASSERT_NE(help, nullptr);
    // The help lies on the scene itself, above the training screen, and its text is a constant, so
    // no request goes out.
    EXPECT_EQ(help->getParent(), scene());
    ASSERT_NE(help->getTextLabel(), nullptr);
    EXPECT_EQ(help->getTextLabel()->getLabel()->getString(), EvolveLayer::kHelpText);
    EXPECT_TRUE(hooks.sent.empty());
}

} // namespace
