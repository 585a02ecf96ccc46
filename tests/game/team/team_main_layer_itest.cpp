// The team room's frame and the team-state rules: the flags through every
// way in and out, the bottom menu refused, leaving, removal, the return to
// the boss list, hiding around battles and a logout inside a room.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameHeadLayer.h"
#include "GameLayerManager.h"
#include "engine/base/Values.h"
#include "fight/GameFight.h"
#include "general/GeneralInfoFrame.h"
#include "game/team/TeamTestSupport.h"
#include "login/LoginBackLayer.h"
#include "support/GameFixtures.h"
#include "team/TeamButtonLayer.h"
#include "team/TeamDialogue.h"
#include "team/TeamLeaveDialog.h"
#include "team/TeamListBarDialog.h"
#include "team/TeamNotices.h"
#include "ui/BaseButton.h"

namespace {

using namespace teamtest;

// Adds the steps these tests share: finding the leave dialog, entering a room by invitation
// without opening the dungeon, and letting a battle run out.
class TeamMainLayerTest : public DungeonTest {
protected:
    TeamLeaveDialog* leaveDialog() { return testsupport::findFirstOf<TeamLeaveDialog>(harness().scene()); }
    // Takes the invitation route without any tap: it stores the team id, shows the dialog from
    // that record, sends the join and answers it with status 1. The room, if that opened one, is
    // returned.
    TeamMainLayer* roomFromInvitation(const char* teamId) {
        // teamInviteInfo is global and outlives the dialog. The id written here is the one the
        // opened room must report and send.
        GlobalData::Instance()->teamInviteInfo->setObject(engine::String::create(teamId), "teamId");
        TeamDialogue* dialog = TeamDialogue::create();
        harness().scene()->addChild(dialog);
        dialog->showInfo(GlobalData::Instance()->teamInviteInfo);
        dialog->sendDuJoinTeamMsg();
        answer(TeamDialogue::kMsgJoin, R"({"m":{"status":1}})");
        return room();
    }
    // Steps until the battle on the hub has ended (at most a minute of game time).
    bool battleEnds() {
        // At most 240 steps of 0.25, which makes 60 seconds. The hub is looked at before each
        // step, so a battle that is already over costs no time.
        for (int i = 0; i < 240; ++i) {
            if (!hub()->getChildByTag(MainMenuLayer::kFightTag)) return true;
            harness().step(0.25f);
        }
        return false;
    }
};

// Compares all team flags at once after every change of screen. The state after a room depends on
// what lies under it: the dungeon flags remain if the room was opened from there, and none remain
// after an invitation.
TEST_F(TeamMainLayerTest, TheFlagsThroughEveryWayInAndOut) {
    EXPECT_EQ(Flags::now(), kNoTeam);
    TeamMainLayer* r = openRoom(teamState(1024, {member(1, 1024, "本地主公")}));
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(Flags::now(), kInRoom);
    EXPECT_EQ(MainMenuLayer::getTopLayer(), r);
    EXPECT_FALSE(GameHeadLayer::m_instance->isVisible());
    // The frame built while the flag was off has no team button.
    EXPECT_EQ(testsupport::findFirstOf<TeamButtonLayer>(r), nullptr);

    MainMenuLayer::removeLayer(r);
    harness().stepFrames(1);
    EXPECT_EQ(room(), nullptr);
    // The dungeon is still open under the closed room, so its flags must survive. They are cleared
    // only by going home.
    EXPECT_EQ(Flags::now(), kInDungeon);
    EXPECT_TRUE(GameHeadLayer::m_instance->isVisible());
    goHome();
    EXPECT_EQ(Flags::now(), kNoTeam);

    // From an invitation, no dungeon under it.
    r = roomFromInvitation("t9");
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->getTeamId(), "t9");
    EXPECT_EQ(testsupport::findFirstOf<TeamDialogue>(harness().scene()), nullptr);
    EXPECT_EQ(Flags::now(), kInRoom);
    auto state = waitForCommand(TeamListLayer::kMsgTeamInfo);
    ASSERT_TRUE(state.has_value());
    // The room asks for its own state, and the id must be the one from the invitation, since no
    // dungeon screen could have supplied it.
    EXPECT_EQ(state->args, std::vector<std::string>{"t9"});
    MainMenuLayer::removeLayer(r);
    harness().stepFrames(1);
    // With no dungeon underneath, closing the room must lead straight to the state without a team,
    // without passing through home.
    EXPECT_EQ(Flags::now(), kNoTeam);
}

TEST_F(TeamMainLayerTest, TheBottomMenuRefusesEveryEntryInARoom) {
    TeamMainLayer* r = openRoom(teamState(1024, {member(1, 1024, "本地主公")}));
    ASSERT_NE(r, nullptr);
    // The entries whose screens are built (the others do nothing yet).
    for (int entry : {MainMenuLayer::kHome, MainMenuLayer::kDungeon, MainMenuLayer::kActivity, MainMenuLayer::kStore,
                      MainMenuLayer::kWelfare}) {
        SCOPED_TRACE(entry);
        const std::size_t shown = toasts().size();
        // Calls the menu's handler directly with the entry, so the refusal is tested in the
        // handler itself.
        hub()->mainLayer(hub()->getEntry(entry));
        ASSERT_EQ(toasts().size(), shown + 1);
        EXPECT_EQ(toasts().back(), "你需要退出队伍才能进行其他操作");
        // The same pointer is expected, so the room was neither closed nor replaced by another
        // one.
        EXPECT_EQ(room(), r);
    }
}

// Runs the whole way out once with a refusal and once with a success. The reply decides only
// whether a toast appears; the room closes in both cases.
TEST_F(TeamMainLayerTest, LeavingAsksTheServerAndClosesWhateverItSays) {
    for (int status : {0, 1}) {
        SCOPED_TRACE(status);
        TeamMainLayer* r = openRoom(teamState(1024, {member(1, 1024, "本地主公")}));
        ASSERT_NE(r, nullptr);
        const std::size_t guides = postCount("ShowDuGuideMsg");
        ASSERT_TRUE(tap(r->getCloseButton()));
        TeamLeaveDialog* dialog = leaveDialog();
        ASSERT_NE(dialog, nullptr);
        // This dialog belongs to the main layer, while leaveDialog() searches the whole scene and
        // would also find it elsewhere.
        EXPECT_EQ(dialog->getParent(), mainLayer());
        EXPECT_EQ(dialog->getQuestion(), "是否要离开当前队伍？");
        EXPECT_EQ(postCount("ShowDuGuideMsg"), guides + 1);
        ASSERT_TRUE(tap(dialog->getConfirmButton()));
        EXPECT_EQ(leaveDialog(), nullptr);
        // One post when the dialog opens and a second when it is confirmed, so the count ends two
        // above the start.
        EXPECT_EQ(postCount("ShowDuGuideMsg"), guides + 2);
        auto leave = waitForCommand(TeamMainLayer::kMsgLeave);
        ASSERT_TRUE(leave.has_value());
        EXPECT_EQ(leave->args, std::vector<std::string>{"t1"});
        const std::size_t shown = toasts().size();
        push(TeamMainLayer::kMsgLeave, R"({"m":{"status":)" + std::to_string(status) + "}}");
        EXPECT_EQ(room(), nullptr);
        // Status 1 closes the room silently and adds 0 toasts; status 0 adds exactly 1, the
        // failure text checked below.
        EXPECT_EQ(toasts().size(), shown + (status == 1 ? 0 : 1));
        if (status != 1) {
            EXPECT_EQ(toasts().back(), "离开队伍失败");
        }
        EXPECT_EQ(Flags::now(), kInDungeon);
        goHome();
    }
    // "取消" only closes the dialog.
    TeamMainLayer* r = openRoom(teamState(1024, {member(1, 1024, "本地主公")}));
    ASSERT_TRUE(tap(r->getCloseButton()));
    ASSERT_NE(leaveDialog(), nullptr);
    ASSERT_TRUE(tap(leaveDialog()->getCancelButton()));
    EXPECT_EQ(leaveDialog(), nullptr);
    EXPECT_EQ(room(), r);
    // Cancelling must leave the server unaware: a leave request here would take the player out of
    // the team while the room stays open.
    EXPECT_TRUE(sent(2).empty());
}

TEST_F(TeamMainLayerTest, RemovedFromTheTeamTheRoomClosesThenToasts) {
    TeamMainLayer* r = openRoom(teamState(2048, {member(1, 2048, "曹孟德"), member(2, 1024, "本地主公")}));
    ASSERT_NE(r, nullptr);
    // The text holds printf signs on purpose. It has to reach the toast unchanged; used as a
    // format, %s and %n would read and write through arguments that were never passed.
    push(TeamMainLayer::kMsgRemoved, R"({"m":{"msg":"你已被队长移出队伍 %s%n"}})");
    EXPECT_EQ(room(), nullptr);
    EXPECT_EQ(toasts().back(), "你已被队长移出队伍 %s%n");
    EXPECT_EQ(Flags::now(), kInDungeon);
    // The team list under the room must be shown again, or closing the room would leave the player
    // without a usable screen.
    EXPECT_TRUE(teams()->isVisible());
}

// Stacks a leave dialog, a row dialog and a general card on the room, then sends one push. All of
// them must go with the room, though they hang on different parents.
TEST_F(TeamMainLayerTest, BackToTheBossListClosesEveryTeamScreenOnce) {
    TeamMainLayer* r = openRoom(teamState(1024, {member(1, 1024, "本地主公"), member(2, 2048, "曹孟德")}));
    ASSERT_NE(r, nullptr);
    ASSERT_TRUE(tap(r->getCloseButton()));
    ASSERT_NE(leaveDialog(), nullptr);
    TeamListBar* other = slotRow(2);
    ASSERT_NE(other, nullptr);
    // Goes through the row's own handler and not through a tap, as the leave dialog is already
    // open at this point.
    other->pressBtn(other->getButton(TeamListBar::kRemoveId), 0);
    ASSERT_NE(testsupport::findFirstOf<TeamListBarDialog>(harness().scene()), nullptr);
    if (GeneralInfoFrame* card = GeneralInfoFrame::create(other->getCardRecord())) MainMenuLayer::addLayer(card, true);

    push(60029, R"({"m":{"msg":"副本已结束"}})");
    harness().stepFrames(1);
    EXPECT_EQ(toasts().back(), "副本已结束");
    EXPECT_EQ(room(), nullptr);
    // Looked up by type name across the harness, whatever parent each was added to. The frame
    // stepped before gives removals time to take effect.
    for (const char* type : {"TeamLeaveDialog", "TeamListBarDialog", "GeneralInfoFrame", "DuTeamLayer"})
        EXPECT_EQ(harness().findByType(type), nullptr) << type;
    ASSERT_NE(bossListLayer(), nullptr);
    EXPECT_TRUE(bossListLayer()->isVisible());
    EXPECT_EQ(Flags::now(), kInDungeon);
    answer(DuListLayer::kMsgBossList, bossList({boss(1001, "董卓")}));

    // Outside the dungeon and any room the push is ignored.
    goHome();
    // The same push brought a toast above. Counting from here shows that it is the missing dungeon
    // and room that silence it.
    const std::size_t shown = toasts().size();
    push(60029, R"({"m":{"msg":"副本已结束"}})");
    EXPECT_EQ(toasts().size(), shown);
}

TEST_F(TeamMainLayerTest, ATeamBattleHidesTheRoomAndShowsItAgainWithoutAResult) {
    TeamMainLayer* r = openRoom(teamState(1024, {member(1, 1024, "本地主公")}));
    ASSERT_NE(r, nullptr);
    push(60024, testsupport::fixtureReply(60024));
    ASSERT_NE(hub()->getChildByTag(MainMenuLayer::kFightTag), nullptr);
    // The room is only hidden during the battle and not removed. The same pointer must be visible
    // again once the fight is gone.
    EXPECT_FALSE(r->isVisible());
    ASSERT_TRUE(battleEnds());
    EXPECT_TRUE(r->isVisible());
    // A team battle ends back in the room, without the result screen.
    EXPECT_EQ(harness().findByType("GameFightResult"), nullptr);
    EXPECT_EQ(Flags::now(), kInRoom);
}

TEST_F(TeamMainLayerTest, ABattleThatIsNotPlayedShowsTheRoomAgain) {
    TeamMainLayer* r = openRoom(teamState(1024, {member(1, 1024, "本地主公")}));
    ASSERT_NE(r, nullptr);
    // Three ways to get no battle: two status values that do not start one, and an m that is text
    // where an object is expected. None may leave a fight on the hub or the room hidden.
    for (const char* body : {R"({"m":{"status":0}})", R"({"m":{"status":2}})", R"({"m":"broken"})"}) {
        SCOPED_TRACE(body);
        push(60024, body);
        EXPECT_EQ(hub()->getChildByTag(MainMenuLayer::kFightTag), nullptr);
        EXPECT_TRUE(r->isVisible());
    }
    // Without a room the hub tells nobody to show it.
    MainMenuLayer::removeLayer(r);
    // Taken after the room is removed, so a post made by the closing itself is not counted. The
    // hub still posts once, with no room left to react.
    const std::size_t shown = postCount("TeamMainLayerHideOrShowMsg");
    push(60024, R"({"m":{"status":0}})");
    EXPECT_EQ(postCount("TeamMainLayerHideOrShowMsg"), shown + 1);
}

TEST_F(TeamMainLayerTest, HiddenAndShownByItsNotification) {
    TeamMainLayer* r = openRoom(teamState(1024, {member(1, 1024, "本地主公")}));
    ASSERT_NE(r, nullptr);
    // Only "1" shows the room. The "x" comes after a "1", so the room is visible before it and an
    // ignored value would be noticed.
    for (const char* value : {"0", "1", "x", "1"}) {
        TeamNotices::post(TeamNotices::kRoomHideOrShow, value);
        EXPECT_EQ(r->isVisible(), std::string(value) == "1") << value;
    }
}

TEST_F(TeamMainLayerTest, ALogoutInsideARoomPutsEveryTeamFlagBack) {
    // This push switches the team button's animation on before the room opens, so the logout has
    // both invitation and room flags to put back.
    push(60019, R"({"m":{"currentSize":2,"maxSize":5,"leaderName":"甲","teamId":"t3","bossName":"吕布"}})");
    EXPECT_TRUE(GlobalData::Instance()->getshowTeamBtnAnimation());
    TeamMainLayer* r = openRoom(teamState(1024, {member(1, 1024, "本地主公")}));
    ASSERT_NE(r, nullptr);
    LoginBackLayer::goBackLogin();
    harness().stepFrames(2);
    EXPECT_EQ(MainMenuLayer::existing(), nullptr);
    EXPECT_EQ(DuMainLayer::getInstance(), nullptr);
    EXPECT_EQ(Flags::now(), kNoTeam);
    // The record itself must survive the logout and only be emptied, since it is used here right
    // afterwards. A leftover team id would otherwise reach the next login.
    EXPECT_EQ(GlobalData::Instance()->teamInviteInfo->count(), 0u);
}

} // namespace
