// The EXP-card list: the cards of 23032 from the top with empty rows under
// a short list, ticking by hand and all at once up to eight, and discarding
// the ticked cards (23033) with the reload after either answer.
#include "legacy/EXPCardLayer.h"

#include "base/GameBackLayer.h"
#include "base/RecordDict.h"
#include "game/legacy/LegacyScreenTest.h"
#include "general/GeneralUpgradeListBar.h"
#include "ui/MultipleButton.h"

namespace {

using legacytest::jsonText;

// The screen the list is embedded in: a full-screen hub screen.
class Embedding : public GameBackLayer {
public:
    ENGINE_CREATE_FUNC(Embedding)
};

class EXPCardLayerTest : public legacytest::LegacyTest {
protected:
    // The host has to be open before the list is added. The list is made with new, so it needs
    // init() and autorelease() by hand, and the host holds it from addChild() on.
    void SetUp() override {
        LegacyTest::SetUp();
        host = open(Embedding::create());
        // Nothing opens the list: an embedding screen builds it itself.
        list = new EXPCardLayer();
        ASSERT_TRUE(list->init());
        list->autorelease();
        host->addChild(list);
        harness().step(0.05f);
    }
    // Answers the list request with n cards whose ids count up from 100, so record r has id 100 +
    // r.
    void cards(int n) {
        replyWith(23032, jsonText(generaltest::generalsOf(n, 100, 3, "exps")));
        harness().step(0.05f);
    }
    // Gives the tick box of a card, counted from the top. Table rows count from the bottom, so
    // with 10 rows record 2 is row 10 - 1 - 2 = 7. It scrolls there first so the box can be
    // tapped, and returns null when the row has no bar.
    MultipleButton* box(int record) {
        const int idx = list->numberOfCellsInTableView(list->getTable()) - 1 - record;
        scrollToCell(list->getTable(), idx, EXPCardLayer::kRowHeight);
        GeneralUpgradeListBar* bar = list->rowAt(idx);
        return bar ? dynamic_cast<MultipleButton*>(bar->getChoice()) : nullptr;
    }
    Embedding* host = nullptr;
    EXPCardLayer* list = nullptr;
};

TEST_F(EXPCardLayerTest, CardsShowFromTheTopWithAtLeastFourRows) {
    ASSERT_EQ(commands(23032).size(), 1u);
    EXPECT_TRUE(lastArgs(23032).empty());
    cards(0);
    // An empty answer leaves no table at all, and the same answer further down takes away a table
    // that was already there.
    EXPECT_EQ(list->getTable(), nullptr);
    EXPECT_EQ(text(list->getCountLabel()), "0");

    cards(3);
    EXPECT_EQ(text(list->getCountLabel()), "3");
    ASSERT_NE(list->getTable(), nullptr);
    // Three cards are padded to four rows. Record 0 is row 3 at the top, and row 0 at the bottom
    // stays empty.
    EXPECT_EQ(list->getTable()->numberOfCells(), 4);
    for (int record = 0; record < 3; ++record) {
        GeneralUpgradeListBar* bar = list->rowAt(3 - record);
        ASSERT_NE(bar, nullptr) << record;
        EXPECT_EQ(RecordDict::number(bar->getRecord(), "generalid"), 100 + record);
        EXPECT_EQ(bar->getChoice()->getID(), 100 + record);
    }
    EXPECT_EQ(list->rowAt(0), nullptr);
    cards(0);
    EXPECT_EQ(list->getTable(), nullptr);
}

TEST_F(EXPCardLayerTest, TickAllTakesEightAndANinthTickIsRefused) {
    cards(10);
    // Ticking record 2 first shows that ticking all keeps earlier ticks in front: 102 stays first
    // and the rest fill up from the top, without adding 102 twice.
    ASSERT_TRUE(tapAfterFrame(box(2)));
    ASSERT_TRUE(tapAfterFrame(list->getTickAllButton()));
    EXPECT_EQ(list->getSelectedIds(), (std::vector<int>{102, 100, 101, 103, 104, 105, 106, 107}));
    // A second press neither unticks anything nor goes past eight.
    ASSERT_TRUE(tapAfterFrame(list->getTickAllButton()));
    EXPECT_EQ(list->getSelectedIds().size(), 8u);
    for (int record : {0, 7}) EXPECT_TRUE(box(record)->getBtnStatus()) << record;

    // Records 0 to 7 are ticked by now, so record 8 is the first one still free.
    MultipleButton* ninth = box(8);
    ASSERT_NE(ninth, nullptr);
    ASSERT_TRUE(tapAfterFrame(ninth));
    EXPECT_FALSE(ninth->getBtnStatus());
    EXPECT_EQ(list->getSelectedIds().size(), 8u);
    EXPECT_EQ(takeToast(), "每次最多只能删除8张经验卡");
    // Unticking one makes room again.
    ASSERT_TRUE(tapAfterFrame(box(0)));
    ASSERT_TRUE(tapAfterFrame(box(8)));
    // Unticking 100 closes its gap without reordering the others, and 108 joins at the end.
    EXPECT_EQ(list->getSelectedIds(), (std::vector<int>{102, 101, 103, 104, 105, 106, 107, 108}));
}

TEST_F(EXPCardLayerTest, DiscardSendsTheTicksInOrderAndReloadsAfterEitherAnswer) {
    cards(4);
    ASSERT_TRUE(tapAfterFrame(list->getDiscardButton()));
    EXPECT_EQ(takeToast(), "请至少选择一张经验卡");
    EXPECT_TRUE(commands(23033).empty());
    struct Case {
        const char* reply;
        const char* toast;
    };
    // Status 1 is the only success here; status 0 and an "m" that is no object both count as
    // failure.
    for (const Case& c : {Case{R"({"m":{"status":1}})", "丢弃成功"}, Case{R"({"m":{"status":0}})", "丢弃失败"},
                          Case{R"({"m":"x"})", "丢弃失败"}}) {
        // The lower card is ticked first, so "103,101" proves that the ids go out in tick order
        // and not in list order.
        ASSERT_TRUE(tapAfterFrame(box(3)));
        ASSERT_TRUE(tapAfterFrame(box(1)));
        ASSERT_TRUE(tapAfterFrame(list->getDiscardButton()));
        EXPECT_EQ(lastArgs(23033), std::vector<std::string>{"103,101"});
        // Clears the log so that the one 23032 counted below is the reload caused by this answer.
        clearSent();
        replyWith(23033, c.reply);
        EXPECT_EQ(takeToast(), c.toast);
        EXPECT_EQ(commands(23032).size(), 1u);
        // The reloaded list has to come up without ticks, which also gives the next case a clean
        // start.
        cards(4);
        EXPECT_TRUE(list->getSelectedIds().empty());
        EXPECT_FALSE(box(3)->getBtnStatus());
    }
    // Removing the host takes the list with it, and both reply handlers must be gone by then.
    host->removeFromParentAndCleanup(true);
    for (int id : {23032, 23033}) EXPECT_EQ(SocketDataAndLoad::findMsgObj(id), nullptr);
}

} // namespace
