// The team records read from server replies and the formation map drawn
// from "params": wrong types, bounds and the nine places.
#include <gtest/gtest.h>

#include <string>

#include "base/GlobalData.h"
#include "base/JsonRead.h"
#include "base/RecordDict.h"
#include "engine/base/Values.h"
#include "engine/sprites/Sprite.h"
#include "support/Harness.h"
#include "support/NodeQuery.h"
#include "team/DuTeamBar.h"
#include "team/TeamListBar.h"
#include "team/TeamListLayer.h"

namespace {

Json::Value parse(const std::string& text) {
    Json::Value v;
    // ASSERT_TRUE needs a void function, so a text that does not parse is only recorded here, and
    // the caller goes on with whatever value was left.
    EXPECT_TRUE(jsonParse(text, v)) << text;
    return v;
}

class TeamRecordsTest : public ::testing::Test {
protected:
    testsupport::Harness harness;
};

TEST_F(TeamRecordsTest, TheMapMarksOnlyTheFirstNineElementsThatReadOne) {
    struct Case {
        const char* params;
        std::size_t marks;
    };
    // Both ends of the limit: nine ones mark nine places, and thirteen ones still mark nine. In
    // the mixed row "2", "-1", "x", "1.0" and the empty last element leave their places bare.
    const Case cases[] = {
        {"", 0},
        {"1", 1},
        {"1,1,1,1,1,1,1,1,1", 9},
        {"1,1,1,1,1,1,1,1,1,1,1,1,1", 9},
        {"0,2,1,-1,01, 1,x,1.0,", 3},  // "1", "01" and " 1" read as 1
        {",,,,,,,,,,,,,,,,,,,,", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.params);
        engine::Sprite* map = DuTeamBar::getFormationByData(c.params);
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(map->getChildrenCount(), c.marks);
    }
    // The first element at the top left, rows going down.
    engine::Sprite* map = DuTeamBar::getFormationByData("1,0,0,0,0,0,0,0,1");
    ASSERT_EQ(map->getChildrenCount(), 2u);
    const float h = map->getContentSize().height;
    // Elements 0 and 8 are opposite corners of a three by three grid. They stand 56 - 16 = 40
    // apart across and 21 + 19 = 40 apart down, so swapping rows for columns would go unseen here
    // but a mirrored or shifted map would not.
    EXPECT_EQ(map->getChildren()[0]->getPosition(), engine::Point(16, h / 2 + 21));
    EXPECT_EQ(map->getChildren()[1]->getPosition(), engine::Point(56, h / 2 - 19));
}

TEST_F(TeamRecordsTest, TheTeamStateKeepsFiveSlotsAndReadsWrongTypesAsDefaults) {
    // Members are keyed by slot. "0" and "6" lie outside 1 to 5, "x" is no number and "2" holds a
    // string instead of an object, so only "1" and "5" may survive.
    engine::Dictionary* info = TeamListLayer::buildTeamInfo(parse(R"({
        "teamId": 77, "leaderId": "1024", "leaderName": ["x"], "cd": -3, "tech": "none",
        "members": {
            "0": {"playerId": 1}, "6": {"playerId": 6}, "x": {"playerId": 9}, "2": "broken",
            "1": {"index": 4, "playerId": "2048", "playerName": "曹孟德",
                  "general": {"generalId": 3001, "starLv": 99, "playerId": 2048, "generalName": "曹操"}},
            "5": {"playerId": 5120, "general": []}
        }})"));
    ASSERT_NE(info, nullptr);
    // Numbers and numeric strings read either way: 77 comes back as text and "1024" as a number,
    // while an array read as text gives "".
    EXPECT_EQ(RecordDict::text(info, "teamId"), "77");
    EXPECT_EQ(RecordDict::number(info, "leaderId"), 1024);
    EXPECT_EQ(RecordDict::text(info, "leaderName"), "");
    EXPECT_EQ(RecordDict::number(info, "cd"), -3);
    // "tech" arrives as a string, yet a dictionary must still be there, so that readers can ask it
    // for "params" without a null check.
    auto* tech = info->objectFor<engine::Dictionary>("tech");
    ASSERT_NE(tech, nullptr);
    EXPECT_EQ(RecordDict::text(tech, "params"), "");
    auto* members = info->objectFor<engine::Dictionary>("members");
    ASSERT_NE(members, nullptr);
    EXPECT_EQ(members->allKeys(), (std::vector<std::string>{"1", "5"}));
    auto* first = members->objectFor<engine::Dictionary>("1");
    ASSERT_NE(first, nullptr);
    // The slot is where the member stands.
    EXPECT_EQ(RecordDict::text(first, "index"), "1");
    // The team's id and leader are copied into each member record, so a row can be drawn from its
    // own record alone.
    EXPECT_EQ(RecordDict::text(first, "teamId"), "77");
    EXPECT_EQ(RecordDict::text(first, "leaderId"), "1024");
    // The general's "playerId" is stored under a key of its own, apart from the member's
    // "playerId".
    EXPECT_EQ(RecordDict::text(first, "generalPlayerId"), "2048");
    // The record keeps 99 as sent; the limit of ten stars belongs to the drawing of the row.
    EXPECT_EQ(RecordDict::text(first, "starLv"), "99");
    auto* fifth = members->objectFor<engine::Dictionary>("5");
    ASSERT_NE(fifth, nullptr);
    // An array in place of the general gives the member a general id of 0 and does not drop the
    // member.
    EXPECT_EQ(RecordDict::number(fifth, "generalId"), 0);

    // Not an object at all: an empty team, no member.
    engine::Dictionary* none = TeamListLayer::buildTeamInfo(parse("[1, 2]"));
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->objectFor<engine::Dictionary>("members")->count(), 0u);
}

TEST_F(TeamRecordsTest, AMemberRowDrawsAtMostTenStars) {
    GlobalData::setUserId(1024);
    // One value above the limit, one inside it and one below zero: 99 draws 10 stars, 4 draws 4
    // and -2 draws none.
    for (const auto& [given, drawn] : {std::pair{99, 10u}, std::pair{4, 4u}, std::pair{-2, 0u}}) {
        SCOPED_TRACE(given);
        engine::Dictionary* info = TeamListLayer::buildTeamInfo(parse(
            R"({"teamId":"t1","leaderId":1024,"members":{"1":{"playerId":1024,"general":{"generalId":1,"starLv":)" +
            std::to_string(given) + "}}}}"));
        TeamListBar* row = TeamListBar::create();
        ASSERT_NE(row, nullptr);
        row->shouInfo(info->objectFor<engine::Dictionary>("members")->objectFor<engine::Dictionary>("1"), 1024, "t1",
                      1, engine::Rect(0, 0, 320, 480));
        // Stars are counted by the name of their picture, so another node drawn with the same
        // picture would be counted too.
        const auto stars = testsupport::findAll(
            row, [](const engine::Node* n) { return n->queryText() == "image:0003_0001.png"; });
        EXPECT_EQ(stars.size(), drawn);
    }
}

} // namespace
