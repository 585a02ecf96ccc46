// The team dungeon's screen and its boss list over the wire: bottom entry 3,
// the boss rows, refreshes, the help text and the token dialog.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "GameHeadLayer.h"
#include "engine/labels/LabelTTF.h"
#include "engine/platform/NotificationCenter.h"
#include "game/team/TeamTestSupport.h"
#include "service/ServiceShowFAQInfoDialog.h"
#include "support/ProbeScreen.h"
#include "team/TeamNotices.h"
#include "ui/BaseButton.h"
#include "ui/VariableLabelTTF.h"

namespace {

using namespace teamtest;

// Runs the dungeon screen against prepared server replies: openDungeon brings it up with a given
// boss list, taps and notices then drive it, and the tests check tables, toasts and outgoing
// commands. The challenge test follows control from a boss row to the team list and back. A second
// fixture starts from a team list that ends with status 2 and follows the token dialog from
// purchase to challenge. Flags, notice counts and message handlers outlive a single screen, so the
// tests take counts before an action and compare the difference.
class DuMainLayerTest : public DungeonTest {};

TEST_F(DuMainLayerTest, EntryThreeOpensTheBossListAtTheLevel) {
    DuMainLayer* dungeon = openDungeon(bossList({boss(1001, "董卓"), boss(1002, "吕布")}));
    ASSERT_NE(dungeon, nullptr);
    EXPECT_EQ(MainMenuLayer::getTopLayer(), dungeon);
    EXPECT_EQ(hub()->getCurrentEntry(), MainMenuLayer::kDungeon);
    EXPECT_TRUE(GameHeadLayer::m_instance->isVisible());
    EXPECT_EQ(GameHeadLayer::m_instance->getTitle()->queryText(), "image:0029_0007.png");
    EXPECT_EQ(dungeon->getClipHeight(), 240 + 130);
    EXPECT_EQ(Flags::now(), kInDungeon);
    ASSERT_NE(dungeon->getBossList(), nullptr);
    EXPECT_EQ(dungeon->getBossList()->getTag(), DuMainLayer::kListTag);

    // Home again: the screen goes, and the flag with it.
    goHome();
    EXPECT_EQ(DuMainLayer::getInstance(), nullptr);
    EXPECT_EQ(Flags::now(), kNoTeam);

    // One level below the 20 that the toast names, so this is the highest level that is still
    // refused.
    GlobalData::Instance()->setlevel(19);
    // The tap itself must land: the refusal comes from the entry's handler as a toast, not from a
    // button that ignores touches.
    ASSERT_TRUE(tap(hub()->getEntry(MainMenuLayer::kDungeon)));
    EXPECT_EQ(DuMainLayer::getInstance(), nullptr);
    ASSERT_FALSE(toasts().empty());
    EXPECT_EQ(toasts().back(), "主公，角色等级达到20级方可进入副本系统");
}

// A table has max(bosses, 2) rows, and no table is made for zero bosses. One boss therefore gives
// two rows with the boss in the upper one, while three give exactly three.
TEST_F(DuMainLayerTest, RowsFillFromTheTopWithAtLeastTwo) {
    struct Case {
        int bosses;
        int rows;  // -1: no table
    };
    for (Case c : {Case{0, -1}, Case{1, 2}, Case{3, 3}}) {
        SCOPED_TRACE(c.bosses);
        std::vector<Json::Value> bosses;
        // Ids count up from 1001 in list order, so finding 1001 in row 0 below proves that the
        // first boss of the reply stands at the top.
        for (int i = 0; i < c.bosses; ++i) bosses.push_back(boss(1001 + i, i == 0 ? "董卓" : "吕布"));
        ASSERT_NE(openDungeon(bossList(bosses, 2, 5)), nullptr);
        engine::TableView* table = bossListLayer()->getTableView();
        // A null table is right here because this layer has never had a boss to show. The next
        // test covers an empty reply that arrives after a filled one.
        if (c.rows < 0) {
            EXPECT_EQ(table, nullptr);
        } else {
            ASSERT_NE(table, nullptr);
            EXPECT_EQ(table->numberOfCells(), c.rows);
            EXPECT_EQ(table->getViewSize(), engine::Size(303, 260));
            EXPECT_EQ(table->getPosition(), engine::Point(160 - 140, 240 - 170));
            DuListBar* top = bossRow(0);
            ASSERT_NE(top, nullptr);
            EXPECT_EQ(top->getChallengeButton()->getID(), 1001);
            EXPECT_NE(testsupport::findByText(top, "董卓        LV:"), nullptr);
            // The lower row of a single boss is empty: background and plate only.
            if (c.bosses == 1) {
                DuListBar* below = bossRow(1);
                ASSERT_NE(below, nullptr);
                EXPECT_EQ(below->getChallengeButton(), nullptr);
                EXPECT_EQ(below->getChildrenCount(), 1u);
            }
        }
        // Leaves the dungeon so that the next case starts with a new boss list; a table kept from
        // this one would spoil the counts.
        goHome();
    }
}

TEST_F(DuMainLayerTest, AnEmptyListKeepsTheShownOneAndRefreshesKeepTheScroll) {
    openDungeon(bossList({boss(1001, "董卓"), boss(1002, "吕布"), boss(1003, "张角")}));
    DuListLayer* list = bossListLayer();
    engine::TableView* table = list->getTableView();
    ASSERT_NE(table, nullptr);
    // Scrolled to the bottom of the three rows.
    table->setContentOffset(engine::Point(0, 0));

    // An empty reply must not clear anything: the same table object, the count and the records all
    // stay as the three-boss reply left them.
    push(DuListLayer::kMsgBossList, bossList({}));
    EXPECT_EQ(list->getTableView(), table);
    EXPECT_EQ(list->getBossCount(), 3);
    EXPECT_EQ(list->getRecords()->count(), 3u);

    // The notice makes the list ask the server again, and the reply below carries the same three
    // bosses, so the scroll position has no reason to move.
    TeamNotices::post(TeamNotices::kRefreshBossList);
    answer(DuListLayer::kMsgBossList, bossList({boss(1001, "董卓"), boss(1002, "吕布"), boss(1003, "张角")}));
    // Goes through the list instead of the pointer taken earlier, so the check holds whether the
    // refresh reused the table or made another.
    ASSERT_NE(list->getTableView(), nullptr);
    EXPECT_EQ(list->getTableView()->getContentOffset().y, 0);
    // A shorter list cannot stand further down than its limits.
    push(DuListLayer::kMsgBossList, bossList({boss(1001, "董卓")}));
    EXPECT_EQ(list->getTableView()->getContentOffset().y, 0);
    EXPECT_EQ(list->getTableView()->numberOfCells(), 2);
}

// The guide flag is set before the dungeon opens, so it is already in force when the reply builds
// the table. Three bosses give the table rows that could otherwise be dragged.
TEST_F(DuMainLayerTest, TheSoftGuideHoldsTheTableStill) {
    GlobalData::Instance()->setIsCopyGuideLayer(true);
    openDungeon(bossList({boss(1001, "董卓"), boss(1002, "吕布"), boss(1003, "张角")}));
    ASSERT_NE(bossListLayer()->getTableView(), nullptr);
    EXPECT_FALSE(bossListLayer()->getTableView()->isTouchEnabled());
    // Put back by hand because the flag lives in the GlobalData singleton and not in the dungeon
    // screen.
    GlobalData::Instance()->setIsCopyGuideLayer(false);
}

TEST_F(DuMainLayerTest, AChallengeOpensTheTeamListOnlyForABossOpenToThePlayer) {
    openDungeon(bossList({boss(1001, "董卓"), boss(1002, "吕布", 0)}));
    // Taken before both taps: the total of guides + 1 further down also shows that the refused
    // challenge posts no guide message.
    const std::size_t guides = postCount("ShowDuGuideMsg");
    // Row 1 holds the boss built with 0 as its last argument, which closes it to the player. Its
    // button still takes the tap and answers with a toast.
    ASSERT_TRUE(tap(bossRow(1)->getChallengeButton()));
    EXPECT_EQ(toasts().back(), "你当前的等级不足，无法挑战");
    EXPECT_EQ(teams(), nullptr);
    EXPECT_TRUE(bossListLayer()->isVisible());

    ASSERT_TRUE(tap(bossRow(0)->getChallengeButton()));
    ASSERT_NE(teams(), nullptr);
    EXPECT_EQ(teams()->getBossId(), 1001);
    EXPECT_EQ(teams()->getMode(), DuTeamLayer::kModeFree);
    EXPECT_FALSE(bossListLayer()->isVisible());
    EXPECT_EQ(postCount("ShowDuGuideMsg"), guides + 1);
    auto asked = waitForCommand(DuTeamLayer::kMsgList);
    ASSERT_TRUE(asked.has_value());
    EXPECT_EQ(asked->args, std::vector<std::string>{"1001"});

    // "DuMainLayer_MSG" "1" brings the list back and asks again.
    push(DuTeamLayer::kMsgList, teamList({}));
    TeamNotices::post(TeamNotices::kDuMain, "1");
    EXPECT_TRUE(bossListLayer()->isVisible());
    EXPECT_TRUE(waitForCommand(DuListLayer::kMsgBossList).has_value());
}

// The text carries %s and %n to show that it reaches the dialog as plain text. Taken as a printf
// format, those specifiers would refer to arguments that do not exist.
TEST_F(DuMainLayerTest, HelpShowsTheServersText) {
    openDungeon(bossList({boss(1001, "董卓")}));
    ASSERT_TRUE(tap(bossListLayer()->getHelpButton()));
    answer(DuListLayer::kMsgHelp, R"({"m":{"content":"组队副本说明 %s %n"}})");
    auto* help = testsupport::findFirstOf<ServiceShowFAQInfoDialog>(harness().scene());
    ASSERT_NE(help, nullptr);
    // The dialog hangs on the scene itself, not on the boss list that asked for the text.
    EXPECT_EQ(help->getParent(), harness().scene());
    EXPECT_NE(testsupport::findByTextContaining(help, "组队副本说明 %s %n"), nullptr);
}

// Reaches the dialog the way the game does, through a status 2 reply to the team list, which also
// puts a fresh boss list beneath it.
class BuyTokenDialogTest : public DungeonTest {
protected:
    // The token dialog from a team list of status 2.
    BuyTokenDialog* openDialog(int tokens) {
        // The count is spliced in as a bare number and the two braces close "m" and the whole
        // object: 2 tokens end the text with "propCount":2}}.
        openTeams(R"({"m":{"status":2,"propId":7001,"bossId":1001,"propCount":)" + std::to_string(tokens) + "}}");
        // The fresh boss list asks as it is made.
        answer(DuListLayer::kMsgBossList, bossList({boss(1001, "董卓")}));
        return tokenDialog();
    }
    // Reads the number the player sees, not the stored count. A missing label gives an empty
    // string, which fails the comparison instead of crashing; the dialog itself must be open.
    std::string shownCount() {
        engine::LabelTTF* count = tokenDialog()->getCountLabel()->getLabelByID(1);
        return count ? count->getString() : std::string();
    }
};

// Walks one dialog through a failed purchase, a successful one and the challenge. The shown count
// goes 0, 0, 1, and the confirm button accepts touches only once a token is there.
TEST_F(BuyTokenDialogTest, NoTokenThenOneBoughtThenTheChallengeInModeTwo) {
    BuyTokenDialog* dialog = openDialog(0);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getParent(), DuMainLayer::getInstance());
    EXPECT_EQ(teams(), nullptr);
    EXPECT_TRUE(bossListLayer()->isVisible());
    EXPECT_EQ(shownCount(), "0");
    // Frames are run before the button state is read, here and at the later checks of getIsTouch.
    harness().stepFrames(2);
    EXPECT_FALSE(dialog->getConfirmButton()->getIsTouch());

    ASSERT_TRUE(tap(dialog->getBuyButton()));
    auto buy = waitForCommand(BuyTokenDialog::kMsgBuy);
    ASSERT_TRUE(buy.has_value());
    // 7001 is the propId from the status 2 reply, so the dialog must have kept it.
    EXPECT_EQ(buy->args, (std::vector<std::string>{"7001", "1"}));
    push(BuyTokenDialog::kMsgBuy, R"({"m":{"status":3}})");
    EXPECT_EQ(toasts().back(), "元宝不足，购买副本令牌失败");
    EXPECT_EQ(shownCount(), "0");
    // Every reply lets the boss list under the dialog ask again.
    answer(DuListLayer::kMsgBossList, bossList({boss(1001, "董卓")}));

    ASSERT_TRUE(tap(dialog->getBuyButton()));
    answer(BuyTokenDialog::kMsgBuy, R"({"m":{"status":1}})");
    EXPECT_EQ(toasts().back(), "购买副本令牌成功");
    EXPECT_EQ(shownCount(), "1");
    answer(DuListLayer::kMsgBossList, bossList({boss(1001, "董卓")}));
    harness().stepFrames(2);
    ASSERT_TRUE(dialog->getConfirmButton()->getIsTouch());

    const std::size_t guides = postCount("ShowDuGuideMsg");
    ASSERT_TRUE(tap(dialog->getConfirmButton()));
    EXPECT_EQ(tokenDialog(), nullptr);
    ASSERT_NE(teams(), nullptr);
    EXPECT_EQ(teams()->getMode(), DuTeamLayer::kModeToken);
    EXPECT_EQ(postCount("ShowDuGuideMsg"), guides + 1);
    // The list asks with 60033; the dialog's leaving lets the hidden boss list ask too.
    const std::vector<long long> ids = sentIds();
    // Order does not matter, so the ids are searched and not compared as a list. The absence of
    // kMsgList shows that the token mode asks with its own message alone.
    EXPECT_NE(std::find(ids.begin(), ids.end(), DuTeamLayer::kMsgTokenList), ids.end());
    EXPECT_NE(std::find(ids.begin(), ids.end(), DuListLayer::kMsgBossList), ids.end());
    EXPECT_EQ(std::find(ids.begin(), ids.end(), DuTeamLayer::kMsgList), ids.end());
    EXPECT_FALSE(bossListLayer()->isVisible());
}

TEST_F(BuyTokenDialogTest, ItHolds39302WhileOpenAndGivesItBack) {
    // Another holder of the purchase reply, such as the bag.
    auto* earlier = testsupport::ProbeScreen::create(BuyTokenDialog::kMsgBuy, false);
    // Registered before the dialog opens, so the dialog has an earlier holder to displace and
    // later to restore.
    harness().scene()->addChild(earlier);
    BuyTokenDialog* dialog = openDialog(2);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(SocketDataAndLoad::findMsgObj(BuyTokenDialog::kMsgBuy), dialog);
    harness().stepFrames(2);
    EXPECT_TRUE(dialog->getConfirmButton()->getIsTouch());
    // An unknown status changes nothing.
    const std::size_t shown = toasts().size();
    // Status 2 is neither the success (1) nor the shortage (3) tested above: no toast appears and
    // the two tokens remain.
    push(BuyTokenDialog::kMsgBuy, R"({"m":{"status":2}})");
    EXPECT_EQ(toasts().size(), shown);
    EXPECT_EQ(dialog->getTokenCount(), 2);

    ASSERT_TRUE(tap(dialog->getCloseButton()));
    EXPECT_EQ(tokenDialog(), nullptr);
    EXPECT_EQ(SocketDataAndLoad::findMsgObj(BuyTokenDialog::kMsgBuy), earlier);
    push(BuyTokenDialog::kMsgBuy, R"({"m":{"status":1}})");
    // Two purchase replies were pushed in this test. The first went to the open dialog, so the
    // probe counts just the one sent after closing.
    EXPECT_EQ(earlier->received, 1);
}

} // namespace
