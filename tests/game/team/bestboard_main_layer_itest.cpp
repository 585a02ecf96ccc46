// The arena leaderboards (tab 1): the podium and its swipe carousel, a
// podium player's detail page, and the whole leaderboard list.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/labels/LabelTTF.h"
#include "game/team/ArenaTestSupport.h"
#include "team/AssaultInfoBar.h"
#include "team/BestboardMainLayer.h"
#include "team/TopLayerInfoLayer.h"
#include "team/TopPlayerListBar.h"
#include "team/TopPlayerListLayer.h"
#include "team/TopThreeBoard.h"
#include "team/TopThreeBoardPlayerSprite.h"

namespace arenatest {
namespace {

// Drives the arena's leaderboard tab through taps, swipes and pushed server replies, then checks
// the screen that results. Each test starts on the podium that the fixture opens. From there a tap
// on a known player swaps the podium for that player's page, and the list button leads to the
// seven-row leaderboard. Pushing 22004 refills the podium and pushing 22005 refills the list.
// Turns of the podium run on the harness clock, so a test has to step time before it reads the new
// order.
const char* const kThreeOnThePodium = R"({"m":{"data":[
    {"playerName":"一","playerId":3001,"rank":1},
    {"playerName":"二","playerId":3002,"rank":2},
    {"playerName":"三","playerId":3003,"rank":3}]}})";

// Slots and ranks are separate here. at() and rankAt() go by position (0 left, 1 centre, 2 right),
// while getPlace() goes by rank wherever that place now stands. at() and rankAt() need the podium
// on screen, because board() is null once a detail page has replaced it.
class BestboardTest : public ArenaTest {
protected:
    void SetUp() override {
        ArenaTest::SetUp();
        openArena();
        showTab(AssaultMainLayer::kLeaderboardTab);
    }
    TopThreeBoard* board() { return inArena<TopThreeBoard>(); }
    TopThreeBoardPlayerSprite* at(int slot) { return board()->getCarousel()->objectAt<TopThreeBoardPlayerSprite>(slot); }
    int rankAt(int slot) { return at(slot)->getID(); }
    // A finger down at the middle of the podium, moved dx, then lifted.
    void swipe(float dx, float y = -1) {
        // A negative y stands for the podium's own height, h / 2 - 45, where the centre place
        // sits.
        const float py = y < 0 ? h() / 2 - 45 : y;
        const int id = harness().press(engine::Point(w() / 2, py));
        harness().move(id, engine::Point(w() / 2 + dx, py));
        harness().release(id, engine::Point(w() / 2 + dx, py));
    }
};

TEST_F(BestboardTest, ThePodiumShowsTwoPlayersAndAnUnlitUnknownThird) {
    TopThreeBoard* b = board();
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(b->getCarousel()->count(), 3u);
    EXPECT_EQ(rankAt(0), 2);
    EXPECT_EQ(rankAt(1), 1);
    EXPECT_EQ(rankAt(2), 3);
    EXPECT_EQ(at(1)->getPosition(), engine::Point(w() / 2, h() / 2 - 45));
    EXPECT_FLOAT_EQ(at(0)->getScale(), 0.9f);
    EXPECT_EQ(at(1)->getNameLabel()->getString(), "曹操");
    EXPECT_EQ(at(2)->getNameLabel()->getString(), "未知");
    EXPECT_FALSE(at(2)->isLit());
    EXPECT_TRUE(at(2)->isGrey());
    EXPECT_FALSE(at(1)->isGrey());
}

TEST_F(BestboardTest, AnUnknownPlaceDoesNothingWhenPressed) {
    // Counted before the tap, so the check is that the tap adds no page notice, whatever was
    // posted while the arena opened.
    const std::size_t pages = postCount(BestboardMainLayer::kPageNotice);
    ASSERT_TRUE(tap(board()->getPlace(3)));
    EXPECT_EQ(postCount(BestboardMainLayer::kPageNotice), pages);
    EXPECT_NE(board(), nullptr);
}

TEST_F(BestboardTest, OnlyASwipeOfMoreThan25PointsTurnsThePodium) {
    // The limit is strict: 25 points either way leaves the podium ready and 26 turns it.
    swipe(-25);
    EXPECT_TRUE(board()->isReady());
    swipe(25);
    EXPECT_TRUE(board()->isReady());
    // A swipe from the top quarter of the window, or from the bottom menu's strip, is never taken.
    swipe(-60, 0.75f * h() + 1);
    EXPECT_TRUE(board()->isReady());
    // The two refused swipes are 60 points long, well over the limit, so only their starting
    // height can be what rules them out.
    swipe(-60, 59);
    EXPECT_TRUE(board()->isReady());
    swipe(-26);
    EXPECT_FALSE(board()->isReady());
    harness().step(1.15f);
    EXPECT_TRUE(board()->isReady());
    // Left: [C, R, L].
    EXPECT_EQ(rankAt(0), 1);
    // The start order by rank is [2, 1, 3], so a left turn gives [1, 3, 2]: the centre moves left,
    // the right place moves in and the left one goes round to the right.
    EXPECT_EQ(rankAt(1), 3);
    EXPECT_EQ(rankAt(2), 2);
    swipe(26);
    harness().step(1.15f);
    // Right: [R, L, C], back where it started.
    EXPECT_EQ(rankAt(0), 2);
    EXPECT_EQ(rankAt(1), 1);
    EXPECT_EQ(rankAt(2), 3);
}

TEST_F(BestboardTest, ALeftTurnPutsRankThreeInTheMiddleAndPressingItOpensRankThree) {
    // The podium starts with its third place unknown, and an unknown place ignores presses, so a
    // full podium is pushed first.
    push(22004, kThreeOnThePodium);
    TopThreeBoardPlayerSprite* third = board()->getPlace(3);
    const engine::Point centre(w() / 2, h() / 2 - 45);
    // Copied before the swipe, because the place itself moves to the centre during the turn.
    const engine::Point right = third->getPosition();
    swipe(-40);
    // The turn is an orbit of the camera about the vertical axis while the places move.
    harness().step(0.25f);
    const engine::Camera& cam = third->getCamera();
    EXPECT_GT(std::fabs(cam.eyeX) + std::fabs(cam.eyeY), 0.1f);
    // Together with the 0.25 s above this makes 1.25 s, past the 1.15 s in which a turn is over.
    harness().step(1.0f);
    EXPECT_EQ(third->getPosition(), centre);
    EXPECT_FLOAT_EQ(third->getScale(), 1.0f);
    // Rank 1 now stands on the left, 180 points from where rank 3 started on the right.
    EXPECT_EQ(board()->getPlace(1)->getPosition(), right - engine::Point(180, 0));
    EXPECT_EQ(third->getZOrder(), 3);
    ASSERT_TRUE(tap(third));
    auto* detail = inArena<TopLayerInfoLayer>();
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->getBar()->getPlayerID(), 3003);
    EXPECT_EQ(board(), nullptr);
}

TEST_F(BestboardTest, AHeldDragTurnsOnceAndATouchDuringATurnNever) {
    const engine::Point p(w() / 2, h() / 2 - 45);
    const int id = harness().press(p);
    // 30 points is enough to start the turn while the finger is still down; lifting it is not
    // needed.
    harness().move(id, p + engine::Point(-30, 0));
    EXPECT_FALSE(board()->isReady());
    harness().step(1.2f);
    ASSERT_TRUE(board()->isReady());
    // Both moves are again more than 25 points from the press, yet the podium stays ready: one
    // press gives at most one turn.
    harness().move(id, p + engine::Point(-90, 0));
    harness().move(id, p + engine::Point(40, 0));
    EXPECT_TRUE(board()->isReady());
    harness().release(id, p + engine::Point(40, 0));
    EXPECT_EQ(rankAt(1), 3);  // one left turn

    // A finger put down while turning does not turn the podium once it is ready.
    swipe(30);
    const int late = harness().press(p);
    harness().step(1.2f);
    harness().move(late, p + engine::Point(60, 0));
    EXPECT_TRUE(board()->isReady());
    harness().release(late, p + engine::Point(60, 0));
    EXPECT_EQ(rankAt(1), 1);  // only the right turn
}

TEST_F(BestboardTest, TheDetailPageChallengesAndClosesBackToThePodium) {
    ASSERT_TRUE(tap(board()->getPlace(1)));
    auto* detail = inArena<TopLayerInfoLayer>();
    ASSERT_NE(detail, nullptr);
    ASSERT_NE(detail->getBar()->getChallengeButton(), nullptr);
    ASSERT_TRUE(tap(detail->getBar()->getChallengeButton()));
    EXPECT_EQ(argsOf(22006), (std::vector<std::string>{"3001"}));
    settle();
    // The battle the hub started would take the next touches.
    hub()->removeChildByTag(MainMenuLayer::kFightTag, true);
    // Looked up afresh, since the page must still be open after the challenge was sent.
    detail = inArena<TopLayerInfoLayer>();
    ASSERT_NE(detail, nullptr);
    ASSERT_TRUE(tap(detail->getCloseButton()));
    // Closing the page requests the podium data again.
    EXPECT_TRUE(waitForCommand(22004).has_value());
    EXPECT_EQ(inArena<TopLayerInfoLayer>(), nullptr);
    EXPECT_NE(board(), nullptr);
}

TEST_F(BestboardTest, TheBottomMenuStillLeavesThePodium) {
    ASSERT_TRUE(tap(hub()->getEntry(MainMenuLayer::kHome)));
    EXPECT_EQ(arena(), nullptr);
    EXPECT_EQ(hub()->getCurrentEntry(), MainMenuLayer::kHome);
}

TEST_F(BestboardTest, TheOwnPodiumRecordShowsSelfAndNoChallenge) {
    // Id 1024 is the player's own, so the page marks the name and leaves out the challenge button.
    push(22004, R"({"m":{"data":[{"playerName":"本地主公","playerId":1024,"rank":1}]}})");
    ASSERT_TRUE(tap(board()->getPlace(1)));
    auto* detail = inArena<TopLayerInfoLayer>();
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->getBar()->getChallengeButton(), nullptr);
    EXPECT_NE(testsupport::findByText(detail, "本地主公(自己)"), nullptr);
}

TEST_F(BestboardTest, ThreeLeaderboardRecordsFillTheTopOfSevenRows) {
    ASSERT_TRUE(tap(board()->getListButton()));
    settle();
    auto* list = inArena<TopPlayerListLayer>();
    ASSERT_NE(list, nullptr);
    engine::TableView* table = list->getTable();
    // Cells count from the bottom, so rank r sits in cell 7 - r: rank 1 in cell 6, rank 3 in cell
    // 4.
    ASSERT_EQ(table->numberOfCells(), 7);
    const struct {
        int cell;
        const char* rank;
        const char* name;
        engine::Color3B colour;
    } rows[] = {{6, "1", "曹操", {255, 0, 0}}, {5, "2", "刘备", {255, 255, 0}}, {4, "3", "孙权", {255, 127, 0}}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.cell);
        auto* bar = inCell<TopPlayerListBar>(table, r.cell);
        ASSERT_NE(bar, nullptr);
        auto* rank = dynamic_cast<engine::LabelTTF*>(testsupport::findByText(bar, r.rank));
        ASSERT_NE(rank, nullptr);
        EXPECT_EQ(rank->getColor(), r.colour);
        EXPECT_NE(testsupport::findByText(bar, r.name), nullptr);
        EXPECT_EQ(bar->getOpacity(), 0);
    }
    EXPECT_NE(testsupport::findByText(inCell<TopPlayerListBar>(table, 5), "image:0028_0016.png"), nullptr);
    EXPECT_EQ(testsupport::findByText(inCell<TopPlayerListBar>(table, 6), "image:0028_0016.png"), nullptr);
    // Three records leave the lower four of the seven cells without a bar.
    for (int cell = 0; cell < 4; ++cell) EXPECT_EQ(inCell<TopPlayerListBar>(table, cell), nullptr) << cell;
    // A gap in the ranks leaves its row empty.
    push(22005, R"({"m":{"data":[{"playerName":"甲","rank":1},{"playerName":"丙","rank":3}]}})");
    // Fetched again because the push may have changed which table the list shows.
    table = list->getTable();
    EXPECT_NE(inCell<TopPlayerListBar>(table, 6), nullptr);
    // Cell 5 stands for rank 2, which neither record has, so it stays empty instead of taking rank
    // 3.
    EXPECT_EQ(inCell<TopPlayerListBar>(table, 5), nullptr);
    EXPECT_EQ(inCell<TopPlayerListBar>(table, 4), nullptr);  // two records fill two rows: rank 3 has none
}

}  // namespace
}  // namespace arenatest
