// The team dungeon against the devserver's answers: the walk from entry 3
// into a room and through a team battle, and the layers that push an
// invitation, a removal and the return to the boss list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/team/TeamTestSupport.h"
#include "team/TeamButtonLayer.h"
#include "team/TeamDialogue.h"
#include "ui/BaseButton.h"

namespace {

using namespace teamtest;

// Lets the devserver's fixtures answer the requests, so these tests push nothing themselves. The
// variants select special answers, and with none named the plain walk applies.
class TeamFixturesTest : public DungeonTest {
protected:
    bool answersFromFixtures() const override { return true; }
    // Set-up has finished before a test body runs. A test that fills m_variants in its body
    // therefore also passes the list to the server itself.
    std::vector<std::string> fixtureVariants() const override { return m_variants; }
    std::vector<std::string> m_variants;
};

TEST_F(TeamFixturesTest, FromEntryThreeIntoARoomAndThroughATeamBattle) {
    TeamMainLayer* r = walkIntoARoom();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(teams()->getTeamCount(), 3);
    EXPECT_EQ(r->getTeamId(), "t1001");
    ASSERT_NE(members(), nullptr);
    // The player made this team and leads it, which the attack button pressed below depends on.
    EXPECT_TRUE(members()->isLeader());
    // The reply, then the pushed state with a fourth member.
    auto* membersOf = members()->getTeamInfo()->objectFor<engine::Dictionary>("members");
    ASSERT_NE(membersOf, nullptr);
    EXPECT_EQ(membersOf->count(), 4u);
    EXPECT_EQ(Flags::now(), kInRoom);

    // The button cools for the countdown (30 s here): the leader's press itself.
    members()->pressBtn(members()->getHeaderButton(TeamListLayer::kAttackId), 0);
    // The battle node under the hub marks the fight's start. The wait is bounded at 200 ticks, so
    // a fight that does not start fails the test instead of hanging it.
    EXPECT_TRUE(tickUntil([this] { return hub()->getChildByTag(MainMenuLayer::kFightTag) != nullptr; }, 200));
    EXPECT_FALSE(r->isVisible());
    // Runs up to 240 steps of 0.25 s, which is 60 s of game time, and stops as soon as the battle
    // node is gone. The check after it tells an ended fight from an expired wait.
    for (int i = 0; i < 240 && hub()->getChildByTag(MainMenuLayer::kFightTag); ++i) harness().step(0.25f);
    EXPECT_EQ(hub()->getChildByTag(MainMenuLayer::kFightTag), nullptr);
    EXPECT_TRUE(r->isVisible());
    // The same object as before the fight: the room was hidden for the battle and shown again, not
    // built anew.
    EXPECT_EQ(room(), r);
}

TEST_F(TeamFixturesTest, JoiningAListedTeamShowsItsLeaderAndMembers) {
    ASSERT_TRUE(tap(hub()->getEntry(MainMenuLayer::kDungeon)));
    settle();
    ASSERT_NE(bossRow(0), nullptr);
    ASSERT_TRUE(tap(bossRow(0)->getChallengeButton()));
    settle();
    ASSERT_NE(teams(), nullptr);
    // The top row: t2001 of three members, led by another player.
    ASSERT_NE(teamRow(0), nullptr);
    ASSERT_TRUE(tap(teamRow(0)->getJoinButton()));
    settle();
    settle();
    ASSERT_NE(room(), nullptr);
    EXPECT_EQ(room()->getTeamId(), "t2001");
    ASSERT_NE(members(), nullptr);
    // Joining makes the player a member, so the leader's name in the team info has to be the other
    // player's.
    EXPECT_FALSE(members()->isLeader());
    EXPECT_EQ(members()->getTeamInfo()->valueForKey("leaderName"), "吕奉先");
    auto* membersOf = members()->getTeamInfo()->objectFor<engine::Dictionary>("members");
    ASSERT_NE(membersOf, nullptr);
    EXPECT_EQ(membersOf->count(), 4u) << "its three and the player";
    EXPECT_NE(testsupport::findByText(room(), "吕奉先"), nullptr);
    EXPECT_NE(testsupport::findByText(room(), "本地主公"), nullptr);
}

TEST_F(TeamFixturesTest, ARemovalClosesTheRoom) {
    m_variants = {"team-removed"};
    // The list is handed over before the walk starts, because the removal arrives during the walk.
    server.answerFromFixtures(m_variants);
    TeamMainLayer* r = walkIntoARoom();
    // The room has already closed when the walk ends, so null is the expected result here and not
    // a failed step.
    EXPECT_EQ(r, nullptr);
    ASSERT_FALSE(toasts().empty());
    EXPECT_EQ(toasts().back(), "你已被队长移出队伍");
    // The state falls back to the dungeon and the team list is visible again, so the player can
    // pick another team.
    EXPECT_EQ(Flags::now(), kInDungeon);
    ASSERT_NE(teams(), nullptr);
    EXPECT_TRUE(teams()->isVisible());
}

TEST_F(TeamFixturesTest, TheReturnToTheBossListClosesTheRoomAndTheTeamList) {
    m_variants = {"team-back"};
    server.answerFromFixtures(m_variants);
    EXPECT_EQ(walkIntoARoom(), nullptr);
    // This is the difference from a removal: the team list goes too, and the boss list below it
    // becomes visible.
    EXPECT_EQ(teams(), nullptr);
    ASSERT_NE(bossListLayer(), nullptr);
    EXPECT_TRUE(bossListLayer()->isVisible());
    EXPECT_EQ(toasts().back(), "副本已结束，返回副本列表");
    EXPECT_EQ(Flags::now(), kInDungeon);
}

// Names its variant through the override instead of in the test body, so the invitation can
// already be there when the hub comes up.
class TeamInviteFixturesTest : public TeamFixturesTest {
protected:
    std::vector<std::string> fixtureVariants() const override { return {"team-invite"}; }
};

TEST_F(TeamInviteFixturesTest, AnAcceptedInvitationOpensTheRoomWithoutTheDungeon) {
    TeamButtonLayer* button = hub()->getTeamButton();
    ASSERT_NE(button, nullptr);
    // Visible without any push from the test, since the invitation came from the fixtures.
    EXPECT_TRUE(button->getButton()->isVisible());
    ASSERT_TRUE(tap(button->getButton()));
    auto* dialog = testsupport::findFirstOf<TeamDialogue>(harness().scene());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getTeamId(), "t3001");
    ASSERT_TRUE(tap(testsupport::findByText(dialog, "确定")));
    settle();
    settle();
    ASSERT_NE(room(), nullptr);
    EXPECT_EQ(room()->getTeamId(), "t3001");
    // The inviter's team: he leads it.
    ASSERT_NE(members(), nullptr);
    EXPECT_FALSE(members()->isLeader());
    EXPECT_EQ(members()->getTeamInfo()->valueForKey("leaderName"), "曹孟德");
    // The room was entered straight from the hub, so the dungeon's main layer must not exist,
    // although the state below is the same as after the walk through the dungeon.
    EXPECT_EQ(DuMainLayer::getInstance(), nullptr);
    EXPECT_EQ(Flags::now(), kInRoom);
}

} // namespace
