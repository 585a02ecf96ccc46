// The slot allotment and the line-up dialog: rows from the top, the radio
// choice sent through the member list (60015), the line-up hiding and
// showing the dialog, the refusal without a choice and the closings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/RecordDict.h"
#include "engine/labels/LabelTTF.h"
#include "game/team/TeamRoomTestSupport.h"
#include "team/TeamAllocateBar.h"
#include "team/TeamAllocateLayer.h"
#include "team/TeamDetailInfoDialog.h"
#include "ui/RadioButton.h"

namespace {

using namespace teamtest;

// Builds one member record with `generals` line-up entries named from 武将0 upward.
// allotMember(2048, "曹孟德", 7) therefore carries 武将0 to 武将6, and the numbered names let a test tell
// which heads a panel has drawn.
Json::Value allotMember(int playerId, const char* name, int generals) {
    Json::Value m;
    m["count"] = 1;
    m["playerId"] = playerId;
    m["playerLevel"] = 30;
    m["playerName"] = name;
    // Set as an array up front, because a Json::Value stays null until something is appended. A
    // call with zero generals would otherwise send null instead of an empty list.
    m["zhenrong"] = Json::Value(Json::arrayValue);
    for (int i = 0; i < generals; ++i) {
        Json::Value g;
        g["level"] = 20;
        g["name"] = "武将" + std::to_string(i);
        g["pic"] = "zhaoyun";
        g["quality"] = 3;
        m["zhenrong"].append(g);
    }
    return m;
}

// Wraps the members in the "m" envelope of a 60015 answer. The counts are fixed and do not follow
// the list: one member still goes out with playerCount 2. The index 3 agrees with the slot that
// openAllocation presses.
std::string allotList(const std::vector<Json::Value>& list) {
    Json::Value body;
    body["m"]["playerCount"] = 2;
    body["m"]["generalCount"] = 3;
    body["m"]["index"] = 3;
    body["m"]["data"] = Json::Value(Json::arrayValue);
    for (const Json::Value& m : list) body["m"]["data"].append(m);
    return testsupport::jsonText(body);
}

// Reaches the dialog by the leader's own path: room, empty slot, request, pushed answer.
// allocation() searches the scene on each call, so a null from it is how the tests see that the
// dialog has closed.
class TeamAllocateLayerTest : public TeamRoomTest {
protected:
    // "队伍分配" of empty slot 3, the members answered.
    TeamAllocateLayer* openAllocation(const std::string& list) {
        // A missing room or slot ends in null instead of an assertion, because ASSERT macros
        // cannot be used in a function that returns a value. Callers have to check the result
        // before using it.
        if (!openLeaderRoom()) return nullptr;
        TeamListBar* empty = slotRow(3);
        if (!empty) return nullptr;
        EXPECT_TRUE(tap(empty->getButton(TeamListBar::kAllocateId)));
        auto ask = waitForCommand(TeamAllocateLayer::kMsgList);
        EXPECT_TRUE(ask.has_value());
        if (ask) {
            // The request names the team first and the slot second. It is compared inside the if,
            // so a request that did not arrive is reported once and the empty optional is not
            // read.
            EXPECT_EQ(ask->args, (std::vector<std::string>{"t1", "3"}));
        }
        push(TeamAllocateLayer::kMsgList, list);
        harness().stepFrames(2);
        return allocation();
    }
    TeamAllocateLayer* allocation() { return onScene<TeamAllocateLayer>(); }
    // Hands rowOf a null table once the dialog is gone, so asking for a row cannot dereference a
    // closed dialog.
    TeamAllocateBar* row(int record) {
        return rowOf<TeamAllocateBar>(allocation() ? allocation()->getTableView() : nullptr, record);
    }
};

TEST_F(TeamAllocateLayerTest, OneMemberFillsTheTopOfThreeRows) {
    TeamAllocateLayer* dialog = openAllocation(allotList({allotMember(1024, "本地主公", 2)}));
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(dialog->getTableView(), nullptr);
    // The table keeps three cells for a single record. Record 0 takes the top one, and the lookups
    // for records 1 and 2 below find no bar.
    EXPECT_EQ(dialog->getTableView()->numberOfCells(), 3);
    ASSERT_NE(row(0), nullptr);
    EXPECT_EQ(RecordDict::text(row(0)->getRecord(), "playerName"), "本地主公");
    EXPECT_EQ(row(1), nullptr);
    EXPECT_EQ(row(2), nullptr);
    EXPECT_NE(harness().findByText("已分配:1"), nullptr);
}

TEST_F(TeamAllocateLayerTest, TheSecondRadioChoiceIsSentAndKeptAcrossALineUp) {
    TeamAllocateLayer* dialog =
        openAllocation(allotList({allotMember(1024, "本地主公", 2), allotMember(2048, "曹孟德", 7)}));
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(tap(row(0)->getRadio()));
    // The second press has to replace the first choice. The check for a choice that follows would
    // pass with either member, so the proof is the player id in the command at the end.
    ASSERT_TRUE(tap(row(1)->getRadio()));
    ASSERT_NE(dialog->getChoice(), nullptr);

    // The line-up: the allotment hides until its close button.
    ASSERT_TRUE(tap(row(1)->getLineUpLabel()));
    TeamDetailInfoDialog* lineUp = onScene<TeamDetailInfoDialog>();
    ASSERT_NE(lineUp, nullptr);
    // The allotment is hidden and not removed while the line-up is open, which is why the dialog
    // pointer stays usable here and its radio choice survives.
    EXPECT_FALSE(dialog->isVisible());
    // Seven generals in the record; the panel shows five heads.
    EXPECT_NE(testsupport::findByText(lineUp, "武将4"), nullptr);
    // Names count from zero, so 武将4 is the fifth head and 武将5 the first one left out.
    EXPECT_EQ(testsupport::findByText(lineUp, "武将5"), nullptr);
    EXPECT_NE(testsupport::findByText(lineUp, "等级:30"), nullptr);
    ASSERT_TRUE(tap(lineUp->getCloseButton()));
    EXPECT_EQ(onScene<TeamDetailInfoDialog>(), nullptr);
    EXPECT_TRUE(dialog->isVisible());

    ASSERT_TRUE(tap(dialog->getConfirmButton()));
    EXPECT_EQ(allocation(), nullptr);
    auto allot = waitForCommand(TeamListLayer::kMsgAllocate);
    ASSERT_TRUE(allot.has_value());
    // Team, chosen player and slot, in that order. A 1024 in the middle would mean that the first
    // radio press had stuck.
    EXPECT_EQ(allot->args, (std::vector<std::string>{"t1", "2048", "3"}));
}

TEST_F(TeamAllocateLayerTest, ConfirmWithoutAChoiceAsksForOne) {
    TeamAllocateLayer* dialog = openAllocation(allotList({allotMember(1024, "本地主公", 1)}));
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(tap(dialog->getConfirmButton()));
    EXPECT_EQ(toasts().back(), "请选择要分配的玩家");
    // The refusal leaves the dialog open, so the player can still choose, and no command goes out.
    EXPECT_NE(allocation(), nullptr);
    EXPECT_TRUE(sentIds().empty());
}

TEST_F(TeamAllocateLayerTest, WithoutDataOnlyTheFrameAndTheCloseButton) {
    // Three ways for the list to be missing: no data key, data that is a string, and an "m" that
    // is an array where an object is expected. Each must leave the confirm button and the table
    // unbuilt without failing.
    for (const char* body : {R"({"m":{"playerCount":2}})", R"({"m":{"data":"x"}})", R"({"m":[]})"}) {
        SCOPED_TRACE(body);
        TeamAllocateLayer* dialog = TeamAllocateLayer::create();
        // The dialog is made by hand here, without a room. It has to be in the scene for the
        // allocation() lookup at the end of the pass to prove that it closed.
        harness().scene()->addChild(dialog);
        dialog->showInfo("t1", 3);
        push(TeamAllocateLayer::kMsgList, body);
        EXPECT_EQ(dialog->getConfirmButton(), nullptr);
        EXPECT_EQ(dialog->getTableView(), nullptr);
        ASSERT_NE(dialog->getCloseButton(), nullptr);
        // Closing through the button also clears the scene for the next body, so no pass finds the
        // dialog of the one before it.
        ASSERT_TRUE(tap(dialog->getCloseButton()));
        EXPECT_EQ(allocation(), nullptr);
    }
}

TEST_F(TeamAllocateLayerTest, TheRoomLeavingClosesBothDialogs) {
    ASSERT_NE(openAllocation(allotList({allotMember(2048, "曹孟德", 1)})), nullptr);
    ASSERT_TRUE(tap(row(0)->getLineUpLabel()));
    // At this point the line-up is showing and the allotment is hidden beneath it. The removal has
    // to close the hidden dialog as well as the visible one.
    ASSERT_NE(onScene<TeamDetailInfoDialog>(), nullptr);
    push(TeamMainLayer::kMsgRemoved, R"({"m":{"msg":"你已被移出"}})");
    harness().stepFrames(1);
    EXPECT_EQ(room(), nullptr);
    EXPECT_EQ(allocation(), nullptr);
    EXPECT_EQ(onScene<TeamDetailInfoDialog>(), nullptr);
}

TEST_F(TeamAllocateLayerTest, BackToTheBossListClosesEachDialogOnce) {
    ASSERT_NE(openAllocation(allotList({allotMember(2048, "曹孟德", 1)})), nullptr);
    ASSERT_TRUE(tap(row(0)->getLineUpLabel()));
    // The room's leaving posts the allotment's close inside this post.
    push(60029, R"({"m":{"msg":"副本已结束"}})");
    harness().stepFrames(1);
    // The checks search the scene again instead of using kept pointers, since the closed dialogs
    // may already have been freed.
    EXPECT_EQ(room(), nullptr);
    EXPECT_EQ(allocation(), nullptr);
    EXPECT_EQ(onScene<TeamDetailInfoDialog>(), nullptr);
}

TEST_F(TeamAllocateLayerTest, ASecondListReplacesTheNoteAndTheCounts) {
    TeamAllocateLayer* dialog = openAllocation(allotList({allotMember(1024, "本地主公", 1)}));
    ASSERT_NE(dialog, nullptr);
    Json::Value again;
    again["m"]["playerCount"] = 3;
    again["m"]["generalCount"] = 5;
    again["m"]["index"] = 3;
    // No array is set up here: the first append turns the null value into one.
    again["m"]["data"].append(allotMember(1024, "本地主公", 1));
    again["m"]["data"].append(allotMember(2048, "曹孟德", 2));
    push(TeamAllocateLayer::kMsgList, again);
    // Counts the nodes whose text contains the fragment. A result of 1 means that the second list
    // replaced the earlier label; 2 would mean that a new one was laid over the old.
    auto shown = [dialog](const std::string& text) {
        return testsupport::findAll(dialog, [&text](const engine::Node* n) {
                   return n->queryText().find(text) != std::string::npos;
               }).size();
    };
    EXPECT_EQ(shown("每名玩家最多可上阵4名武将"), 1u);
    EXPECT_EQ(shown("当前队伍人数:"), 1u);
    EXPECT_EQ(shown("上阵武将:"), 1u);
    // The new counts beside their captions.
    for (auto [caption, count] : {std::pair{"当前队伍人数:", "3"}, std::pair{"上阵武将:", "5"}}) {
        // The count is looked for under the caption's parent, because a bare "3" or "5" could also
        // match a text elsewhere in the dialog.
        engine::Node* label = testsupport::findByText(dialog, caption);
        ASSERT_NE(label, nullptr) << caption;
        EXPECT_NE(testsupport::findByText(label->getParent(), count), nullptr) << caption;
    }
    EXPECT_EQ(dialog->getTableView()->numberOfCells(), 3);
    ASSERT_NE(row(1), nullptr);
    EXPECT_EQ(RecordDict::text(row(1)->getRecord(), "playerName"), "曹孟德");
}

} // namespace
