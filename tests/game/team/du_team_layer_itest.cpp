// A boss's team list over the wire: rows, the no-team note, the poll in both
// modes, the statuses that end the list, create, join and quick join.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "GameLayerManager.h"
#include "engine/base/RefPtr.h"
#include "engine/sprites/Sprite.h"
#include "game/team/TeamTestSupport.h"
#include "team/TeamNotices.h"
#include "ui/BaseButton.h"
#include "ui/VariableLabelTTF.h"

namespace {

using namespace teamtest;

// Exercises a boss's team list from the moment it opens until it hands over to a room, a token
// dialog or a fresh boss list. Most tests open it with openTeams, push replies by message id and
// then read back rows, toasts and sent commands. Polling ties them together: the list asks again
// at a fixed interval while it is shown, stops under a room and must stay silent once discarded.
// Because sentIds reports what was sent since the last look, the tests can count the polls of one
// time window.
class DuTeamLayerTest : public DungeonTest {
protected:
    // Counting, where a search would do for presence, lets a test tell one poll from two.
    int count(const std::vector<long long>& ids, long long id) {
        return static_cast<int>(std::count(ids.begin(), ids.end(), id));
    }
};

// Fewer than four teams still give four rows, filled from the top. The marks on the map follow the
// third argument of team(): eleven ones are capped at 9, "0,x,1" gives 1 because only a "1"
// counts, and the helper's default gives 3.
TEST_F(DuTeamLayerTest, ThreeTeamsFillFourRowsFromTheTop) {
    DuTeamLayer* list = openTeams(teamList({team("t1", "甲队", "1,1,1,1,1,1,1,1,1,1,1"), team("t2", "乙队", "0,x,1"),
                                            team("t3", "丙队")}));
    ASSERT_NE(list, nullptr);
    engine::TableView* table = list->getTableView();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->numberOfCells(), 4);
    EXPECT_EQ(table->getPosition(), engine::Point(160 - 163, 240 - 125));
    EXPECT_EQ(table->getViewSize(), engine::Size(320, 224));
    EXPECT_EQ(list->getNote(), nullptr);
    struct Row {
        const char* id;
        const char* name;
        std::size_t marks;
    };
    const Row rows[] = {{"t1", "甲队", 9}, {"t2", "乙队", 1}, {"t3", "丙队", 3}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        DuTeamBar* row = teamRow(i);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(row->getTeamId(), rows[i].id);
        EXPECT_NE(testsupport::findByText(row, rows[i].name), nullptr);
        // The marks are looked for beneath this sprite, so those of other rows cannot enter the
        // count.
        auto* map = static_cast<engine::Sprite*>(testsupport::findByText(row, "image:0027_0010.png"));
        ASSERT_NE(map, nullptr);
        const auto marks = testsupport::findAll(
            map, [](const engine::Node* n) { return n->queryText() == "image:0027_0009.png"; });
        EXPECT_EQ(marks.size(), rows[i].marks);
    }
    // The fourth row is empty.
    engine::TableViewCell* bottom = table->cellAtIndex(0);
    // Cell indexes run from the bottom, while teamRow counts from the top, so index 0 is the
    // fourth row. It may have no cell at all or a cell without a team bar; both count as empty.
    if (bottom) {
        EXPECT_EQ(testsupport::findFirstOf<DuTeamBar>(bottom), nullptr);
    }
}

// The note and the table exclude each other, and each reply decides afresh which of them stands.
TEST_F(DuTeamLayerTest, NoTeamShowsTheNoteUntilTeamsCome) {
    struct Case {
        const char* name;
        std::string body;
    };
    // The malformed bodies must end up like an empty list. In the last one the status is the
    // string "1", and it must not be taken for a status that closes the list.
    const Case cases[] = {
        {"empty", teamList({})},
        {"not an array", R"({"m":{"status":1,"bossId":1001,"teamList":{"t1":{}}}})"},
        {"wrong types", R"({"m":{"status":"1","bossId":"x","teamList":"t1"}})"},
    };
    // Starts with a team so that the first case has a table to remove; the later cases replace one
    // note with another.
    DuTeamLayer* list = openTeams(teamList({team("t1", "甲队")}));
    ASSERT_NE(list, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        push(DuTeamLayer::kMsgList, c.body);
        EXPECT_EQ(list->getTableView(), nullptr);
        ASSERT_NE(list->getNote(), nullptr);
        EXPECT_EQ(list->getNote()->getLabelCount(), 3);
        EXPECT_EQ(list->getNote()->getLabelByID(2)->getString(), "邀请玩家加入");
        EXPECT_EQ(list->getNote()->getPosition(), engine::Point(160 - 133, 240));
    }
    push(DuTeamLayer::kMsgList, teamList({team("t1", "甲队")}));
    EXPECT_EQ(list->getNote(), nullptr);
    ASSERT_NE(list->getTableView(), nullptr);
    EXPECT_EQ(list->getTableView()->numberOfCells(), 4);
}

TEST_F(DuTeamLayerTest, BothModesPollEveryFiveSeconds) {
    for (int mode : {DuTeamLayer::kModeFree, DuTeamLayer::kModeToken}) {
        SCOPED_TRACE(mode);
        DuMainLayer* dungeon = openDungeon(bossList({boss(1001, "董卓")}));
        ASSERT_NE(dungeon, nullptr);
        // Opened directly with 1002, which is not in the boss list, so the request's argument can
        // only come from this call.
        dungeon->openTeamList(1002, mode);
        // The mode picks the message id, for the requests as well as for the replies that the list
        // accepts.
        const int id = mode == DuTeamLayer::kModeFree ? DuTeamLayer::kMsgList : DuTeamLayer::kMsgTokenList;
        auto first = waitForCommand(id);
        ASSERT_TRUE(first.has_value());
        EXPECT_EQ(first->args, std::vector<std::string>{"1002"});
        push(id, teamList({}));
        // Stops half a second short of the interval; the further second passes it by half. With
        // five seconds that is 4.5 and then 5.5, so exactly one poll falls between the two looks.
        harness().step(DuTeamLayer::kPollSeconds - 0.5f);
        std::vector<long long> ids = sentIds(2);
        EXPECT_EQ(count(ids, id), 0);
        harness().step(1.0f);
        ids = sentIds(2);
        EXPECT_EQ(count(ids, id), 1);
        // The sum over both ids is 1, so the poll of one mode does not also send the other mode's
        // message.
        EXPECT_EQ(count(ids, DuTeamLayer::kMsgList) + count(ids, DuTeamLayer::kMsgTokenList), 1);
        push(id, teamList({}));
        goHome();
    }
}

// All three statuses discard the team list and build a new boss list. They differ in what comes
// with it: 0 shows the server's message, 2 opens the token dialog, 3 adds nothing.
TEST_F(DuTeamLayerTest, StatusesZeroTwoAndThreeGoBackToAFreshBossList) {
    struct Case {
        int status;
        // Null means that no toast may appear, which the size comparison below checks.
        const char* toast;
        bool dialog;
    };
    for (Case c : {Case{0, "队伍已解散", false}, Case{2, nullptr, true}, Case{3, nullptr, false}}) {
        SCOPED_TRACE(c.status);
        DuTeamLayer* list = openTeams(teamList({team("t1", "甲队")}));
        ASSERT_NE(list, nullptr);
        // Holding a reference keeps the old layer's memory in use. Without it the new boss list
        // could be given the same address, and the comparison of pointers below would fail for no
        // good reason.
        engine::RefPtr<DuListLayer> before = bossListLayer();
        const std::size_t shown = toasts().size();
        Json::Value body;
        body["m"]["status"] = c.status;
        // Message and token fields are sent with every status, so a toast or dialog in the wrong
        // case cannot be missed for lack of data.
        body["m"]["msg"] = "队伍已解散";
        body["m"]["propId"] = 7001;
        body["m"]["bossId"] = 1001;
        body["m"]["propCount"] = 1;
        // The list's own reply discards it while it runs.
        push(DuTeamLayer::kMsgList, body);
        EXPECT_EQ(teams(), nullptr);
        ASSERT_NE(bossListLayer(), nullptr);
        EXPECT_NE(bossListLayer(), before);
        EXPECT_TRUE(bossListLayer()->isVisible());
        EXPECT_EQ(toasts().size(), shown + (c.toast ? 1 : 0));
        if (c.toast) {
            EXPECT_EQ(toasts().back(), c.toast);
        }
        BuyTokenDialog* dialog = tokenDialog();
        EXPECT_EQ(dialog != nullptr, c.dialog);
        if (dialog) {
            EXPECT_EQ(dialog->getPropId(), 7001);
            EXPECT_EQ(dialog->getTokenCount(), 1);
            // The dialog is compared with the parent of the boss list, because z-order only ranks
            // siblings.
            EXPECT_GT(dialog->getZOrder(), bossListLayer()->getParent()->getZOrder());
        }
        answer(DuListLayer::kMsgBossList, bossList({boss(1001, "董卓")}));
        // The dialog takes every touch: closed before the menu is touched.
        if (dialog) {
            ASSERT_TRUE(tap(dialog->getCloseButton()));
        }
        // The discarded list polls no more.
        harness().step(DuTeamLayer::kPollSeconds + 0.5f);
        const std::vector<long long> ids = sentIds(2);
        EXPECT_EQ(count(ids, DuTeamLayer::kMsgList), 0);
        goHome();
    }
}

// Covers both outcomes of a join on one list: a refusal changes nothing on the screen, while a
// success hides the list and stops its poll.
TEST_F(DuTeamLayerTest, ARefusedJoinStaysOnTheList) {
    DuTeamLayer* list = openTeams(teamList({team("t7", "甲队"), team("t8", "乙队")}));
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(tap(teamRow(1)->getJoinButton()));
    auto join = waitForCommand(DuTeamLayer::kMsgJoin);
    ASSERT_TRUE(join.has_value());
    EXPECT_EQ(join->args, (std::vector<std::string>{"t8", "*"}));
    // The team is kept when the request goes out, since the join reply carries only a status.
    EXPECT_EQ(list->getTeamId(), "t8");
    push(DuTeamLayer::kMsgJoin, R"({"m":{"status":0}})");
    EXPECT_EQ(room(), nullptr);
    EXPECT_TRUE(list->isVisible());
    EXPECT_TRUE(list->isPolling());

    // The next join replaces the kept team, and its success opens the room.
    ASSERT_TRUE(tap(teamRow(0)->getJoinButton()));
    // The reply names no team, so the room can only get "t7" from the id kept at the tap.
    answer(DuTeamLayer::kMsgJoin, R"({"m":{"status":1}})");
    EXPECT_EQ(list->getTeamId(), "t7");
    ASSERT_NE(room(), nullptr);
    EXPECT_EQ(room()->getTeamId(), "t7");
    EXPECT_FALSE(list->isVisible());
    EXPECT_FALSE(list->isPolling());
    auto state = waitForCommand(TeamListLayer::kMsgTeamInfo);
    ASSERT_TRUE(state.has_value());
    EXPECT_EQ(state->args, std::vector<std::string>{"t7"});
}

// A room opens only when a success meets a known team id. The test tries each half alone before
// the full quick join.
TEST_F(DuTeamLayerTest, CreateAndQuickJoinNeedATeamId) {
    DuTeamLayer* list = openTeams(teamList({}));
    ASSERT_NE(list, nullptr);
    const std::size_t guides = postCount("ShowDuGuideMsg");
    ASSERT_TRUE(tap(list->getButton(DuTeamLayer::kCreateId)));
    auto create = waitForCommand(DuTeamLayer::kMsgCreate);
    ASSERT_TRUE(create.has_value());
    EXPECT_EQ(create->args, (std::vector<std::string>{"1001", "*"}));
    EXPECT_EQ(postCount("ShowDuGuideMsg"), guides + 1);
    // A refusal carries no team: no room.
    push(DuTeamLayer::kMsgCreate, R"({"m":{"status":0,"teamId":""}})");
    EXPECT_EQ(room(), nullptr);
    EXPECT_EQ(toasts().back(), "创建队伍失败");

    // A success of the quick join without a team sends no join; neither does a refusal.
    for (const char* body : {R"({"m":{"status":1}})", R"({"m":{"status":0,"teamId":"t5"}})"}) {
        SCOPED_TRACE(body);
        ASSERT_TRUE(tap(list->getButton(DuTeamLayer::kFastJoinId)));
        auto fast = waitForCommand(DuTeamLayer::kMsgFastJoin);
        ASSERT_TRUE(fast.has_value());
        EXPECT_EQ(fast->args, std::vector<std::string>{"1001"});
        push(DuTeamLayer::kMsgFastJoin, body);
        EXPECT_EQ(toasts().back(), "现在还没有合适的队伍，请您稍后再来");
        const std::vector<long long> ids = sentIds(2);
        EXPECT_EQ(count(ids, DuTeamLayer::kMsgJoin), 0);
    }
    // A join success with no team asked for opens nothing.
    push(DuTeamLayer::kMsgJoin, R"({"m":{"status":1}})");
    EXPECT_EQ(room(), nullptr);

    ASSERT_TRUE(tap(list->getButton(DuTeamLayer::kFastJoinId)));
    // Quick join takes two exchanges: this reply only names a team, then the list sends the
    // ordinary join itself, and that join's success opens the room.
    answer(DuTeamLayer::kMsgFastJoin, R"({"m":{"status":1,"teamId":"t5"}})");
    auto join = waitForCommand(DuTeamLayer::kMsgJoin);
    ASSERT_TRUE(join.has_value());
    EXPECT_EQ(join->args, (std::vector<std::string>{"t5", "*"}));
    push(DuTeamLayer::kMsgJoin, R"({"m":{"status":1}})");
    ASSERT_NE(room(), nullptr);
    EXPECT_EQ(room()->getTeamId(), "t5");
}

// Goes back twice, once with the guide flag set and once without, because the flag decides whether
// the overlay survives.
TEST_F(DuTeamLayerTest, BackShowsTheBossListAndEndsTheList) {
    DuTeamLayer* list = openTeams(teamList({}));
    ASSERT_NE(list, nullptr);
    // A soft-guide overlay goes unless a guide keeps it.
    engine::Node* overlay = engine::Node::create();
    GameLayerManager::addTopLayer(overlay);
    overlay->setTag(SharedTags::kGuideOverlay);
    GlobalData::Instance()->setIsbowGuide(true);
    // Keeps the list alive after Back removes it, so that it can still be queried below; the
    // release further down balances this.
    list->retain();
    ASSERT_TRUE(tap(list->getButton(DuTeamLayer::kBackId)));
    EXPECT_EQ(list->getParent(), nullptr);
    EXPECT_EQ(teams(), nullptr);
    EXPECT_NE(mainLayer()->getChildByTag(SharedTags::kGuideOverlay), nullptr);
    EXPECT_TRUE(bossListLayer()->isVisible());
    answer(DuListLayer::kMsgBossList, bossList({boss(1001, "董卓")}));
    // A reply for the list that is gone reaches nobody.
    EXPECT_EQ(SocketDataAndLoad::findMsgObj(DuTeamLayer::kMsgList), nullptr);
    push(DuTeamLayer::kMsgList, teamList({team("t1", "甲队")}));
    // The list was opened without teams and had no table, so a table here would mean the late
    // reply still reached it.
    EXPECT_EQ(list->getTableView(), nullptr);
    list->release();

    GlobalData::Instance()->setIsbowGuide(false);
    // The challenge button exists again because the boss list was answered above.
    ASSERT_TRUE(tap(bossRow(0)->getChallengeButton()));
    answer(DuTeamLayer::kMsgList, teamList({}));
    ASSERT_TRUE(tap(teams()->getButton(DuTeamLayer::kBackId)));
    EXPECT_EQ(mainLayer()->getChildByTag(SharedTags::kGuideOverlay), nullptr);
}

TEST_F(DuTeamLayerTest, TheRoomStopsThePollAndItsEndAsksOnceAndPollsAgain) {
    TeamMainLayer* r = openRoom(teamState(1024, {member(1, 1024, "本地主公")}));
    ASSERT_NE(r, nullptr);
    DuTeamLayer* list = teams();
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(list->isVisible());
    // Three whole intervals pass, so a poll still running under the room would show up more than
    // once.
    harness().step(3 * DuTeamLayer::kPollSeconds);
    std::vector<long long> ids = sentIds(2);
    EXPECT_EQ(count(ids, DuTeamLayer::kMsgList), 0);

    // A reply already on its way still rebuilds the hidden list.
    push(DuTeamLayer::kMsgList, teamList({team("t1", "甲队")}));
    EXPECT_NE(list->getTableView(), nullptr);

    // Removing the room is enough to wake the list: it shows itself and asks at once, without
    // waiting for the interval.
    MainMenuLayer::removeLayer(r);
    EXPECT_TRUE(list->isVisible());
    ids = sentIds(2);
    EXPECT_EQ(count(ids, DuTeamLayer::kMsgList), 1);
    push(DuTeamLayer::kMsgList, teamList({}));
    harness().step(DuTeamLayer::kPollSeconds + 0.2f);
    ids = sentIds(2);
    // Exactly one again: the request sent on return was read by the earlier look, and the
    // restarted timer must not run beside an old one.
    EXPECT_EQ(count(ids, DuTeamLayer::kMsgList), 1);
}

// The list can be closed by the server while a room covers it. The exchange happens underneath:
// the boss list is rebuilt, but the same room stays on top.
TEST_F(DuTeamLayerTest, AStatusZeroUnderTheRoomRebuildsTheBossListThere) {
    TeamMainLayer* r = openRoom(teamState(1024, {member(1, 1024, "本地主公")}));
    ASSERT_NE(r, nullptr);
    push(DuTeamLayer::kMsgList, R"({"m":{"status":0,"msg":"副本已关闭"}})");
    EXPECT_EQ(teams(), nullptr);
    ASSERT_NE(bossListLayer(), nullptr);
    EXPECT_EQ(room(), r);
    EXPECT_EQ(MainMenuLayer::getTopLayer(), r);
}

} // namespace
