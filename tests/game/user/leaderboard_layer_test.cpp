// The leaderboards: the tabs around the "jingying" level, rank rows from
// the top, the player's own rank and its "查看" jump.
#include "user/LeaderboardLayer.h"

#include "base/GlobalData.h"
#include "engine/views/TableViewCell.h"
#include "game/user/UserTestSupport.h"
#include "ui/RadioButton.h"
#include "ui/RadioViewLayer.h"
#include "user/LeaderboardBar.h"
#include "user/LeaderboardMainLayer.h"

namespace usertest {
namespace {

// One record carries the values for all three tabs: "5/9" comes from exp and nextExp, "77" from
// prestige and "40%" from illustrationPer. A test can therefore switch tabs and reply with the
// same data.
std::string entry(int seat, int playerId) {
    return R"({"seat":)" + std::to_string(seat) + R"(,"playerId":)" + std::to_string(playerId) +
           R"(,"playerName":"p)" + std::to_string(seat) +
           R"(","playerLevel":30,"exp":5,"nextExp":9,"prestige":77,"illustrationPer":40,"generalPic":"zy","generalQuality":5,"monthCardId":1})";
}
// The record at ownSeat gets id 1024, the user id that open() sets; the others get 5000 + seat.
// Seats start at 1, so an ownSeat of 0 gives a list without the player.
std::string board(int n, int ownSeat) {
    std::string list;
    for (int seat = 1; seat <= n; ++seat) {
        if (seat > 1) list += ",";
        list += entry(seat, seat == ownSeat ? 1024 : 5000 + seat);
    }
    return R"({"m":{"list":[)" + list + "]}}";
}

class LeaderboardTest : public UserTest {
protected:
    // The level, the user id and the "jingying" value are set before the screen is created, so
    // that it is built from them.
    LeaderboardLayer* open(int level = 30) {
        GlobalData::Instance()->setlevel(level);
        GlobalData::setUserId(1024);
        Json::Value data;
        data["jingying"] = 25;
        GlobalData::Instance()->playerData = data;
        LeaderboardMainLayer* screen = LeaderboardMainLayer::create();
        EXPECT_NE(screen, nullptr);
        MainMenuLayer::addLayer(screen, true);
        settle();
        return screen->getList();
    }
    // Null stands for a padding row: the table has a cell there but no bar in it.
    static LeaderboardBar* barAt(LeaderboardLayer* list, int idx) {
        engine::TableViewCell* cell = list->getListView()->cellAtIndex(idx);
        return cell ? testsupport::findFirstOf<LeaderboardBar>(cell) : nullptr;
    }
};

TEST_F(LeaderboardTest, TheCollectionTabComesOneLevelPastJingying) {
    // The comparison is strict: with "jingying" at 25, level 25 still has two tabs and level 26
    // has three.
    for (auto [level, tabs] : {std::pair{25, 2}, std::pair{26, 3}}) {
        LeaderboardLayer* list = open(level);
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(all<RadioButton>(list->getTabBar()).size(), static_cast<std::size_t>(tabs)) << level;
        MainMenuLayer::removeLayer(MainMenuLayer::getTopLayer());
    }
}

TEST_F(LeaderboardTest, TwoEntriesFillTheTopOfFourRowsAndTheOwnRankGetsItsLine) {
    LeaderboardLayer* list = open();
    EXPECT_EQ(sentArgs(LeaderboardLayer::kListMsg), (std::vector<std::vector<std::string>>{{"1"}}));
    replyWith(LeaderboardLayer::kListMsg, board(2, 2));
    ASSERT_NE(list->getListView(), nullptr);
    // Two entries are padded to four rows. Seat s lands in row 4 - s, so seat 1 is in row 3, seat
    // 2 in row 2, and rows 1 and 0 stay empty.
    EXPECT_EQ(list->getListView()->numberOfCells(), 4);
    // Row 3 is the top one.
    ASSERT_NE(barAt(list, 3), nullptr);
    EXPECT_NE(labelWithText(barAt(list, 3), "p1"), nullptr);
    EXPECT_NE(labelWithText(barAt(list, 2), "p2"), nullptr);
    EXPECT_EQ(barAt(list, 1), nullptr);
    EXPECT_EQ(barAt(list, 0), nullptr);
    // The player's own row is found by playerId and its name is green; the other name stays white.
    EXPECT_EQ(labelWithText(barAt(list, 2), "p2")->getColor(), engine::Color3B(0, 255, 0));
    EXPECT_EQ(labelWithText(barAt(list, 3), "p1")->getColor(), engine::colors::white);
    EXPECT_NE(labelWithText(barAt(list, 3), "5/9"), nullptr);
    EXPECT_TRUE(hasImage(barAt(list, 3), "WJ/TX/s_zy.jpg"));
    EXPECT_TRUE(hasImage(barAt(list, 3), "0002_0013.png"));
    EXPECT_TRUE(hasImage(barAt(list, 3), "0028_0016.png"));
    EXPECT_EQ(list->getOwnRank(), 2);
    EXPECT_NE(list->getViewButton(), nullptr);
    EXPECT_NE(labelWithText(list->getContainer(), "你当前排名"), nullptr);
    // Too short a list for the jump.
    const engine::Point before = list->getListView()->getContentOffset();
    list->pressViewBtn(nullptr, BaseButton::kButtonEvent);
    EXPECT_EQ(list->getListView()->getContentOffset(), before);
}

TEST_F(LeaderboardTest, APlayerOutsideTheListAndTabValuesByTab) {
    LeaderboardLayer* list = open();
    // The one entry belongs to player 9, not 1024, so the outside text takes the place of the jump
    // button.
    replyWith(LeaderboardLayer::kListMsg, R"({"m":{"list":[{"seat":1,"playerId":9,"playerName":"x","generalPic":"../a"}]}})");
    EXPECT_EQ(list->getViewButton(), nullptr);
    EXPECT_NE(labelWithText(list->getContainer(), LeaderboardLayer::kOutsideText), nullptr);
    // A path in the picture name shows no portrait.
    EXPECT_TRUE(all<BaseButton>(barAt(list, 3)).empty());

    clearSent();
    list->pressBtn(sender(2), BaseButton::kButtonEvent);
    // Changing tab drops the old table at once, before the reply comes, so code running in between
    // must allow for a null list view.
    EXPECT_EQ(list->getListView(), nullptr);
    // Tab index 2 is sent as "3"; the request counts from 1.
    EXPECT_EQ(sentArgs(LeaderboardLayer::kListMsg), (std::vector<std::vector<std::string>>{{"3"}}));
    replyWith(LeaderboardLayer::kListMsg, board(1, 0));
    EXPECT_NE(labelWithText(barAt(list, 3), "40%"), nullptr);
    list->pressBtn(sender(1), BaseButton::kButtonEvent);
    replyWith(LeaderboardLayer::kListMsg, board(1, 0));
    EXPECT_NE(labelWithText(barAt(list, 3), "77"), nullptr);
    list->pressBtn(sender(0), BaseButton::kButtonEvent);
    replyWith(LeaderboardLayer::kListMsg, R"({"m":{"list":[]}})");
    EXPECT_EQ(list->getListView(), nullptr);
    // An empty list shows no outside text, unlike a list that has entries but lacks the player.
    EXPECT_EQ(labelWithText(list->getContainer(), LeaderboardLayer::kOutsideText), nullptr);
}

TEST_F(LeaderboardTest, TheJumpPutsTheOwnRowAtTheTopUnclamped) {
    LeaderboardLayer* list = open();
    replyWith(LeaderboardLayer::kListMsg, board(100, 1));
    ASSERT_TRUE(harness().tapNode(list->getViewButton()));
    // Rank 1 is row 99, whose top edge is at 100 * 60 = 6000. In a view of four rows, 240 points,
    // it reaches the top at 240 - 6000 = -5760.
    EXPECT_EQ(list->getListView()->getContentOffset(), engine::Point(0, -5760));
    replyWith(LeaderboardLayer::kListMsg, board(100, 100));
    list->pressViewBtn(nullptr, BaseButton::kButtonEvent);
    // Rank 100 is row 0, with its top edge at 60, which gives 240 - 60 = 180. That is above 0, the
    // usual limit for the bottom row, so the jump leaves empty space below it.
    EXPECT_EQ(list->getListView()->getContentOffset(), engine::Point(0, 180));
}

} // namespace
} // namespace usertest
