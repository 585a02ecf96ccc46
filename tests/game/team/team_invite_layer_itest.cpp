// Invitations from the team room: rows from the top, the tabs and their
// empty labels, the invite's team id, and the notifications the screen
// posts when it leaves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/labels/LabelTTF.h"
#include "game/team/TeamRoomTestSupport.h"
#include "social/ChatNewLayer.h"
#include "team/TeamInviteBar.h"
#include "ui/RadioButton.h"

namespace {

using namespace teamtest;

// Builds the text of a player-list reply. Each pair becomes one entry of m.friends, its number as
// targetId and its text as targetName. The other fields are the same for every player, so a test
// can tell rows apart only by id and name.
std::string players(const std::vector<std::pair<int, const char*>>& list) {
    Json::Value body;
    // Set before the loop so that an empty list still yields "friends": []. Without it the loop
    // would never touch the key and the reply would lack it, which is a different case from nobody
    // being online.
    body["m"]["friends"] = Json::Value(Json::arrayValue);
    for (const auto& [id, name] : list) {
        Json::Value p;
        p["cnation"] = "魏";
        p["pic"] = "caocao";
        p["quality"] = 4;
        p["prestige"] = 10;
        p["targetId"] = id;
        p["targetLevel"] = 27;
        p["targetName"] = name;
        body["m"]["friends"].append(p);
    }
    return testsupport::jsonText(body);
}

class TeamInviteLayerTest : public TeamRoomTest {
protected:
    // Asks for the invitation screen anew on every call, so a row is read from the table in use at
    // that moment. With no screen open, rowOf gets a null table and no null layer is dereferenced
    // here.
    TeamInviteBar* row(int record) const {
        return rowOf<TeamInviteBar>(invitations() ? invitations()->getTableView() : nullptr, record);
    }
};

// The table reports four cells for two players, so the cell count does not tell how many players
// are listed. Cells 0 and 1 carry a bar, while 2 and 3 are blank and yield no TeamInviteBar.
TEST_F(TeamInviteLayerTest, TwoPlayersInTheTopOfFourRowsOverTheHiddenRoom) {
    ASSERT_NE(openLeaderRoom(), nullptr);
    TeamInviteLayer* screen = openInvitations(players({{2001, "甲"}, {2002, "乙"}}));
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(room()->isVisible());
    ASSERT_NE(screen->getTableView(), nullptr);
    EXPECT_EQ(screen->getTableView()->numberOfCells(), 4);
    ASSERT_NE(row(0), nullptr);
    ASSERT_NE(row(1), nullptr);
    EXPECT_EQ(row(2), nullptr);
    EXPECT_EQ(row(3), nullptr);
    EXPECT_NE(testsupport::findByText(row(0), "甲"), nullptr);
    EXPECT_NE(testsupport::findByText(row(1), "乙"), nullptr);
}

TEST_F(TeamInviteLayerTest, AnInviteCarriesTheTeamIdGivenToShowInfo) {
    ASSERT_NE(openLeaderRoom(), nullptr);
    ASSERT_NE(openInvitations(players({{2001, "甲"}})), nullptr);
    ASSERT_TRUE(tap(row(0)->getInviteButton()));
    auto invite = waitForCommand(TeamInviteLayer::kMsgInvite);
    ASSERT_TRUE(invite.has_value());
    // The team id comes first, then the targetId of the tapped row written as text: 2001 in the
    // list becomes "2001" in the request.
    EXPECT_EQ(invite->args, (std::vector<std::string>{"t1", "2001"}));
    push(TeamInviteLayer::kMsgInvite, R"({"m":{"status":1,"msg":"邀请已发送"}})");
    EXPECT_EQ(toasts().back(), "邀请已发送");
    // Counted after the success toast, so the next check measures the refusal alone: status 0 adds
    // no toast although it brings a message, and the row stays in the list.
    const std::size_t shown = toasts().size();
    push(TeamInviteLayer::kMsgInvite, R"({"m":{"status":0,"msg":"不在线"}})");
    EXPECT_EQ(toasts().size(), shown);
    EXPECT_NE(row(0), nullptr);
}

TEST_F(TeamInviteLayerTest, TabsAskAgainAndDropTheEmptyLabelAtOnce) {
    ASSERT_NE(openLeaderRoom(), nullptr);
    TeamInviteLayer* screen = openInvitations(players({}));
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(screen->getEmptyLabel(), nullptr);
    EXPECT_EQ(screen->getEmptyLabel()->getString(), "当前没有好友在线");
    // "好友列表" 90 points left of the centre, "其他玩家" to its right, the
    // captions clear of each other (wider than the test's tab pictures).
    RadioButton* friends = screen->getTab(TeamInviteLayer::kFriendsTab);
    RadioButton* others = screen->getTab(TeamInviteLayer::kOthersTab);
    // The expected point is (70, 420). The other tab is held to the same height only, and its x is
    // left to the caption check below.
    EXPECT_EQ(friends->getPosition(), engine::Point(160 - 90, 240 + 180));
    EXPECT_EQ(others->getPositionY(), friends->getPositionY());
    // Compared in world coordinates because the two captions belong to different buttons, whose
    // local boxes share no origin. Captions that just touch still pass.
    EXPECT_LE(testsupport::worldBoundingBox(friends->getBtnName()).getMaxX(),
              testsupport::worldBoundingBox(others->getBtnName()).getMinX());
    // The selected tab does nothing.
    ASSERT_TRUE(tap(screen->getTab(TeamInviteLayer::kFriendsTab)));
    EXPECT_TRUE(sentIds().empty());
    EXPECT_NE(screen->getEmptyLabel(), nullptr);

    ASSERT_TRUE(tap(screen->getTab(TeamInviteLayer::kOthersTab)));
    // Checked before any reply is pushed, so it is the tap itself that drops the label and not the
    // answer to the new request.
    EXPECT_EQ(screen->getEmptyLabel(), nullptr);
    // The getter could return null while the label node stayed on screen, so the old text is also
    // looked for through the harness.
    EXPECT_EQ(harness().findByText("当前没有好友在线"), nullptr);
    auto ask = waitForCommand(TeamInviteLayer::kMsgPlayers);
    ASSERT_TRUE(ask.has_value());
    EXPECT_EQ(ask->args, std::vector<std::string>{"2"});
    push(TeamInviteLayer::kMsgPlayers, players({}));
    // The label comes back only once the empty reply is in, now with the text of the other tab.
    ASSERT_NE(screen->getEmptyLabel(), nullptr);
    EXPECT_EQ(screen->getEmptyLabel()->getString(), "当前没有其他玩家在线");
    EXPECT_EQ(screen->getMode(), TeamInviteLayer::kOthers);
}

TEST_F(TeamInviteLayerTest, LeavingPostsItsThreeNotificationsInOrder) {
    ASSERT_NE(openLeaderRoom(), nullptr);
    TeamInviteLayer* screen = openInvitations(players({{2001, "甲"}}));
    ASSERT_NE(screen, nullptr);
    // Remembers how many names were posted while the room and the screen opened. If there were 7,
    // the first 7 are cut off below and only those posted by closing remain.
    const std::size_t before = harness().postedNames().size();
    ASSERT_TRUE(tap(screen->getCloseButton()));
    EXPECT_EQ(invitations(), nullptr);
    std::vector<std::string> names = harness().postedNames();
    names.erase(names.begin(), names.begin() + static_cast<std::ptrdiff_t>(before));
    std::vector<std::string> ours;
    // Other notifications may come in between. Dropping them first means that the test fixes the
    // order of these three, not that they follow each other directly.
    for (const std::string& n : names)
        if (n == "TeamMainLayerHideOrShowMsg" || n == "TeamFormationLayerHideOrShowMsg" || n == "TeamInviteLayerMsg")
            ours.push_back(n);
    EXPECT_EQ(ours, (std::vector<std::string>{"TeamMainLayerHideOrShowMsg", "TeamFormationLayerHideOrShowMsg",
                                              "TeamInviteLayerMsg"}));
    EXPECT_TRUE(room()->isVisible());
}

TEST_F(TeamInviteLayerTest, TheChatButtonOpensTheChat) {
    ASSERT_NE(openLeaderRoom(), nullptr);
    TeamInviteLayer* screen = openInvitations(players({}));
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(tap(screen->getChatButton()));
    EXPECT_NE(testsupport::findFirstOf<ChatNewLayer>(hub()), nullptr);
}

// Each pass opens its own room and invitations, then ends them from the server side: pass 0 by the
// removal message, pass 1 by push 60029. In both, the invitation screen must not outlive the room
// under it.
TEST_F(TeamInviteLayerTest, ClosesWhenTheRoomGoesOrTheTeamIsSentBack) {
    for (int way = 0; way < 2; ++way) {
        SCOPED_TRACE(way);
        ASSERT_NE(openLeaderRoom(), nullptr);
        ASSERT_NE(openInvitations(players({{2001, "甲"}})), nullptr);
        if (way == 0)
            push(TeamMainLayer::kMsgRemoved, R"({"m":{"msg":"你已被移出"}})");
        else
            push(60029, R"({"m":{"msg":"副本已结束"}})");
        harness().stepFrames(1);
        EXPECT_EQ(room(), nullptr);
        EXPECT_EQ(invitations(), nullptr);
        // Returns home so that the second pass opens its room from the same starting point as the
        // first.
        goHome();
        harness().stepFrames(1);
    }
}

} // namespace
