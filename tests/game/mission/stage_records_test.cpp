// The campaign's records and the cell a stage carousel opens on.
#include <gtest/gtest.h>

#include "base/RecordDict.h"
#include "engine/base/Values.h"
#include "game/mission/MissionTestSupport.h"
#include "mission/StageRecords.h"

namespace missiontest {
namespace {

// Checks how a stage reply becomes a list of text records and how carousel cells map onto that
// list. Replies built from army values, a fixture or literal JSON go through StageRecords, and
// RecordDict reads the records back as text. The reward card is the last element of a stage list,
// so the list has one record more than the reply has stages. Element i sits at cell i + 3, which
// puts the reward card at n + 2 for n records.
engine::Array* listOf(const std::vector<Json::Value>& armys) { return StageRecords::stageList(stageReply(armys)); }

// The records are auto-released: each test drains them.
class StageRecordsTest : public ::testing::Test {
protected:
    void TearDown() override { engine::AutoreleasePool::getInstance()->drain(); }
};

// A remembered cell counts only when the last stage is cleared and the number lies within the
// cells. Otherwise the last stage decides: with n = 4 it is element 2 at cell 5, the stage before
// it is at cell 4 and the reward card at cell 6.
TEST_F(StageRecordsTest, TheMiddleCellFollowsTheLastStage) {
    struct Case {
        const char* name;
        Json::Value last;
        int remembered;
        int cell;
    };
    // Three stages and the reward card: n = 4, cells 0..8.
    const Case cases[] = {
        {"current, no star", army(3, 1, 0), -1, 5},
        {"cleared: the reward card", army(3, 1, 2), -1, 6},
        {"locked: the stage before it", army(3, 0, 0), -1, 4},
        {"cleared, remembered 4", army(3, 1, 3), 4, 4},
        {"not cleared ignores the remembered cell", army(3, 1, 0), 4, 5},
        {"locked ignores it too", army(3, 0, 0), 7, 4},
        {"remembered past the cells counts as none", army(3, 1, 1), 9, 6},
        {"remembered below -1 counts as none", army(3, 1, 1), -5, 6},
        {"stars above three are cleared as well", army(3, 1, 7), 3, 3},
    };
    for (const Case& c : cases) {
        // The first two stages are cleared in every case, so only the last one can change the
        // result.
        engine::Array* list = listOf({army(1, 1, 3), army(2, 1, 3), c.last});
        EXPECT_EQ(StageRecords::middleCell(list, c.remembered), c.cell) << c.name;
    }
    // No stage: the reward card, cell 3, whatever was remembered.
    engine::Array* empty = listOf({});
    // A reply without stages still yields the reward record, so n is 1 and its cell is 1 + 2 = 3.
    ASSERT_EQ(empty->count(), 1u);
    EXPECT_EQ(StageRecords::middleCell(empty, -1), 3);
    EXPECT_EQ(StageRecords::middleCell(empty, 2), 3);
    // A null list gives the cell for n = 0, which is 0 + 2, and the remembered 4 is ignored.
    EXPECT_EQ(StageRecords::middleCell(nullptr, 4), 2);
}

TEST_F(StageRecordsTest, StageAndRewardRecordsCopyTheReplyAsText) {
    Json::Value reply = fixtureReply(20003);
    engine::Array* list = StageRecords::stageList(reply);
    ASSERT_EQ(list->count(), 4u);
    auto* cleared = list->objectAt<engine::Dictionary>(0);
    EXPECT_EQ(RecordDict::text(cleared, "chapter"), "3");
    EXPECT_EQ(RecordDict::text(cleared, "powerName"), "群雄割据");
    EXPECT_EQ(RecordDict::text(cleared, "armyid"), "10301");
    EXPECT_EQ(RecordDict::text(cleared, "armyname"), "界桥");
    EXPECT_EQ(RecordDict::text(cleared, "saodangButton"), "2");
    auto* items = cleared->objectFor<engine::Array>("items");
    ASSERT_NE(items, nullptr);
    ASSERT_EQ(items->count(), 2u);
    EXPECT_EQ(RecordDict::text(items->objectAt<engine::Dictionary>(1), "pic"), "40012");
    EXPECT_TRUE(StageRecords::isStage(cleared));

    auto* reward = list->objectAt<engine::Dictionary>(3);
    EXPECT_FALSE(StageRecords::isStage(reward));
    EXPECT_EQ(RecordDict::text(reward, "evaluate"), "3");
    EXPECT_EQ(RecordDict::text(reward, "gotReward"), "1");
    auto* rewards = reward->objectFor<engine::Array>("rewards");
    ASSERT_NE(rewards, nullptr);
    EXPECT_EQ(RecordDict::text(rewards->objectAt<engine::Dictionary>(0), "type"), "武将");

    // Cells: 0..2 before the list, the reward card at n + 2, nothing after.
    EXPECT_EQ(StageRecords::elementOfCell(list, 2), nullptr);
    // Cell 3 minus the three leading cells is index 0, the first stage.
    EXPECT_EQ(StageRecords::elementOfCell(list, 3), cleared);
    EXPECT_EQ(StageRecords::elementOfCell(list, 6), reward);
    EXPECT_EQ(StageRecords::elementOfCell(list, 7), nullptr);
    EXPECT_EQ(StageRecords::elementOfCell(list, -100), nullptr);
}

TEST_F(StageRecordsTest, WrongTypesAndMissingKeysGiveEmptyRecords) {
    Json::Value reply;
    jsonParse(R"({"m":{"chapter":"x","armys":[{"armyid":[1],"items":{"a":1}},7],"reward":5}})", reply);
    engine::Array* list = StageRecords::stageList(reply);
    // The bare 7 among the armys still gets a record, so two entries and the reward card make
    // three.
    ASSERT_EQ(list->count(), 3u);
    auto* first = list->objectAt<engine::Dictionary>(0);
    // A text that is no number and an array where a number belongs both come out as "0".
    EXPECT_EQ(RecordDict::text(first, "chapter"), "0");
    EXPECT_EQ(RecordDict::text(first, "armyid"), "0");
    // An object in place of a list gives an empty array, not null, so callers can count it
    // directly.
    EXPECT_EQ(first->objectFor<engine::Array>("items")->count(), 0u);
    EXPECT_EQ(list->objectAt<engine::Dictionary>(2)->objectFor<engine::Array>("rewards")->count(), 0u);
    Json::Value notAList;
    jsonParse(R"({"m":{"powerList":{"powerId":1}}})", notAList);
    EXPECT_EQ(StageRecords::powerList(notAList)->count(), 0u);

    Json::Value opponent;
    jsonParse(R"({"gmId":25,"headImage":"h","level":"30","tong":-1})", opponent);
    // A JSON number and a numeric string both end up as plain text.
    EXPECT_EQ(RecordDict::text(StageRecords::opponentRecord(opponent), "gmId"), "25");
    EXPECT_EQ(RecordDict::text(StageRecords::opponentRecord(opponent), "level"), "30");
    // The value is written as unsigned 32-bit, so -1 becomes 4294967296 - 1.
    EXPECT_EQ(RecordDict::text(StageRecords::opponentCard(opponent), "tong"), "4294967295");
}

} // namespace
} // namespace missiontest
