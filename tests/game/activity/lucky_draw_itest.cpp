// The lucky draw on the clock: the board, the carousel's positions, the
// spins and their presentations, and the winners strip.
#include "activity/GambleLayer.h"
#include "activity/MyScrollView.h"
#include "base/BaseDialogLayer.h"
#include "game/activity/ActivityTestSupport.h"

#include <chrono>
#include <thread>

namespace activitytest {
namespace {

using engine::Point;

// Plays draws on a stepped clock and records what the board shows frame by frame. openDraw
// prepares the tier pictures and the board reply, a tap or startGame sends the draw, awaitDraw
// waits for its reply, and runDraw then turns the page's step counter into a list of spins with
// their start, stop and text. Replies come in real time while animation runs on the harness clock,
// so a test has to wait for the reply before it counts frames. Tiers are numbered from 0 on the
// page but from 1 in button IDs and requests.
class LuckyDrawTest : public ActivityTest {
protected:
    // The page with its board answered (the fixture's, or the given one).
    GambleLayer* openDraw(const Json::Value* board = nullptr) {
        // The carousel's cells are as wide as its view.
        for (const char* tier : {"MainView/0012_0059.jpg", "MainView/0012_0060.jpg", "MainView/0012_0061.jpg",
                                 "MainView/0012_0062.jpg", "MainView/0012_0063.jpg", "MainView/0012_0064.jpg"})
            setImageSize(tier, engine::Size(144, 143));
        // A board other than the fixture's has to be set by now, as the page asks for it while
        // opening.
        if (board) answer(GambleLayer::kBoardMsg, *board);
        clearSent();
        auto* page = openPage<GambleLayer>(0, 102);
        EXPECT_EQ(sentArgs(GambleLayer::kBoardMsg), (Args{{}}));
        clearSent();
        return page;
    }
    // A draw that ends at once, with the board's tiers.
    void answerEmptyDraws() {
        Json::Value draw;
        draw["m"]["counts"] = fixtureReply(50260)["m"]["counts"];
        draw["m"]["datas"] = Json::Value(Json::arrayValue);
        answer(GambleLayer::kDrawMsg, draw);
    }
    // The tile the highlight lies on, 0 for none.
    static int highlightTile(GambleLayer* page) {
        engine::Node* h = page->getHighlight();
        if (!h) return 0;
        // The highlight lies 2 points left of and 2 above its tile's frame, so the tile is found
        // by comparing exact positions. A highlight that matches no tile gives -1, distinct from
        // the 0 for no highlight.
        for (int n = 1; n <= page->getTileCount(); ++n) {
            const Point at = page->tileFrame(n);
            if (h->getPosition() == Point(at.x - 2, at.y + 2)) return n;
        }
        return -1;
    }
    // The rising lines of the last result, top first.
    std::vector<GameLabelTTF*> lines(GambleLayer* page) {
        std::vector<GameLabelTTF*> out;
        // Looks at direct children only. Tests expect an empty result once the lines are gone, so
        // no other label of this type may hang directly on the page.
        for (engine::Node* c : page->getChildren()) {
            if (auto* l = dynamic_cast<GameLabelTTF*>(c)) out.push_back(l);
        }
        // The y axis points up, so the greatest y is the top line.
        std::sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->getPositionY() > b->getPositionY(); });
        return out;
    }
    Point carouselCentre(GambleLayer* page) {
        MyScrollView* c = page->getCarousel();
        // Built from getPositionX and getPositionY because getPosition() on the carousel returns
        // the number of the tier it rests on, not a point.
        return Point(c->getPositionX() + c->getViewSize().width / 2, c->getPositionY() + c->getViewSize().height / 2);
    }

    // What runDraw saw of one spin. Frames are counted from the moment runDraw takes over the
    // clock. A stopFrame of -1 means the spin was not seen to end, and a tile of 0 means no
    // highlight was seen.
    struct Spin {
        explicit Spin(int start) : startFrame(start) {}
        int startFrame = -1;
        int firstTile = 0;
        int stopFrame = -1;
        int stopTile = 0;
        std::vector<std::string> lines;
        float lastInterval = 0;
        // The carousel took no touches while it spun.
        bool locked = false;
    };
    // Frame by frame, with a moment of real time each, until the server's
    // answer to a draw starts it (its first spin is set, not stepped yet).
    bool awaitDraw(GambleLayer* page) {
        // The short sleep gives the link real time to deliver while the frames run. After 600
        // frames the wait gives up, and the result is false instead of a hang.
        for (int i = 0; i < 600 && !page->isDrawing(); ++i) {
            harness().stepFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return page->isDrawing();
    }
    // Runs the clock frame by frame from the start of a draw until it is
    // over, noting each spin.
    std::vector<Spin> runDraw(GambleLayer* page, int maxFrames = 60 * 30) {
        std::vector<Spin> spins;
        EXPECT_TRUE(awaitDraw(page));
        int previous = page->getStepsLeft();
        // The first spin is already set when awaitDraw returns, so it would not show up as a rise
        // of the counter below. It is noted here with frame 0.
        if (previous > 0) {
            spins.emplace_back(0);
            spins.back().locked = !page->getCarousel() || !page->getCarousel()->isTouchEnabled();
        }
        bool started = page->isDrawing();
        for (int f = 1; f <= maxFrames; ++f) {
            // Read before the frame, since the step inside that frame can change it. Values of
            // zero are skipped further down, so lastInterval keeps the pace of the spin's final
            // step.
            const float interval = page->getStepInterval();
            harness().stepFrames(1);
            // Keeps the loop from ending before a draw was seen; once one was, the first frame
            // without a draw ends it.
            started = started || page->isDrawing();
            const int steps = page->getStepsLeft();
            // The counter falls during a spin, so a rise marks the start of the next one.
            if (steps > previous) {
                spins.emplace_back(f);
                spins.back().locked = !page->getCarousel() || !page->getCarousel()->isTouchEnabled();
            }
            if (!spins.empty()) {
                Spin& s = spins.back();
                if (s.firstTile == 0 && page->getHighlight()) s.firstTile = highlightTile(page);
                if (interval > 0) s.lastInterval = interval;
                // The change from above zero to zero marks the stop. The tile and the lines are
                // noted in that same frame, because the lines move and disappear soon after.
                if (previous > 0 && steps == 0) {
                    s.stopFrame = f;
                    s.stopTile = highlightTile(page);
                    for (GameLabelTTF* l : lines(page)) s.lines.push_back(l->getText());
                }
            }
            previous = steps;
            if (started && !page->isDrawing()) break;
        }
        return spins;
    }
    static std::string itemLine(const char* colour, const char* name) {
        return std::string("你获得了: <font color=\"#") + colour + "\">" + name + "</font>";
    }
};

TEST_F(LuckyDrawTest, TheBoardShowsTilesTiersAndCounts) {
    GambleLayer* page = openDraw();
    ASSERT_EQ(page->getTileCount(), 16);
    const Point p1 = page->tileFrame(1);
    const Point p5 = page->tileFrame(5);
    EXPECT_EQ(Point(p5.x - p1.x, p5.y - p1.y), Point(192, 0));
    // Tiles 1 to 5 form the top row, 192 / 4 = 48 points apart. From the corner at 5 the ring goes
    // down to 9, left to 13 and up again, so 16 ends one tile below 1.
    const struct {
        int tile;
        float dx, dy;
    } ring[] = {{6, 0, -48}, {9, 0, -192}, {10, -48, -192}, {13, -192, -192}, {14, -192, -144}, {16, -192, -48}};
    for (const auto& r : ring) EXPECT_EQ(page->tileFrame(r.tile), Point(p5.x + r.dx, p5.y + r.dy)) << r.tile;
    const std::vector<std::string> images = imagesUnder(page);
    for (const char* p : {"HD/hd_yinbi.jpg", "HD/hd_yuanbao.jpg", "WJ/TX/zhaoyun.jpg", "SC/1001.jpg", "ZB/qinglong.jpg",
                          "MainView/0012_0080.jpg", "0012_0072.png", "0012_0078.png", "MainView/0012_0066.png"})
        EXPECT_NE(std::find(images.begin(), images.end(), p), images.end()) << p;
    EXPECT_EQ(page->getPriceLabel()->getString(), "20");
    EXPECT_EQ(page->getFreeLabel()->getString(), "1次");
    EXPECT_EQ(page->getGoldLabel()->getString(), std::to_string(GlobalData::getUserGold()));
    // The page opens on the first tier, where there is nothing further to the left.
    EXPECT_FALSE(page->getLeftArrow()->isVisible());
    EXPECT_TRUE(page->getRightArrow()->isVisible());
    std::vector<int> ids;
    for (BaseButton* b : page->getTierButtons()) ids.push_back(b->getID());
    EXPECT_EQ(ids, (std::vector<int>{1, 2, 3}));
}

TEST_F(LuckyDrawTest, ThreeResultsSpinFromTileOneAndUnlockAfterTheLast) {
    GambleLayer* page = openDraw();
    BaseButton* tier = page->getTierButtons()[0];
    // Changed after the page has opened, so the 4980 expected on the label below shows that it
    // follows the player data.
    GlobalData::setUserGold(4980);
    ASSERT_TRUE(tap(tier));
    // The fixture's answer: three results, the second with bonus tiles.
    const std::vector<Spin> spins = runDraw(page);
    EXPECT_EQ(sentArgs(GambleLayer::kDrawMsg), (Args{{"1"}}));
    EXPECT_EQ(page->getFreeLabel()->getString(), "0次");
    ASSERT_EQ(spins.size(), 3u);
    const int stops[] = {5, 9, 16};
    for (std::size_t i = 0; i < 3; ++i) {
        // Each spin starts again at tile 1, not at the tile where the one before stopped.
        EXPECT_EQ(spins[i].firstTile, 1) << i;
        EXPECT_EQ(spins[i].stopTile, stops[i]) << i;
        EXPECT_TRUE(spins[i].locked) << i;
    }
    // Presentations: 1.8 s without bonus tiles, 1.3 s with them.
    EXPECT_NEAR(spins[1].startFrame - spins[0].stopFrame, 108, 2);
    EXPECT_NEAR(spins[2].startFrame - spins[1].stopFrame, 78, 2);
    EXPECT_FALSE(page->isDrawing());
    EXPECT_TRUE(page->getCarousel()->isTouchEnabled());
    // The button's touch flag is read one frame after the draw has ended.
    harness().stepFrames(1);
    EXPECT_TRUE(tier->getIsTouch());
    EXPECT_EQ(page->getGoldLabel()->getString(), "4980");

    // No "childs": the item line alone; with them, every named line.
    EXPECT_EQ(spins[0].lines, (std::vector<std::string>{itemLine("ffde00", "元宝x50")}));
    EXPECT_EQ(spins[1].lines, (std::vector<std::string>{"你获得了: <font color=\"#71eab5\">幸运连击</font>",
                                                        itemLine("ff3030", "赵云"), itemLine("71eab5", "银两x20000"),
                                                        itemLine("b165ff", "青龙刀")}));
}

TEST_F(LuckyDrawTest, BonusTilesLightAndTheirLinesStandTwentyApart) {
    GambleLayer* page = openDraw();
    answer(GambleLayer::kDrawMsg, R"({"m":{"freeCount":0,"datas":[
        {"index":3,"item":{"quailty":2,"name":"甲"},"childs":[{"index":7,"item":{"quailty":3,"name":"乙乙"}},
                                                             {"index":30,"item":{"quailty":9,"name":"丙丙"}},
                                                             {"index":12,"item":{"name":"x"}}]}]}})");
    // Called directly in place of a tap; the event value is the one a button press passes.
    page->startGame(page->getTierButtons()[0], BaseButton::kButtonEvent);
    ASSERT_TRUE(awaitDraw(page));
    while (page->getStepsLeft() > 0) harness().stepFrames(1);
    const std::vector<GameLabelTTF*> shown = lines(page);
    // Lines and lights are independent. The bonus named "x" gets no line although its tile 12
    // lights, and the one for tile 30 gets a line although there is no such tile.
    ASSERT_EQ(shown.size(), 3u);
    // Lines start 40 below the middle and go down by 20 each: y, y - 20 and y - 40.
    const float y = harness().view()->getDesignResolutionSize().height / 2 - 40;
    // One frame of their rise has passed.
    for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(shown[i]->getPositionY(), y - 20 * static_cast<float>(i), 1);
    // Quality 9 gets the same colour that quality 0 gets in the winners strip.
    EXPECT_EQ(shown[2]->getText(), itemLine("fff584", "丙丙"));
    // Tiles 7 and 12 light; 30 names no tile.
    std::vector<engine::Node*> frames = page->getBonusLayer()->getChildren();
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0]->getPosition(), Point(page->tileFrame(7).x - 2, page->tileFrame(7).y + 2));
    EXPECT_EQ(frames[1]->getPosition(), Point(page->tileFrame(12).x - 2, page->tileFrame(12).y + 2));
    // The bonus frames start fully transparent and fade in, which is why the opacity is read again
    // a second later.
    EXPECT_EQ(frames[0]->getOpacity(), 0);
    harness().step(1.0f);
    EXPECT_TRUE(lines(page).empty());
    EXPECT_EQ(page->getResultPanel()->getOpacity(), 0);
    EXPECT_GT(frames[0]->getOpacity(), 100);
    // Together with the second before, this makes 1.4 s, just past the 1.3 s that a result with
    // bonus tiles is presented.
    harness().step(0.4f);
    EXPECT_FALSE(page->isDrawing());
    // At rest the last bonus tiles stay lit until the next draw.
    EXPECT_EQ(page->getBonusLayer()->getChildren().size(), 2u);
    answerEmptyDraws();
    page->startGame(page->getTierButtons()[0], BaseButton::kButtonEvent);
    // Checked straight after the start, without stepping the clock: the old lights go when a draw
    // is asked for, not when its reply comes.
    EXPECT_TRUE(page->getBonusLayer()->getChildren().empty());
}

TEST_F(LuckyDrawTest, HigherTiersStepFaster) {
    const struct {
        int tier;
        float settles;
        const char* price;
    } cases[] = {{0, 0.02625f, "20"}, {1, 0.01575f, "180"}, {2, 0.00525f, "450"}};
    // Larger than any possible count, so the first tier passes the comparison at the end of the
    // loop.
    int previousFrames = 1 << 30;
    for (const auto& c : cases) {
        GambleLayer* page = openDraw();
        // Selects the tier by its number from 0, while the request checked below carries that
        // number plus 1.
        page->resetNeedGold(c.tier);
        EXPECT_EQ(page->getPriceLabel()->getString(), c.price);
        answer(GambleLayer::kDrawMsg, R"({"m":{"datas":[{"index":16,"item":{"quailty":1,"name":"ab"}}]}})");
        page->startGame(page->getTierButtons()[static_cast<std::size_t>(c.tier)], BaseButton::kButtonEvent);
        const std::vector<Spin> spins = runDraw(page);
        EXPECT_EQ(sentArgs(GambleLayer::kDrawMsg), (Args{{std::to_string(c.tier + 1)}}));
        ASSERT_EQ(spins.size(), 1u);
        EXPECT_NEAR(spins[0].lastInterval, c.settles, 0.0015f) << c.tier;
        // At 60 frames a second tiers 1 and 2 both step every frame; tier 0 does not.
        const int frames = spins[0].stopFrame - spins[0].startFrame;
        if (c.tier == 0) {
            EXPECT_GT(frames, 60);
        } else {
            // A frame lasts about 0.0167 s, longer than both 0.01575 and 0.00525. With one step a
            // frame either tier needs 48 frames, three rounds of the 16 tiles.
            EXPECT_EQ(frames, 48);
        }
        // Not strictly fewer, because the last two tiers take the same number of frames.
        EXPECT_LE(frames, previousFrames);
        previousFrames = frames;
        closeCentreOf(page);
    }
}

TEST_F(LuckyDrawTest, TheCarouselSnapsToItsPositions) {
    GambleLayer* page = openDraw();
    // A drag under 15 points is a tap on the tier too: its draw brings nothing.
    answerEmptyDraws();
    MyScrollView* carousel = page->getCarousel();
    // openDraw made the tier pictures 144 wide, so the rest offsets come to 0, -144 and -288.
    const float cell = page->getTierButtons()[0]->getContentSize().width;
    const Point c = carouselCentre(page);
    const struct {
        float dx;
        int position;
        const char* price;
    } moves[] = {
        {-10, 0, "20"},  // under 15 points: back where it was
        {-60, 1, "180"}, {-60, 2, "450"},
        {-60, 2, "450"},  // the last position holds
        {+10, 2, "450"}, {+60, 1, "180"},
    };
    // The moves build on each other: 0, then 1, 2, 2, 2 and back to 1. The sign of a drag is that
    // of the finger, so a negative one leads to a higher tier.
    for (const auto& m : moves) {
        SCOPED_TRACE(m.dx);
        harness().drag(c, Point(c.x + m.dx, c.y));
        // The bounds are checked before the clock is moved on for the snap, so they hold for the
        // offset the drag itself left.
        EXPECT_GE(carousel->getContentOffset().x, -2 * carousel->getViewSize().width + 1);
        EXPECT_LE(carousel->getContentOffset().x, 0);
        harness().step(0.55f);
        // The short drags also count as taps, so the replies to their draws have to be taken in
        // before the next move.
        settle();
        EXPECT_EQ(carousel->getPosition(), m.position);
        EXPECT_FLOAT_EQ(carousel->getContentOffset().x, -cell * static_cast<float>(m.position));
        EXPECT_EQ(page->getPriceLabel()->getString(), m.price);
        EXPECT_EQ(page->getSelectedTier(), m.position);
        EXPECT_EQ(page->getLeftArrow()->isVisible(), m.position > 0);
        EXPECT_EQ(page->getRightArrow()->isVisible(), m.position < 2);
    }
}

TEST_F(LuckyDrawTest, ShortBoardsAndIndexesThatNameNoTile) {
    Json::Value board = fixtureReply(50260);
    Json::Value& datas = board["m"]["datas"];
    datas.resize(15);
    board["m"]["counts"].resize(2);
    GambleLayer* page = openDraw(&board);
    ASSERT_EQ(page->getTileCount(), 15);
    const Point p5 = page->tileFrame(5);
    // One tile fewer moves the left side up: the last tile still sits 48 below the top row, and 14
    // goes from 144 to 96 below it.
    EXPECT_EQ(page->tileFrame(14), Point(p5.x - 192, p5.y - 96));
    EXPECT_EQ(page->tileFrame(15), Point(p5.x - 192, p5.y - 48));
    // Two tiers: the third position cannot be reached.
    EXPECT_EQ(page->getCarousel()->getReachable(), 2);
    const Point c = carouselCentre(page);
    // Two drags to the left, each long enough to change the tier, yet the position ends at 1, the
    // last of two.
    harness().drag(c, Point(c.x - 60, c.y));
    harness().step(0.55f);
    harness().drag(c, Point(c.x - 60, c.y));
    harness().step(0.55f);
    EXPECT_EQ(page->getCarousel()->getPosition(), 1);
    EXPECT_FALSE(page->getRightArrow()->isVisible());
    clearSent();

    answer(GambleLayer::kDrawMsg, R"({"m":{"datas":[{"index":15,"item":{"quailty":1,"name":"ab"}},
                                                    {"index":17,"item":{"quailty":1,"name":"cd"}},
                                                    {"index":-2}, "not a result"]}})");
    page->startGame(page->getTierButtons()[0], BaseButton::kButtonEvent);
    const std::vector<Spin> spins = runDraw(page);
    // Every entry of datas gets its spin, even the plain string.
    ASSERT_EQ(spins.size(), 4u);
    EXPECT_EQ(spins[0].stopTile, 15);
    // 17 lies beyond the 15 tiles, so no highlight is left at the stop, yet the item's line still
    // appears. The entry with -2 has no item and shows neither.
    EXPECT_EQ(spins[1].stopTile, 0);
    EXPECT_EQ(spins[1].lines, std::vector<std::string>{itemLine("ffffff", "cd")});
    EXPECT_EQ(spins[2].stopTile, 0);
    EXPECT_TRUE(spins[2].lines.empty());
    EXPECT_FALSE(page->isDrawing());

    // No board at all: nothing to show, and a draw still ends.
    const Json::Value nothing(Json::objectValue);
    GambleLayer* empty = openDraw(&nothing);
    EXPECT_EQ(empty->getTileCount(), 0);
    EXPECT_TRUE(empty->getTierButtons().empty());
    // Pushed instead of tapped, since a page without tiers has no button to start a draw.
    push(GambleLayer::kDrawMsg, R"({"m":{"datas":[{"index":1,"item":{"name":"ab"}}]}})");
    EXPECT_TRUE(empty->isDrawing());
    harness().stepFrames(2);
    EXPECT_EQ(lines(empty).size(), 1u);
    // Just past the 1.8 s for which a result without bonus tiles is presented, so the draw has to
    // be over.
    harness().step(1.9f);
    EXPECT_FALSE(empty->isDrawing());
}

TEST_F(LuckyDrawTest, WinnersScrollOneAfterTheOther) {
    GambleLayer* page = openDraw();
    GameLabelTTF* label = page->getAnnouncementLabel();
    deliver(server, testsupport::reply(GambleLayer::kWinnerPush,
        R"({"m":{"playerName":"<b>&","items":[{"quailty":4,"name":"元宝"},{"quailty":0,"name":"a<i>"}]}})"));
    deliver(server, testsupport::reply(GambleLayer::kWinnerPush, R"({"m":{"playerName":"乙","items":[]}})"));
    // Names from the server are escaped before they go into the markup, so a name such as a<i>
    // shows as text and cannot open a tag. Two spaces follow each item.
    const std::string first = "&lt;b&gt;&amp;获得了 <font color=\"#ffde00\">元宝</font>  <font color=\"#fff584\">a&lt;i&gt;</font>  ";
    // A queue of one means that the first text has been taken out and is running while the second
    // waits.
    ASSERT_TRUE(tickUntil([&] { return page->getAnnouncementQueue().size() == 1; }));
    EXPECT_EQ(label->getText(), first);
    EXPECT_TRUE(page->isAnnouncementRunning());
    const float x = harness().view()->getDesignResolutionSize().width / 2 + 226;
    EXPECT_LT(label->getPositionX(), x);
    // The first runs its whole way before the second starts.
    const float seconds = (x + label->getContentSize().width + 150) / 60;
    int frames = 0;
    while (label->getText() == first && frames < 60 * 30) {
        harness().stepFrames(1);
        ++frames;
    }
    EXPECT_LE(frames, seconds * 60 + 1);
    // The strip was already moving while the queue was awaited, so up to 20 frames may be absent
    // from the count.
    EXPECT_GE(frames, seconds * 60 - 20);
    EXPECT_EQ(label->getText(), "乙获得了 ");
    EXPECT_TRUE(page->getAnnouncementQueue().empty());
    // A winner without items is still shown, and 20 s are enough for that short text to run
    // through.
    harness().step(20);
    EXPECT_FALSE(page->isAnnouncementRunning());

    // Pushes faster than the strip: the newest 100 wait.
    for (int i = 0; i < 150; ++i) deliver(server, testsupport::reply(GambleLayer::kWinnerPush, R"({"m":{"playerName":"p","items":"x"}})"));
    deliver(server, testsupport::reply(GambleLayer::kWinnerPush, R"({"m":{"playerName":"last"}})"));
    // The last push at the back of the queue shows that all the others have arrived, so the size
    // can be judged.
    ASSERT_TRUE(tickUntil([&] { return !page->getAnnouncementQueue().empty() &&
                                       page->getAnnouncementQueue().back() == "last获得了 "; }, 400));
    // Of the 151 pushed, 100 remain waiting and the last is among them, so it is older texts that
    // give way.
    EXPECT_EQ(page->getAnnouncementQueue().size(), GambleLayer::kAnnouncementLimit);
}

TEST_F(LuckyDrawTest, TheHelpDialogBreaksTheServersLines) {
    GambleLayer* page = openDraw();
    page->sendMsgHelp(nullptr, BaseButton::kButtonEvent);
    EXPECT_EQ(sentArgs(GambleLayer::kHelpMsg), (Args{{}}));
    BaseDialogLayer* dialog = nullptr;
    for (engine::Node* c : hub()->getChildren()) {
        if (auto* d = dynamic_cast<BaseDialogLayer*>(c)) dialog = d;
    }
    ASSERT_NE(dialog, nullptr);
    std::string text;
    // The dialog may hold several labels, so the help text is picked by a word it contains.
    for (engine::LabelTTF* l : allOf<engine::LabelTTF>(dialog)) {
        if (l->getString().find("抽奖") != std::string::npos) text = l->getString();
    }
    // Two real line breaks are expected, and the two characters backslash and n must no longer
    // appear in the text.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2);
    EXPECT_EQ(text.find("\\n"), std::string::npos);
}

} // namespace
} // namespace activitytest
