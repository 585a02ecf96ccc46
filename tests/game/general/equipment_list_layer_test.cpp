// The items for one slot (39107): the counter and the hint of an empty
// list, the worn item chosen at first, the rows, and confirming: nothing
// for the item already worn, a question first for one worn by another
// general, the last choice otherwise.
#include "general/EquipmentListLayer.h"

#include "base/GlobalData.h"
#include "engine/labels/LabelTTF.h"
#include "engine/platform/NotificationCenter.h"
#include "game/general/GeneralsTestSupport.h"
#include "support/FeatureScreenTest.h"
#include "general/EquipmentListBar.h"
#include "socket/InputMessage.h"
#include "ui/GeneralNotioceDialog.h"
#include "ui/RadioButton.h"
#include "ui/VariableLabelTTF.h"

namespace {

using generaltest::fixtureReply;
using generaltest::jsonText;
using generaltest::rowText;

// Drives the list layer on its own: the detail screen is not there, so a confirmed choice shows up
// as a posted message and not as a wear request. The tests read the list's parent after it has
// left the hub, which is why open() passes it to keep().
class EquipmentListLayerTest : public testsupport::FeatureScreenTest {
protected:
    // wornId is what the slot holds at the start, an item id or kEmptySlot. The reply is released
    // here once showList() has read it, so the list must not need the message afterwards.
    void open(const std::string& body, int slot, int wornId) {
        list = EquipmentListLayer::create();
        ASSERT_NE(list, nullptr);
        InputMessage* reply = testsupport::makeMessage(39107, body);
        list->showList(reply, slot, wornId);
        reply->release();
        MainMenuLayer::addLayer(list, true);
        keep(list);
        harness().step(0.05f);
        // Whatever opening posted is dropped, so counts and chosen() cover the test's own taps.
        harness().posts().clear();
    }
    // The scroll comes first because rowAt() gives null for a row that is not built. A failed
    // ASSERT leaves just this helper, not the calling test.
    void choose(int idx) {
        scrollToCell(list->getTable(), idx, EquipmentListLayer::kCellHeight);
        ASSERT_NE(list->rowAt(idx), nullptr);
        ASSERT_TRUE(tapAfterFrame(list->rowAt(idx)->getChoice()));
    }
    // Returns the texts in the order they were posted. Comparing with a one-element vector
    // therefore also proves that the choice was sent once and not twice.
    std::vector<std::string> chosen() {
        std::vector<std::string> out;
        for (const auto& p : harness().posts())
            if (p.name == EquipmentListLayer::kChosenMsg) out.push_back(p.text);
        return out;
    }
    EquipmentListLayer* list = nullptr;
};

TEST_F(EquipmentListLayerTest, AnEmptyListSaysWhereToGetOneAndConfirmingCloses) {
    const struct {
        int slot;
        const char* counter;
        const char* hint;
    } cases[] = {{1, "当前有0件武器", "您当前没有武器,完成任务即有机会获得"},
                 {5, "当前有0件披风", "您当前没有披风,完成活动-三国战役即有机会获得"},
                 {7, "当前有0件帽子", "您当前没有帽子,完成活动-三国战役即有机会获得"}};
    for (const auto& c : cases) {
        open(R"({"m":{"generalName":"赵云","equipdto":[]}})", c.slot, EquipmentListLayer::kEmptySlot);
        EXPECT_EQ(rowText(list->getCounter()), c.counter);
        // The counter is made of several labels; label 1 is the number between the two pieces of
        // text and has its own colour.
        EXPECT_EQ(list->getCounter()->getLabelByID(1)->getColor(), engine::colors::green);
        EXPECT_EQ(rowText(list->getHint()), c.hint);
        // With no items the table still has four cells, so the cell count says nothing about the
        // number of items.
        EXPECT_EQ(list->getTable()->numberOfCells(), 4);
        // With nothing to choose from, confirming closes the list. With items but no choice it
        // stays open and toasts, as the last test shows.
        ASSERT_TRUE(tapAfterFrame(list->getEnsureButton()));
        EXPECT_EQ(list->getParent(), nullptr) << c.slot;
        EXPECT_TRUE(chosen().empty());
    }
}

TEST_F(EquipmentListLayerTest, RowsShowTheCandidatesWithTheWornOneChosen) {
    open(jsonText(fixtureReply(39107, {"3001", "1"})), 1, 5001);
    EXPECT_EQ(rowText(list->getCounter()), "当前有3件武器");
    EXPECT_EQ(list->getHint(), nullptr);
    EXPECT_EQ(list->getGeneralName(), "赵云");
    EquipmentListBar* worn = list->rowAt(0);
    ASSERT_NE(worn, nullptr);
    // A worn item's name is followed by its wearer in brackets; the free one in row 2 shows the
    // bare name.
    EXPECT_NE(labelWithText(worn, "青釭剑(赵云)"), nullptr);
    EXPECT_EQ(labelWithText(worn, "青釭剑(赵云)")->getColor(), engine::Color3B(177, 101, 255));
    EXPECT_NE(labelWithText(worn, "普通攻击+320"), nullptr);
    EXPECT_NE(labelWithText(worn, "12"), nullptr);
    EXPECT_EQ(rowText(testsupport::findFirstOf<VariableLabelTTF>(worn)), "武将6级可穿戴");
    EXPECT_EQ(worn->getPicture()->getID(), 6);
    // The chosen row's radio button reports its own id, 5001. Row 2 must not report 5012, or two
    // rows would look chosen.
    EXPECT_EQ(worn->getChoice()->getSelectedId(), 5001);
    EXPECT_NE(labelWithText(list->rowAt(2), "铁剑"), nullptr);
    EXPECT_NE(list->rowAt(2)->getChoice()->getSelectedId(), 5012);

    // Confirming the worn item at once closes the list and sends nothing.
    ASSERT_TRUE(tapAfterFrame(list->getEnsureButton()));
    EXPECT_EQ(list->getParent(), nullptr);
    EXPECT_TRUE(chosen().empty());
}

TEST_F(EquipmentListLayerTest, AnItemWornElsewhereIsAskedAboutFirst) {
    GlobalData::Instance()->setguideStep(1);
    open(jsonText(fixtureReply(39107, {"3001", "1"})), 1, 5001);
    choose(1);
    // open() cleared the posts, so this one message comes from the choice made at guide step 1.
    EXPECT_EQ(postedCount("GuideMsg"), 1);
    EXPECT_TRUE(list->isWornElsewhere());
    ASSERT_TRUE(tapAfterFrame(list->getEnsureButton()));
    auto* ask = testsupport::findFirstOf<GeneralNotioceDialog>(list);
    ASSERT_NE(ask, nullptr);
    // The question names the chosen item and the general who would receive it, not the one wearing
    // it now.
    EXPECT_NE(labelWithText(ask, "确定将(青龙偃月刀)装备替换给(赵云)武将装备吗？"), nullptr);
    EXPECT_TRUE(chosen().empty());
    // Cancel only closes the question.
    ASSERT_TRUE(tapAfterFrame(ask->getCancelButton()));
    EXPECT_EQ(list->getParent(), hub);
    EXPECT_EQ(testsupport::findFirstOf<GeneralNotioceDialog>(list), nullptr);
    // Cancelling keeps the choice of row 1, so confirming again brings the same question and not
    // the toast for a missing choice.
    ASSERT_TRUE(tapAfterFrame(list->getEnsureButton()));
    ask = testsupport::findFirstOf<GeneralNotioceDialog>(list);
    ASSERT_NE(ask, nullptr);
    ASSERT_TRUE(tapAfterFrame(ask->getSureButton()));
    EXPECT_EQ(chosen(), std::vector<std::string>{"5011"});
    EXPECT_EQ(list->getParent(), nullptr);
}

TEST_F(EquipmentListLayerTest, AFreeItemIsTakenAtOnceAndOnlyTheLastChoiceCounts) {
    open(jsonText(fixtureReply(39107, {"3001", "1"})), 1, 5001);
    choose(1);
    choose(2);
    // Row 1 is worn by another general and row 2 is free. The second choice must reset the flag as
    // well as the id, or 5012 would raise the question meant for 5011.
    EXPECT_FALSE(list->isWornElsewhere());
    ASSERT_TRUE(tapAfterFrame(list->getEnsureButton()));
    EXPECT_EQ(chosen(), std::vector<std::string>{"5012"});
    EXPECT_EQ(list->getParent(), nullptr);
}

TEST_F(EquipmentListLayerTest, WithoutAChoiceTheListAsksForOne) {
    open(jsonText(fixtureReply(39107, {"3001", "1"})), 1, EquipmentListLayer::kEmptySlot);
    // The three items are there, but with kEmptySlot as the worn id none of them is chosen
    // beforehand.
    EXPECT_EQ(list->getSelectedId(), EquipmentListLayer::kNone);
    ASSERT_TRUE(tapAfterFrame(list->getEnsureButton()));
    EXPECT_EQ(takeToast(), "请先选择装备");
    EXPECT_EQ(list->getParent(), hub);
    EXPECT_TRUE(chosen().empty());
}

} // namespace
