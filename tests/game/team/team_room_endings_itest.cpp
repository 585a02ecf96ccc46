// What a team room opened goes with it, and a reply for the dungeon under a
// room opens nothing there: after each, the dungeon is on top, the head bar
// is back and a tap reaches its buttons.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "GameHeadLayer.h"
#include "game/team/TeamTestSupport.h"
#include "general/GeneralInfoFrame.h"
#include "general/GeneralUpgradeLayer.h"
#include "team/TeamAllocateLayer.h"
#include "team/TeamInviteLayer.h"
#include "team/TeamLeaveDialog.h"
#include "team/TeamListBarDialog.h"

namespace {

using namespace teamtest;

class TeamRoomEndingsTest : public DungeonTest {
protected:
    // The player leads; 曹孟德 in slot 2.
    TeamMainLayer* leaderRoom() {
        return openRoom(teamState(1024, {member(1, 1024, "本地主公"), member(2, 2048, "曹孟德")}));
    }
    // The dungeon is back on top and its team list takes a tap: "返  回"
    // shows the boss list.
    void expectTheDungeonAnswers() {
        EXPECT_EQ(MainMenuLayer::getTopLayer(), DuMainLayer::getInstance());
        EXPECT_TRUE(GameHeadLayer::getInstance()->isVisible());
        ASSERT_NE(teams(), nullptr);
        ASSERT_TRUE(teams()->isVisible());
        ASSERT_TRUE(tap(teams()->getButton(DuTeamLayer::kBackId)));
        EXPECT_EQ(teams(), nullptr);
        ASSERT_NE(bossListLayer(), nullptr);
        EXPECT_TRUE(bossListLayer()->isVisible());
    }
};

TEST_F(TeamRoomEndingsTest, PutOutOfTheTeamEverythingTheRoomOpenedCloses) {
    const struct {
        const char* type;
        std::function<void()> open;
    } belongings[] = {
        {"GeneralUpgradeLayer",
         [this] {
             ASSERT_TRUE(tap(slotRow(1)->getButton(TeamListBar::kGeneralId)));
             answer(TeamListLayer::kMsgGeneralList, R"({"m":{"generals":[]}})");
         }},
        {"GeneralInfoFrame",
         [this] { ASSERT_TRUE(tap(slotRow(2)->getButton(TeamListBar::kPortraitId))); }},
        {"TeamLeaveDialog", [this] { ASSERT_TRUE(tap(room()->getCloseButton())); }},
        {"TeamListBarDialog",
         [this] { ASSERT_TRUE(tap(slotRow(2)->getButton(TeamListBar::kRemoveId))); }},
    };
    for (const auto& b : belongings) {
        SCOPED_TRACE(b.type);
        ASSERT_NE(leaderRoom(), nullptr);
        b.open();
        ASSERT_NE(harness().findByType(b.type), nullptr);

        push(TeamMainLayer::kMsgRemoved, R"({"m":{"msg":"你已被队长移出队伍"}})");
        harness().stepFrames(1);
        EXPECT_EQ(room(), nullptr);
        EXPECT_EQ(harness().findByType(b.type), nullptr);
        expectTheDungeonAnswers();
        answer(DuListLayer::kMsgBossList, bossList({boss(1001, "董卓")}));
        goHome();
    }
}

TEST_F(TeamRoomEndingsTest, RepliesForAClosedRoomOpenNothing) {
    ASSERT_NE(leaderRoom(), nullptr);
    // The allotment of empty slot 3 asked for, then the player is put out
    // before its list comes; the room's own replies follow.
    ASSERT_TRUE(tap(slotRow(3)->getButton(TeamListBar::kAllocateId)));
    ASSERT_TRUE(waitForCommand(TeamAllocateLayer::kMsgList).has_value());
    push(TeamMainLayer::kMsgRemoved, R"({"m":{"msg":"你已被队长移出队伍"}})");
    harness().stepFrames(1);
    ASSERT_EQ(room(), nullptr);
    // The team list under it asks again as the room goes.
    answer(DuTeamLayer::kMsgList, teamList({}));
    push(TeamAllocateLayer::kMsgList, R"({"m":{"playerCount":2,"generalCount":3,"index":3,"data":[]}})");
    push(TeamListLayer::kMsgTeamPush, teamState(1024, {member(1, 1024, "本地主公")}));
    push(TeamListLayer::kMsgGeneralList, R"({"m":{"generals":[]}})");
    harness().stepFrames(1);
    EXPECT_EQ(link()->getLockedId(), -1);
    for (const char* type : {"TeamAllocateLayer", "GeneralUpgradeLayer", "TeamMainLayer", "TeamListLayer"})
        EXPECT_EQ(harness().findByType(type), nullptr) << type;
    expectTheDungeonAnswers();
}

TEST_F(TeamRoomEndingsTest, ATokenReplyUnderTheRoomOpensNoDialogAndTheRoomKeepsItsTouches) {
    TeamMainLayer* r = leaderRoom();
    ASSERT_NE(r, nullptr);
    // The poll that was on its way as the player went in.
    push(DuTeamLayer::kMsgList, R"({"m":{"status":2,"propId":7001,"bossId":1001,"propCount":1}})");
    EXPECT_EQ(tokenDialog(), nullptr);
    EXPECT_EQ(harness().findByType("BuyTokenDialog"), nullptr);
    // The boss list is rebuilt under the room, the room stays on top.
    EXPECT_EQ(teams(), nullptr);
    ASSERT_NE(bossListLayer(), nullptr);
    EXPECT_EQ(MainMenuLayer::getTopLayer(), r);

    // The room's own buttons answer: "邀请好友", then its close button.
    ASSERT_TRUE(tap(members()->getHeaderButton(TeamListLayer::kInviteId)));
    ASSERT_TRUE(waitForCommand(TeamInviteLayer::kMsgPlayers).has_value());
    ASSERT_NE(harness().findByType("TeamInviteLayer"), nullptr);
}

} // namespace
