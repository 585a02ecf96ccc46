// The team room's member list over the wire: the slots as the leader and as
// a member see them, the header, the row dialogs and their requests, the
// general change, auto fight and the kept scroll.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "GameHeadLayer.h"
#include "engine/labels/LabelTTF.h"
#include "engine/platform/NotificationCenter.h"
#include "general/GeneralInfoFrame.h"
#include "general/GeneralUpgradeLayer.h"
#include "general/GeneralUpgradeListBar.h"
#include "game/team/TeamTestSupport.h"
#include "support/GameFixtures.h"
#include "team/TeamListBarDialog.h"
#include "team/TeamNotices.h"
#include "ui/BaseButton.h"
#include "ui/CountDownLabel.h"
#include "ui/MultipleButton.h"

namespace {

using namespace teamtest;

// What a row shows: its buttons and whether a text is on it.
struct RowLook {
    // The tests fill this by position, so the order matters: {true, false, false, true} means a
    // general button and a remove button. Reordering the fields would silently change the meaning
    // of every expected look.
    bool general, leader, allocate, remove;
};

class TeamListLayerTest : public DungeonTest {
protected:
    // Reads a row's look from which buttons exist on it. A row that is not built records a failure
    // and gives four false flags, so a test that expects no buttons cannot pass on a missing row.
    RowLook look(int slot) {
        TeamListBar* row = slotRow(slot);
        EXPECT_NE(row, nullptr) << slot;
        if (!row) return {};
        return {row->getButton(TeamListBar::kGeneralId) != nullptr, row->getButton(TeamListBar::kLeaderId) != nullptr,
                row->getButton(TeamListBar::kAllocateId) != nullptr, row->getButton(TeamListBar::kRemoveId) != nullptr};
    }
    // A slot without a built row counts as not showing the text. Slots far down the list need
    // reveal() first.
    bool shows(int slot, const char* text) { return slotRow(slot) && testsupport::findByText(slotRow(slot), text); }
    // Gives an empty string when the row, the button or its caption is missing, so the comparison
    // fails with a readable text and no null pointer is followed.
    std::string caption(int slot, TeamListBar::ButtonId id) {
        BaseButton* b = slotRow(slot) ? slotRow(slot)->getButton(id) : nullptr;
        return b && b->getBtnName() ? b->getBtnName()->getString() : std::string();
    }
    // Scrolls the member table so that the slot's row is built.
    void reveal(int slot) {
        engine::TableView* t = members()->getTableView();
        // The smallest offset shows the first slots and offset 0 the last ones. So reveal(4) and
        // reveal(5) set y to 0, while slots 1 to 3 go back to the top of the list.
        t->setContentOffset(engine::Point(0, slot > 3 ? 0 : t->getMinContainerOffset().y));
    }
    // Counts how often one id occurs in what sentIds returns for the given ticks. Other requests
    // sent in the same time do not disturb the number.
    int countIds(long long id, int ticks = 2) {
        const std::vector<long long> ids = sentIds(ticks);
        return static_cast<int>(std::count(ids.begin(), ids.end(), id));
    }
};

// Compares field by field. A flag added to RowLook has to be added here too, or two differing
// looks would still count as equal.
bool operator==(const RowLook& a, const RowLook& b) {
    return a.general == b.general && a.leader == b.leader && a.allocate == b.allocate && a.remove == b.remove;
}

// The local player is 1024 and also the leader, in slot 1. Slot 3 is built with a last argument of
// 0, which stands for a player without a general, and slot 4 is left empty, so one state covers
// the kinds of row a leader meets.
TEST_F(TeamListLayerTest, TheLeaderSeesEveryActionButNeverHandsTheLeadToHimself) {
    openRoom(teamState(1024, {member(1, 1024, "本地主公"), member(2, 2048, "曹孟德"), member(3, 3072, "孙仲谋", 0)}));
    ASSERT_NE(members(), nullptr);
    EXPECT_TRUE(members()->isLeader());
    EXPECT_EQ(members()->getTableView()->numberOfCells(), TeamListLayer::kRows);
    EXPECT_EQ(members()->getTableView()->getViewSize(), engine::Size(320, 235));
    // The leader's own row offers the general change and the removal but no handing over of the
    // lead. The other players' rows offer the lead and the removal but no general change.
    EXPECT_TRUE(look(1) == (RowLook{true, false, false, true}));
    EXPECT_EQ(caption(1, TeamListBar::kGeneralId), "更换武将");
    EXPECT_TRUE(look(2) == (RowLook{false, true, false, true}));
    EXPECT_TRUE(look(3) == (RowLook{false, true, false, true}));
    EXPECT_TRUE(shows(3, "该玩家没有上阵武将！"));
    EXPECT_TRUE(shows(1, "(队长)"));
    EXPECT_FALSE(shows(2, "(队长)"));
    // A player without a general has a plain placeholder, no portrait.
    EXPECT_NE(slotRow(2)->getButton(TeamListBar::kPortraitId), nullptr);
    EXPECT_EQ(slotRow(3)->getButton(TeamListBar::kPortraitId), nullptr);
    reveal(4);
    // An empty slot can only be allotted. It has no player to remove or to make leader.
    EXPECT_TRUE(look(4) == (RowLook{false, false, true, false}));
    EXPECT_TRUE(shows(4, "当前位置为空，可邀请好友或其他玩家加入！"));
    EXPECT_EQ(slotRow(4)->getActionRecord()->valueForKey("index"), "4");
    EXPECT_EQ(slotRow(4)->getActionRecord()->valueForKey("teamId"), "t1");
    // The count makes sure that the record of an empty slot holds nothing besides the slot and the
    // team.
    EXPECT_EQ(slotRow(4)->getActionRecord()->count(), 2u);
    // The header: leader, target, auto fight.
    EXPECT_NE(testsupport::findByText(members()->getHeader(), "本地主公的队伍"), nullptr);
    EXPECT_NE(testsupport::findByText(members()->getHeader(), "董卓"), nullptr);
    EXPECT_NE(members()->getAutoFightBox(), nullptr);
}

// Here 2048 leads and the local player sits in slot 2 without a general. The own row is thus
// neither the first nor the leader's, which shows that the button follows the player and not the
// position.
TEST_F(TeamListLayerTest, AMemberSeesOnlyTheOwnGeneralChange) {
    openRoom(teamState(2048, {member(1, 2048, "曹孟德"), member(2, 1024, "本地主公", 0), member(3, 3072, "孙仲谋")}, 0));
    ASSERT_NE(members(), nullptr);
    EXPECT_FALSE(members()->isLeader());
    EXPECT_TRUE(look(1) == (RowLook{false, false, false, false}));
    EXPECT_TRUE(look(2) == (RowLook{true, false, false, false}));
    // The caption depends on whether a general is set: this slot has none and asks to choose one,
    // while a slot with a general offers to change it.
    EXPECT_EQ(caption(2, TeamListBar::kGeneralId), "选择武将");
    EXPECT_TRUE(shows(2, "您还没有上阵武将！"));
    EXPECT_TRUE(look(3) == (RowLook{false, false, false, false}));
    reveal(5);
    // For a member an empty slot has no allot button either, though it is the same kind of row
    // that gives the leader one.
    EXPECT_TRUE(look(5) == (RowLook{false, false, false, false}));
    EXPECT_EQ(members()->getAutoFightBox(), nullptr);

    // A member's settings and attack are refused on the client.
    const std::size_t shown = toasts().size();
    ASSERT_TRUE(tap(members()->getHeaderButton(TeamListLayer::kSettingsId)));
    ASSERT_TRUE(tap(members()->getHeaderButton(TeamListLayer::kAttackId)));
    // Both toasts are checked by position from the earlier count, so each button must bring its
    // own refusal, in the order of the taps.
    ASSERT_EQ(toasts().size(), shown + 2);
    EXPECT_EQ(toasts()[shown], "你不是队长，不能进行队伍设置");
    EXPECT_EQ(toasts()[shown + 1], "你不是队长，不能发动攻击");
    // The refusal has to come before any request, so nothing may have gone out for either tap.
    EXPECT_TRUE(sent(2).empty());
}

TEST_F(TeamListLayerTest, TheRowDialogsSendTheirRequestsAndEveryReplyToastsItsStatus) {
    openRoom(teamState(1024, {member(1, 1024, "本地主公"), member(2, 2048, "曹孟德")}));
    // One row button with the question it asks, the request its confirmation sends, and the toasts
    // for success and failure. Both buttons run through the same steps below.
    struct Case {
        TeamListBar::ButtonId button;
        const char* question;
        int id;
        std::vector<std::string> args;
        const char* ok;
        const char* failed;
    };
    // The second argument differs in kind: handing over the lead names the player by id, "2048",
    // while the removal names the slot, "2". Both were pressed on the same row.
    const Case cases[] = {
        {TeamListBar::kLeaderId, "确定要把队长权限移交给(曹孟德)玩家吗？", TeamListLayer::kMsgTransfer, {"t1", "2048"},
         "转让队长成功", "转让队长失败"},
        {TeamListBar::kRemoveId, "确定把玩家(曹孟德)从该位置移除吗？", TeamListLayer::kMsgClosePosition, {"t1", "2"},
         "关闭位置成功", "关闭位置失败"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        ASSERT_TRUE(tap(slotRow(2)->getButton(c.button)));
        auto* dialog = testsupport::findFirstOf<TeamListBarDialog>(harness().scene());
        ASSERT_NE(dialog, nullptr);
        // The dialog must hang on the scene itself and not somewhere inside the room. The search
        // above would find it at any depth, so the parent is checked separately.
        EXPECT_EQ(dialog->getParent(), harness().scene());
        EXPECT_EQ(dialog->getQuestion(), c.question);
        ASSERT_TRUE(tap(dialog->getConfirmButton()));
        // The dialog closes on confirmation, before any reply has been pushed.
        EXPECT_EQ(testsupport::findFirstOf<TeamListBarDialog>(harness().scene()), nullptr);
        auto asked = waitForCommand(c.id);
        ASSERT_TRUE(asked.has_value());
        EXPECT_EQ(asked->args, c.args);
        push(c.id, R"({"m":{"status":1}})");
        EXPECT_EQ(toasts().back(), c.ok);
        // A status that is not a number must count as a failure and still bring a toast.
        push(c.id, R"({"m":{"status":"no"}})");
        EXPECT_EQ(toasts().back(), c.failed);
    }
    // The allotment screen's choice goes out as it came.
    engine::Array* three = engine::Array::create();
    // The choice is posted as an array of strings, which become the request's arguments in the
    // same order: team, slot, player.
    for (const char* v : {"t1", "4", "5120"}) three->addObject(engine::String::create(v));
    engine::NotificationCenter::getInstance()->postNotification(TeamNotices::kAllocate, three);
    auto allot = waitForCommand(TeamListLayer::kMsgAllocate);
    ASSERT_TRUE(allot.has_value());
    EXPECT_EQ(allot->args, (std::vector<std::string>{"t1", "4", "5120"}));
    push(TeamListLayer::kMsgAllocate, R"({"m":{"status":1}})");
    EXPECT_EQ(toasts().back(), "分配位置成功");
    // None of them changes the list: only a team state does.
    EXPECT_TRUE(look(2) == (RowLook{false, true, false, true}));
}

TEST_F(TeamListLayerTest, TheOwnGeneralChangesThroughThePicker) {
    openRoom(teamState(1024, {member(1, 1024, "本地主公")}));
    // A choice with no change asked for sends nothing.
    TeamNotices::post(TeamNotices::kGeneralPicked, "3005");
    // A pick is a notification that any listener hears. Without a pending change the list must
    // ignore it, or a general chosen elsewhere would replace the one in the room.
    EXPECT_TRUE(sent(2).empty());

    ASSERT_TRUE(tap(slotRow(1)->getButton(TeamListBar::kGeneralId)));
    // The tap stores the slot here before the general list has arrived. This stored index supplies
    // the last argument of the replace request further down.
    EXPECT_EQ(members()->getPendingChange()->valueForKey("index"), "1");
    answer(TeamListLayer::kMsgGeneralList, testsupport::jsonText(testsupport::fixtureReply(TeamListLayer::kMsgGeneralList)));
    // The reply opens the picker over the room, the head bar hidden, filled from it.
    auto* picker = testsupport::findFirstOf<GeneralUpgradeLayer>(hub());
    ASSERT_NE(picker, nullptr);
    EXPECT_FALSE(GameHeadLayer::m_instance->isVisible());
    ASSERT_NE(picker->rowAt(0), nullptr);
    harness().stepFrames(1);
    ASSERT_TRUE(tap(picker->rowAt(0)->getChoice()));
    ASSERT_TRUE(tap(picker->getEnsureButton()));
    auto replace = waitForCommand(TeamListLayer::kMsgReplaceGeneral);
    ASSERT_TRUE(replace.has_value());
    // "3004" is the general picked in the first row of the fixture's list, and "1" is the slot
    // remembered from the tap. The picker itself only knows the general.
    EXPECT_EQ(replace->args, (std::vector<std::string>{"t1", "3004", "1"}));
    EXPECT_EQ(testsupport::findFirstOf<GeneralUpgradeLayer>(hub()), nullptr);
    // The change is spent: a pick made for another screen is not this slot's.
    TeamNotices::post(TeamNotices::kGeneralPicked, "3005");
    // Same notification as at the start and the same silence, this time because the first pick has
    // used up the pending change.
    EXPECT_TRUE(sent(2).empty());
    push(TeamListLayer::kMsgReplaceGeneral, R"({"m":{"status":1}})");
    EXPECT_EQ(toasts().back(), "更换武将成功");
    // A reply without any status is treated like a refused one.
    push(TeamListLayer::kMsgReplaceGeneral, R"({"m":{}})");
    EXPECT_EQ(toasts().back(), "更换武将失败");
}

TEST_F(TeamListLayerTest, ThePortraitOpensTheGeneralCard) {
    openRoom(teamState(1024, {member(1, 1024, "本地主公")}));
    ASSERT_TRUE(tap(slotRow(1)->getButton(TeamListBar::kPortraitId)));
    auto* card = testsupport::findFirstOf<GeneralInfoFrame>(hub());
    ASSERT_NE(card, nullptr);
    // The card is checked through the record the row keeps for it. Its values are read as text,
    // hence "30" and "5" and not numbers.
    engine::Dictionary* record = slotRow(1)->getCardRecord();
    EXPECT_EQ(record->valueForKey("generalname"), "赵云");
    EXPECT_EQ(record->valueForKey("generallevel"), "30");
    EXPECT_EQ(record->valueForKey("quality"), "5");
}

TEST_F(TeamListLayerTest, ATeamStateKeepsTheScrollAndAChatPanelResetsIt) {
    const std::string state = teamState(1024, {member(1, 1024, "本地主公"), member(2, 2048, "曹孟德")});
    openRoom(state);
    // Any offset away from both ends would do. It shows that pushing the same state again does not
    // throw the player back to the top of the list.
    members()->getTableView()->setContentOffset(engine::Point(0, -40));
    push(TeamListLayer::kMsgTeamPush, state);
    EXPECT_EQ(members()->getTableView()->getContentOffset().y, -40);

    TeamNotices::post(TeamNotices::kChatPanel, "1");
    EXPECT_EQ(members()->getListMode(), TeamListLayer::kShortList);
    // Fetched after the switch and not kept from before, so the checks read the table now in use.
    engine::TableView* table = members()->getTableView();
    EXPECT_EQ(table->getViewSize(), engine::Size(320, 160));
    // The short list stands at y 210 and the tall one, checked below, at y 130, so opening the
    // chat panel moves the list up by 80 points and cuts its height from 235 to 160.
    EXPECT_EQ(table->getPosition(), engine::Point(0, 240 - 30));
    // Unlike a team state, a change of mode goes back to the first slots, whatever offset was set
    // before.
    EXPECT_EQ(table->getContentOffset().y, table->getMinContainerOffset().y);
    TeamNotices::post(TeamNotices::kChatPanel, "0");
    EXPECT_EQ(members()->getListMode(), TeamListLayer::kTallList);
    EXPECT_EQ(members()->getTableView()->getPosition(), engine::Point(0, 240 - 110));
}

TEST_F(TeamListLayerTest, AutoFightAttacksASecondAfterEachTeamStateWithNoCountdown) {
    const std::string state = teamState(1024, {member(1, 1024, "本地主公")}, 0);
    openRoom(state);
    MultipleButton* box = members()->getAutoFightBox();
    ASSERT_NE(box, nullptr);
    // Off: the countdown's end only readies the leader.
    harness().step(1.1f);
    // The countdown is 0, yet the leader is ready only about a second after the state. With the
    // box off, being ready sends no attack.
    EXPECT_TRUE(members()->isReady());
    EXPECT_EQ(countIds(TeamListLayer::kMsgAttack), 0);
    // On while ready: at once.
    ASSERT_TRUE(tap(box));
    EXPECT_TRUE(members()->getAutoFight());
    auto now = waitForCommand(TeamListLayer::kMsgAttack, 4);
    ASSERT_TRUE(now.has_value());
    EXPECT_EQ(now->args, std::vector<std::string>{"t1"});
    push(TeamListLayer::kMsgAttack, R"({"m":{"status":1}})");

    // Two rounds show that the automatic attack is armed again by each new state and does not stop
    // after the first one.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        push(TeamListLayer::kMsgTeamPush, state);
        EXPECT_FALSE(members()->isReady());
        // The new state clears the ready flag but must leave the box ticked, otherwise the player
        // would have to switch it on before every fight.
        EXPECT_TRUE(members()->getAutoFightBox()->getBtnStatus());
        harness().step(0.7f);
        // Asks for a single tick where the default is two, as the second is still running: 0.7 has
        // passed, and the attack is due only at about 1.
        EXPECT_EQ(countIds(TeamListLayer::kMsgAttack, 1), 0);
        harness().step(0.4f);
        // Now 0.7 + 0.4 = 1.1 seconds have passed, and exactly one attack is expected, not one per
        // frame while the leader is ready.
        EXPECT_EQ(countIds(TeamListLayer::kMsgAttack), 1);
        push(TeamListLayer::kMsgAttack, R"({"m":{"status":1}})");
    }
    // A state that makes another player the leader turns it off.
    push(TeamListLayer::kMsgTeamPush, teamState(2048, {member(1, 2048, "曹孟德"), member(2, 1024, "本地主公")}, 0));
    EXPECT_FALSE(members()->getAutoFight());
    // Longer than the second after which an attack would have gone out, so the silence comes from
    // the lost lead and not from too short a wait.
    harness().step(1.5f);
    EXPECT_EQ(countIds(TeamListLayer::kMsgAttack), 0);
}

TEST_F(TeamListLayerTest, TheCountdownCoolsTheAttackAndANegativeOneCountsFromZero) {
    openRoom(teamState(1024, {member(1, 1024, "本地主公")}, 3));
    BaseButton* attack = members()->getHeaderButton(TeamListLayer::kAttackId);
    ASSERT_NE(attack, nullptr);
    EXPECT_EQ(members()->getCountDown()->getRemainingSeconds(), 3);
    harness().stepFrames(2);
    // While the countdown runs the attack button takes no touch.
    EXPECT_FALSE(attack->getIsTouch());
    // Leaves a margin of more than a second over the 3 of the countdown, so the check does not
    // hang on the exact frame in which it ends.
    harness().step(4.2f);
    EXPECT_TRUE(attack->getIsTouch());
    // Taken just before the tap, because the check is about the one post the attack makes, not
    // about posts made earlier.
    const std::size_t guides = postCount("ShowDuGuideMsg");
    ASSERT_TRUE(tap(attack));
    auto sentAttack = waitForCommand(TeamListLayer::kMsgAttack);
    ASSERT_TRUE(sentAttack.has_value());
    EXPECT_EQ(postCount("ShowDuGuideMsg"), guides + 1);
    push(TeamListLayer::kMsgAttack, R"({"m":{"status":0}})");

    push(TeamListLayer::kMsgTeamPush, teamState(1024, {member(1, 1024, "本地主公")}, -50));
    // A countdown of -50 is cut to 0. Two frames are then enough for the button to take touches
    // again, with no wait as in the case above.
    EXPECT_EQ(members()->getCountDown()->getRemainingSeconds(), 0);
    harness().stepFrames(2);
    EXPECT_TRUE(members()->getHeaderButton(TeamListLayer::kAttackId)->getIsTouch());
}

} // namespace
