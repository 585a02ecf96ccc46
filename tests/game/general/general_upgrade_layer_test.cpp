// The shared general picker: filled from 20015 and 23006 (which it holds
// while it is up) or by its opener, single and multiple choice, the limit of
// eight, tick-all, its answers and the ways it closes without one.
#include "general/GeneralUpgradeLayer.h"

#include "GameHeadLayer.h"
#include "base/GlobalData.h"
#include "engine/labels/LabelTTF.h"
#include "engine/platform/NotificationCenter.h"
#include "game/general/GeneralsTestSupport.h"
#include "support/FeatureScreenTest.h"
#include "general/GeneralInfoFrame.h"
#include "general/GeneralUpgradeListBar.h"
#include "socket/GameCommand.h"
#include "socket/InputMessage.h"
#include "team/TeamButtonMsgLayer.h"
#include "ui/MultipleButton.h"
#include "ui/RadioButton.h"
#include "ui/VariableLabelTTF.h"

namespace {

using generaltest::rowText;
using generaltest::generalsOf;
using generaltest::jsonText;

// Keeps the multiple answer's ids as they are posted (the array is gone after).
class AnswerCatcher : public engine::Node {
public:
    // The object is autoreleased, so the caller has to add it to a node for it to last until the
    // answer is posted. It listens from creation on.
    static AnswerCatcher* create() {
        auto* c = new AnswerCatcher();
        c->autorelease();
        engine::NotificationCenter::getInstance()->addObserver(c, callfuncO_selector(AnswerCatcher::onAnswer),
                                                               GeneralUpgradeLayer::kMultipleAnswerMsg);
        return c;
    }
    // Writes each id followed by a semicolon, so 101 and 102 give "101;102;". A post without an
    // array is recorded as empty text and so still counts as an answer.
    void onAnswer(engine::Ref* object) {
        std::string joined;
        if (auto* ids = dynamic_cast<engine::Array*>(object)) {
            for (engine::Ref* r : *ids) joined += static_cast<engine::String*>(r)->getString() + ";";
        }
        got.push_back(joined);
    }
    // The observer has to be removed before the object is gone, or the next answer would call into
    // freed memory.
    ~AnswerCatcher() override { engine::NotificationCenter::getInstance()->removeObserver(this, GeneralUpgradeLayer::kMultipleAnswerMsg); }
    // One entry for each post, so comparing the whole vector also checks that the answer came only
    // once.
    std::vector<std::string> got;
};

// The picker is opened in a mode, filled by a reply or by fill(), and then worked through its rows
// and buttons. Its single answer is read from the recorded posts, the multiple one through
// AnswerCatcher.
class GeneralUpgradeLayerTest : public testsupport::FeatureScreenTest {
protected:
    // The mode is set before the picker goes on the hub. keep() holds the picker, because it takes
    // itself off when it answers or closes and the tests still read it afterwards.
    void open(int mode) {
        picker = GeneralUpgradeLayer::create();
        ASSERT_NE(picker, nullptr);
        picker->generalUpgrade(mode);
        MainMenuLayer::addLayer(picker, true);
        keep(picker);
        harness().step(0.05f);
    }
    // Fills the picker as the level-up tab does: its own reply handed over.
    void fill(const Json::Value& body) {
        // The message is handed straight to the picker without going through the reply handlers.
        // The test owns it and releases it once the picker has read it.
        InputMessage* msg = testsupport::makeMessage(23021, jsonText(body));
        picker->reflushFormation(msg);
        msg->release();
        harness().step(0.05f);
    }
    // Scrolls first, because a row out of view may have no bar. The result is null for an empty
    // cell.
    BaseButton* choiceOf(int idx) {
        scrollToCell(picker->getTable(), idx, GeneralUpgradeLayer::kCellHeight);
        GeneralUpgradeListBar* bar = picker->rowAt(idx);
        return bar ? bar->getChoice() : nullptr;
    }
    void press(int idx) { ASSERT_TRUE(tapAfterFrame(choiceOf(idx))); }
    // The texts posted under name.
    std::vector<std::string> answers(const char* name) {
        // Keeps the order of posting, so an answer sent twice shows up as two entries.
        std::vector<std::string> out;
        for (const auto& p : harness().posts())
            if (p.name == name) out.push_back(p.text);
        return out;
    }
    // An open picker has a parent. This can be asked after closing only because open() kept a
    // reference.
    bool isOpen() const { return picker->getParent() != nullptr; }
    GeneralUpgradeLayer* picker = nullptr;
};

TEST_F(GeneralUpgradeLayerTest, TheFormationsPickerFillsFromTwentyThousandFifteenAndAnswersOneId) {
    // Another receiver takes both replies first, so the test can see the picker take them over and
    // give them back.
    testsupport::Opener* earlier = testsupport::Opener::create();
    hub->addChild(earlier);
    SocketDataAndLoad::registerOnMsg(20015, earlier, msg_selector(testsupport::Opener::onReply));
    SocketDataAndLoad::registerOnMsg(23006, earlier, msg_selector(testsupport::Opener::onReply));
    open(GeneralUpgradeLayer::kSingle);
    EXPECT_FALSE(GameHeadLayer::getInstance()->isVisible());
    EXPECT_EQ(SocketDataAndLoad::findMsgObj(20015), picker);
    EXPECT_EQ(SocketDataAndLoad::findMsgObj(23006), picker);
    reply(20015);
    // While the picker is up, the earlier receiver gets nothing.
    EXPECT_TRUE(earlier->replies.empty());
    EXPECT_EQ(picker->getShownCount(), 3);
    EXPECT_EQ(rowText(picker->getCountLabel()), "当前有3个武将");
    // Three generals are padded to four cells, and the count label still says three. The spare
    // cell has no bar, so rowAt(3) is null.
    EXPECT_EQ(picker->getTable()->numberOfCells(), 4);
    EXPECT_EQ(picker->rowAt(3), nullptr);

    GeneralUpgradeListBar* first = picker->rowAt(0);
    ASSERT_NE(first, nullptr);
    EXPECT_NE(labelWithText(first, "张飞"), nullptr);
    EXPECT_EQ(labelWithText(first, "张飞")->getColor(), engine::Color3B(255, 222, 0));
    for (const char* text : {"28", "统:", "80", "勇:", "97", "智:", "30", "经验", "+300"})
        EXPECT_NE(labelWithText(first, text), nullptr) << text;
    ASSERT_NE(dynamic_cast<RadioButton*>(first->getChoice()), nullptr);
    EXPECT_EQ(first->getChoice()->getID(), 3004);

    // Nothing chosen: a toast and the picker stays.
    harness().posts().clear();
    ASSERT_TRUE(tapAfterFrame(picker->getEnsureButton()));
    EXPECT_EQ(takeToast(), "请先选择武将");
    EXPECT_TRUE(isOpen());
    // Row 2 holds the third general, 3006, and that id is the text of the answer.
    press(2);
    EXPECT_EQ(picker->getChosenId(), 3006);
    ASSERT_TRUE(tapAfterFrame(picker->getEnsureButton()));
    EXPECT_EQ(answers(GeneralUpgradeLayer::kRadioAnswerMsg), std::vector<std::string>{"3006"});
    EXPECT_FALSE(isOpen());
    // Its replies go back to whoever held them before.
    reply(20015);
    // The second command is checked as well, since each of the two handlers has to be given back.
    replyWith(23006, jsonText(generalsOf(1)));
    EXPECT_EQ(earlier->replies, (std::vector<int>{20015, 23006}));
}

// open() is not used here, because its keep() would hold a second reference and the picker could
// not go away during its own button's callback.
TEST_F(GeneralUpgradeLayerTest, ThePickerAnsweringFromItsOwnButtonLivesUntilTheCallbackReturns) {
    picker = GeneralUpgradeLayer::create();
    picker->generalUpgrade(GeneralUpgradeLayer::kSingle);
    MainMenuLayer::addLayer(picker, true);
    // The rank-up tab's list comes as 23006, in the picker's own form.
    replyWith(23006, jsonText(generaltest::fixtureReply(20015)));
    // The hub holds the only reference: the answer's removal drops it.
    engine::AutoreleasePool::getInstance()->drain();
    ASSERT_TRUE(tapAfterFrame(picker->rowAt(0)->getChoice()));
    harness().posts().clear();
    ASSERT_TRUE(tapAfterFrame(picker->getEnsureButton()));
    EXPECT_EQ(answers(GeneralUpgradeLayer::kRadioAnswerMsg), std::vector<std::string>{"3004"});
    // The picker may already be deleted, so the hub is searched and the old pointer is left alone.
    EXPECT_EQ(testsupport::findFirstOf<GeneralUpgradeLayer>(hub), nullptr);
}

TEST_F(GeneralUpgradeLayerTest, TheMaskedGeneralIsLeftOut) {
    open(GeneralUpgradeLayer::kSingle);
    // The mask is set before the list arrives. One of the three generals is dropped, the count
    // falls to 2 and the rows close up: 3006 moves from row 2 to row 1.
    picker->setMaskID(3005);
    reply(20015);
    EXPECT_EQ(picker->getShownCount(), 2);
    EXPECT_EQ(rowText(picker->getCountLabel()), "当前有2个武将");
    EXPECT_EQ(picker->rowAt(0)->getChoice()->getID(), 3004);
    EXPECT_EQ(picker->rowAt(1)->getChoice()->getID(), 3006);
}

TEST_F(GeneralUpgradeLayerTest, AnEmptyListInMultipleModeClosesWithoutAnswer) {
    open(GeneralUpgradeLayer::kMultiple);
    ASSERT_NE(picker->getAllButton(), nullptr);
    EXPECT_EQ(picker->getAllButton()->getBtnName()->getString(), "一键勾选");
    fill(generalsOf(0));
    EXPECT_EQ(rowText(picker->getCountLabel()), "当前有0个武将");
    EXPECT_EQ(picker->getTable()->numberOfCells(), 4);
    harness().posts().clear();
    // With no generals to choose from, confirming closes the picker without a toast. In the single
    // choice above, where there were generals but none was chosen, it stayed open.
    ASSERT_TRUE(tapAfterFrame(picker->getEnsureButton()));
    EXPECT_FALSE(isOpen());
    EXPECT_EQ(postedCount(GeneralUpgradeLayer::kMultipleAnswerMsg), 0);
    EXPECT_TRUE(toasts().empty());
}

TEST_F(GeneralUpgradeLayerTest, EightPreTickedLeaveNoRoomForMore) {
    picker = GeneralUpgradeLayer::create();
    keep(picker);
    std::vector<std::string> earlier;
    // The ids 100 to 107 match rows 0 to 7 of the list filled in below.
    for (int i = 0; i < 8; ++i) earlier.push_back(std::to_string(100 + i));
    // The earlier choice is handed over before the mode and the list, so the rows are built with
    // their ticks already set.
    picker->alreadySelectedID(GameCommand::args(earlier));
    picker->generalUpgrade(GeneralUpgradeLayer::kMultiple);
    fill(generalsOf(12));
    MainMenuLayer::addLayer(picker, true);
    harness().step(0.05f);
    EXPECT_EQ(rowText(picker->getChosenLabel()), "已选择8个");
    auto* box = dynamic_cast<MultipleButton*>(choiceOf(0));
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->getBtnStatus());
    // The box knows the picker's total, not just its own state: with 8 of 8 taken it can refuse
    // another tick by itself.
    EXPECT_EQ(box->getCurrentCount(), 8);
    EXPECT_EQ(box->getMaxCount(), 8);

    ASSERT_TRUE(tapAfterFrame(picker->getAllButton()));
    // No place is left, so tick-all adds nothing.
    EXPECT_EQ(picker->getChosenIds().size(), 8u);
    // Row 9 is general 109, which is not among the eight, so its box starts unticked and would be
    // the ninth choice.
    auto* ninth = dynamic_cast<MultipleButton*>(choiceOf(9));
    ASSERT_NE(ninth, nullptr);
    EXPECT_FALSE(ninth->getBtnStatus());
    ASSERT_TRUE(tapAfterFrame(ninth));
    EXPECT_FALSE(ninth->getBtnStatus());
    EXPECT_EQ(takeToast(), "每次升级最多只能选择8张武将卡");
}

TEST_F(GeneralUpgradeLayerTest, TickAllTicksRowsInListOrderAndTicksSurviveAScroll) {
    open(GeneralUpgradeLayer::kMultiple);
    fill(generalsOf(10));
    press(1);
    ASSERT_TRUE(tapAfterFrame(picker->getAllButton()));
    // The tick made by hand stays first. Tick-all then goes down the list, skips 101 and stops at
    // eight, so 108 and 109 stay unticked.
    EXPECT_EQ(picker->getChosenIds(), (std::vector<int>{101, 100, 102, 103, 104, 105, 106, 107}));
    EXPECT_EQ(rowText(picker->getChosenLabel()), "已选择8个");
    // A row scrolled out of view and back is built again, still ticked.
    auto* last = dynamic_cast<MultipleButton*>(choiceOf(9));
    ASSERT_NE(last, nullptr);
    EXPECT_FALSE(last->getBtnStatus());
    auto* top = dynamic_cast<MultipleButton*>(choiceOf(0));
    ASSERT_NE(top, nullptr);
    EXPECT_TRUE(top->getBtnStatus());
}

TEST_F(GeneralUpgradeLayerTest, UntickingAndTickingAgainMovesTheIdLast) {
    // The guide step has to be set before the presses, as the GuideMsg posts counted below depend
    // on it.
    GlobalData::Instance()->setguideStep(5);
    open(GeneralUpgradeLayer::kMultiple);
    fill(generalsOf(4));
    harness().posts().clear();
    for (int idx : {0, 1, 2}) press(idx);
    // One post for each of the three ticks.
    EXPECT_EQ(postedCount("GuideMsg"), 3);
    press(0);
    // Unticking takes 100 out and the others close up. Ticking it again appends it, which gives
    // the order 101, 102, 100 in the answer.
    EXPECT_EQ(picker->getChosenIds(), (std::vector<int>{101, 102}));
    press(0);
    EXPECT_EQ(rowText(picker->getChosenLabel()), "已选择3个");
    // Cleared so that the single GuideMsg counted next is the one from confirming.
    harness().posts().clear();
    AnswerCatcher* catcher = AnswerCatcher::create();
    // The hub keeps the catcher alive, and it has to be listening before the button is pressed.
    hub->addChild(catcher);
    ASSERT_TRUE(tapAfterFrame(picker->getEnsureButton()));
    EXPECT_EQ(postedCount("GuideMsg"), 1);
    EXPECT_EQ(catcher->got, std::vector<std::string>{"101;102;100;"});
    EXPECT_FALSE(isOpen());
}

TEST_F(GeneralUpgradeLayerTest, AGeneralsHeadShowsItsCard) {
    open(GeneralUpgradeLayer::kSingle);
    reply(20015);
    GeneralUpgradeListBar* row = picker->rowAt(2);
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(tapAfterFrame(row->getHeadButton()));
    auto* card = dynamic_cast<GeneralInfoFrame*>(MainMenuLayer::getTopLayer());
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(harness().logContains("武将信息"));
    EXPECT_FALSE(GameHeadLayer::getInstance()->isVisible());
    // The picker keeps the attack type as its number: 马超's 2 is "技能".
    EXPECT_NE(labelWithText(card, "技能"), nullptr);
    // The card's title is the name, three spaces and the level.
    EXPECT_NE(labelWithText(card, "马超   25"), nullptr);
}

TEST_F(GeneralUpgradeLayerTest, ClosingWithoutAnAnswer) {
    const struct {
        const char* how;
        // Each way takes the picker as its argument, though the notice reaches it through the
        // notification center and doesn't need it.
        void (*close)(GeneralUpgradeLayer*);
    } cases[] = {
        {"the close button", [](GeneralUpgradeLayer* p) { p->closeBtnPressed(nullptr, 0); }},
        {"back to the boss list",
         [](GeneralUpgradeLayer*) {
             engine::NotificationCenter::getInstance()->postNotification(TeamButtonMsgLayer::kBackToBossListMsg);
         }},
    };
    for (const auto& c : cases) {
        // The picker of the round before has closed, so each round opens and fills a new one.
        open(GeneralUpgradeLayer::kSingle);
        reply(20015);
        // A general is chosen first, so the missing answer comes from the way of closing and not
        // from an empty choice.
        press(0);
        harness().posts().clear();
        c.close(picker);
        EXPECT_FALSE(isOpen()) << c.how;
        EXPECT_TRUE(answers(GeneralUpgradeLayer::kRadioAnswerMsg).empty()) << c.how;
        // Nobody held 20015 before this picker, so closing leaves it without a receiver.
        EXPECT_EQ(SocketDataAndLoad::findMsgObj(20015), nullptr) << c.how;
    }
}

} // namespace
