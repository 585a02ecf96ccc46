// The notice board against a real HTTP server on loopback: its banner
// pictures fetched one at a time, every kind of failure shown as the error
// picture, the layout of notes, announcements and banners, and the jumps.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "GameHeadLayer.h"
#include "activity/ActivityMainLayer.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/sprites/Sprite.h"
#include "engine/views/ScrollView.h"
#include "social/FriendLayer.h"
#include "social/NoticeIMGDownload.h"
#include "social/NoticeNewLayer.h"
#include "team/WeaveMainLayer.h"
#include "socket/InputMessage.h"
#include "support/HttpTestServer.h"
#include "team/DuMainLayer.h"
#include "ui/BaseButton.h"
#include "game/social/SocialFixture.h"

using socialtest::SocialTest;

namespace {

// A PNG of w x h pixels.
std::string png(int w, int h) {
    engine::Image image;
    image.initWithSize(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) image.setPixel(x, y, engine::Color4B(200, 40, 40, 255));
    std::vector<uint8_t> bytes;
    image.encodePng(bytes);
    return std::string(bytes.begin(), bytes.end());
}

// Each test runs its own loopback server, whose handlers work on server threads while the test
// steps frames, so the counters and the release flag they share are atomic. A test opens a board
// through openBoard() or push(), waits for its layout and then compares what it shows with what
// the server counted.
class NoticeBoardTest : public SocialTest {
protected:
    void SetUp() override {
        SocialTest::SetUp();
        httplib::Server& s = http.server();
        s.Get("/small.png", [this](const httplib::Request&, httplib::Response& res) {
            // enter() and leave() bracket the handler, so inFlight covers the whole answer,
            // including the time spent encoding the picture. Handlers without the pair leave the
            // counters alone, which the request totals in the tests rely on.
            enter();
            res.set_content(png(20, 10), "image/png");
            leave();
        });
        s.Get("/wide.png", [this](const httplib::Request&, httplib::Response& res) {
            enter();
            res.set_content(png(60, 10), "image/png");
            leave();
        });
        // JPEG's first bytes, then no picture at all.
        s.Get("/broken.jpg", [](const httplib::Request&, httplib::Response& res) {
            // The length 19 covers the 4 signature bytes, the 14 characters after them and the
            // literal's closing zero.
            res.set_content(std::string("\xFF\xD8\xFF\xE0 not a picture", 19), "image/jpeg");
        });
        s.Get("/page.html", [](const httplib::Request&, httplib::Response& res) {
            res.set_content("<html><body>moved</body></html>", "text/html");
        });
        s.Get("/huge.png", [](const httplib::Request&, httplib::Response& res) {
            // The body starts as a valid PNG and exceeds the client's default limit by exactly
            // that PNG's length, so its size is the one thing wrong with it.
            res.set_content(png(2, 2) + std::string(engine::HttpClient::kDefaultMaxResponseSize, '\0'), "image/png");
        });
        s.Get("/moved.png", [this](const httplib::Request&, httplib::Response& res) {
            // The redirect itself is not counted, but a client that followed it would raise
            // requests through the /small.png handler.
            res.set_redirect(http.url("/small.png"));
        });
        // Answers once the test lets it (at most after 10 s).
        s.Get("/held.png", [this](const httplib::Request&, httplib::Response& res) {
            enter();
            // inFlight stays raised while this waits, so another counted download started
            // meanwhile would push maxInFlight to 2.
            for (int i = 0; i < 1000 && !released.load(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
            res.set_content(png(2, 2), "image/png");
            leave();
        });
        s.Get("/slow.png", [](const httplib::Request&, httplib::Response& res) {
            // 1600 ms is longer than the 1 second read timeout set below, so the client gives up
            // before the picture comes.
            std::this_thread::sleep_for(std::chrono::milliseconds(1600));
            res.set_content(png(2, 2), "image/png");
        });
        ASSERT_TRUE(http.start());
        // Keeps the /slow.png case short. A test that holds an answer back longer has to raise
        // this, as the burst test does.
        engine::HttpClient::getInstance()->setTimeoutForRead(1);
        // Matches the level named in the toast of the jump test, where 19 is refused and 20 gets
        // in.
        GlobalData::Instance()->playerData["fuben"] = 20;
    }
    void TearDown() override {
        engine::HttpClient::destroyInstance();
        // The handlers capture this, and http is declared before the counters and so destroyed
        // after them. Stopping the server here ends its work while the counters still exist.
        http.stop();
        SocialTest::TearDown();
    }
    void enter() {
        const int now = ++inFlight;
        int seen = maxInFlight.load();
        // Raises the maximum without losing another thread's update: a failed exchange reloads
        // seen, and the loop ends once the stored maximum is at least now. With two overlapping
        // requests now is 1 and then 2, and the maximum ends at 2 whichever thread writes first.
        while (now > seen && !maxInFlight.compare_exchange_weak(seen, now)) {
        }
        ++requests;
        // Stretches each request so that downloads running side by side would overlap here and be
        // noticed.
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
    void leave() { --inFlight; }

    // A 10997 reply with these banners (address, index, jump).
    struct Ad {
        std::string image;
        int index;
        int jump;
    };
    // Only the banners vary between tests; the notes and the two announcements are fixed, and the
    // tests look them up by their text. With no ads the reply still carries an empty array.
    static Json::Value noticeReply(const std::vector<Ad>& ads) {
        // In a raw string the \n stays two characters, and the JSON parser turns it into the line
        // break that the text lookups expect.
        Json::Value m = socialtest::parse(R"({
            "notice": {"version": "1.2", "content": "line one\nline two"},
            "activitys": [{"title": "开服", "content": "first"}, {"title": "充值", "content": "second\nthird"}]})");
        m["ads"] = Json::Value(Json::arrayValue);
        for (const Ad& ad : ads) {
            Json::Value a;
            a["image"] = ad.image;
            a["index"] = ad.index;
            a["jumpType"] = ad.jump;
            m["ads"].append(a);
        }
        return m;
    }
    // Creates a board directly instead of going through the notice handler, so several can be open
    // at once, whereas replies sent with push() share one board. The result may be null, and
    // callers that need the board beyond its closing retain it.
    NoticeNewLayer* openBoard(const Json::Value& m) {
        Json::Value body;
        body["m"] = m;
        InputMessage* msg = InputMessage::CreateInputMessage(GameHeadLayer::kMsgNotice, body, 0, 0);
        NoticeNewLayer* board = NoticeNewLayer::create(msg);
        msg->release();
        if (board) MainMenuLayer::addLayer(board, false);
        return board;
    }
    // Frames until the board has laid itself out (the downloads run on the client's thread).
    bool waitLaidOut(NoticeNewLayer* board) {
        // Each round steps a frame and then sleeps, giving the client's thread real time to work.
        // 1000 rounds of 3 ms allow at least 3 seconds, enough for the 1 second timeout of
        // /slow.png. Running out returns false, so callers assert the result.
        for (int i = 0; i < 1000 && !board->isLaidOut(); ++i) {
            harness().stepFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(3));
        }
        return board->isLaidOut();
    }
    // Takes just the container's direct children, in child order, which is the order of layout:
    // the reply's last banner comes first.
    static std::vector<BaseButton*> banners(NoticeNewLayer* board) {
        std::vector<BaseButton*> out;
        for (engine::Node* n : board->getContainer()->getChildren())
            if (auto* b = dynamic_cast<BaseButton*>(n)) out.push_back(b);
        return out;
    }
    // The text a button reports when it shows the downloaded picture of list position n. Dropping
    // the 6 characters of "image:" gives the file's path.
    std::string stored(int n) const {
        return "image:" + engine::FileUtils::getInstance()->getWritablePath() + NoticeIMGDownload::fileName(n);
    }

    testsupport::HttpTestServer http;
    std::atomic<int> inFlight{0};
    std::atomic<int> maxInFlight{0};
    std::atomic<int> requests{0};
    std::atomic<bool> released{false};
};

TEST_F(NoticeBoardTest, PicturesComeOneAtATimeAndEveryFailureShowsTheErrorPicture) {
    const std::vector<Ad> ads = {
        {http.url("/small.png"), 1, 0},   {http.url("/missing.png"), 1, 1}, {http.url("/page.html"), 1, 2},
        {http.url("/huge.png"), 1, 3},    {"file:///etc/hostname", 1, 4},   {http.url("/broken.jpg"), 1, 5},
        {http.url("/moved.png"), 1, 6},   {http.url("/slow.png"), 1, 7},    {http.url("/wide.png"), 1, 8},
    };
    NoticeNewLayer* board = openBoard(noticeReply(ads));
    ASSERT_NE(board, nullptr);
    // The download lock is taken as soon as the board exists, and is back to -1 once the pictures
    // are settled.
    EXPECT_EQ(link()->getLockedId(), SocketDataAndLoad::kDownloadLockId);
    ASSERT_TRUE(waitLaidOut(board));
    EXPECT_EQ(maxInFlight.load(), 1);
    // Of the addresses listed here, /small.png and /wide.png are the ones whose handlers count. A
    // total of 2 therefore also shows that /moved.png was not followed, which would have made it
    // 3.
    EXPECT_EQ(requests.load(), 2);
    EXPECT_EQ(link()->getLockedId(), -1);
    // The downloader has left the board by the time the layout is done.
    EXPECT_EQ(testsupport::findByType(board, "NoticeIMGDownload"), nullptr);

    std::vector<BaseButton*> shown = banners(board);
    ASSERT_EQ(shown.size(), ads.size());
    // Laid out from the last entry up: shown[k] is ads[size - 1 - k].
    for (std::size_t k = 0; k < shown.size(); ++k) {
        // With nine banners, k = 0 gives n = 8 (/wide.png) and k = 8 gives n = 0 (/small.png).
        const int n = static_cast<int>(shown.size() - 1 - k);
        SCOPED_TRACE(ads[static_cast<std::size_t>(n)].image);
        // Jump values were set equal to list positions, so the button's ID proves which entry it
        // came from.
        EXPECT_EQ(shown[k]->getID(), ads[static_cast<std::size_t>(n)].jump);
        const bool good = n == 0 || n == 8;
        EXPECT_EQ(shown[k]->queryText(), good ? stored(n) : "image:error.png");
        // Only bodies that begin like a picture are stored (the broken JPEG
        // does, and shows the error picture because it does not load).
        EXPECT_EQ(engine::FileUtils::getInstance()->isFileExist(stored(n).substr(6)), good || n == 5);
        // No partial file may stay behind either, not even for the oversized body or the one that
        // timed out.
        EXPECT_FALSE(engine::FileUtils::getInstance()->isFileExist(stored(n).substr(6) + ".part"));
    }
}

TEST_F(NoticeBoardTest, BannersStackByIndexAboveTheAnnouncementsAndNotes) {
    // Indexes 1 to 4 each have a place in the layout, and 9 stands for an index without one. The
    // reversed child order puts index 9 at b[0] and index 1 at b[4].
    NoticeNewLayer* board = openBoard(noticeReply({{http.url("/small.png"), 1, 22},
                                                   {http.url("/small.png"), 2, 0},
                                                   {http.url("/small.png"), 3, 13},
                                                   {http.url("/small.png"), 4, 24},
                                                   {http.url("/small.png"), 9, 0}}));
    ASSERT_NE(board, nullptr);
    ASSERT_TRUE(waitLaidOut(board));
    std::vector<BaseButton*> b = banners(board);
    ASSERT_EQ(b.size(), 5u);
    BaseButton* odd = b[0];
    BaseButton* four = b[1];
    BaseButton* three = b[2];
    BaseButton* two = b[3];
    BaseButton* one = b[4];
    const float middle = NoticeNewLayer::kViewWidth / 2;
    // A banner whose index has no place stays at the origin in its natural size instead of being
    // dropped.
    EXPECT_EQ(odd->getPosition(), engine::Point(0, 0));
    EXPECT_FLOAT_EQ(odd->getScaleX(), 1);
    // Indexes 3 and 4 share a row, 58 to either side of the middle. Their positions are 116 apart,
    // so pictures 105 wide leave a gap of 11.
    EXPECT_FLOAT_EQ(three->getPositionX(), middle - 58);
    EXPECT_FLOAT_EQ(four->getPositionX(), middle + 58);
    EXPECT_FLOAT_EQ(three->getPositionY(), four->getPositionY());
    // Rows build upwards, each by the height of the row below plus 5. Index 2 sits 80 above the
    // row of 3 and 4, and index 1 another 70 above that, so 150 in all.
    EXPECT_FLOAT_EQ(two->getPositionY(), three->getPositionY() + 75 + 5);
    EXPECT_FLOAT_EQ(one->getPositionY(), two->getPositionY() + 65 + 5);
    EXPECT_FLOAT_EQ(one->getPositionX(), middle);
    // The 20 x 10 picture becomes 223 x 65, so width and height are scaled separately and its
    // proportions are not kept.
    EXPECT_FLOAT_EQ(one->boundingBox().size.width, 223);
    EXPECT_FLOAT_EQ(one->boundingBox().size.height, 65);
    EXPECT_FLOAT_EQ(three->boundingBox().size.width, 105);
    // The running height ends at the top edge of the highest banner, with no gap added after it.
    EXPECT_FLOAT_EQ(board->getRunningHeight(), one->getPositionY() + 65);
    // Announcements under the banners, the notes at the very bottom.
    engine::Node* notes = withText(board->getContainer(), "line one\nline two");
    ASSERT_NE(notes, nullptr);
    EXPECT_EQ(notes->getPosition(), engine::Point(10, 0));
    EXPECT_NE(withText(board->getContainer(), "V1.2 版更新内容"), nullptr);
    EXPECT_NE(withText(board->getContainer(), "开服"), nullptr);
    // The title sits inside a node of its own, so the parent's position is the one comparable with
    // the banners.
    EXPECT_LT(withText(board->getContainer(), "开服")->getParent()->getPositionY(), three->getPositionY());
    // The view opens on the top.
    engine::ScrollView* view = board->getScrollView();
    // Content 100 taller than the view gives an offset of -100, which brings the top edge of the
    // content to the top of the view.
    EXPECT_FLOAT_EQ(view->getContentOffset().y, NoticeNewLayer::kViewHeight - board->getRunningHeight());

    // A tap on the top banner jumps (22: the friends screen, head bar hidden) and closes the board.
    board->retain();
    harness().stepFrames(2);
    tap(one);
    EXPECT_EQ(board->getParent(), nullptr);
    board->release();
    EXPECT_NE(testsupport::findFirstOf<FriendLayer>(hub()), nullptr);
}

TEST_F(NoticeBoardTest, WithoutBannersTheBoardLaysOutOnceItIsOnScreen) {
    Json::Value m = noticeReply({});
    // A string in place of the array counts as no banners, so there is nothing to download and no
    // lock remains.
    m["ads"] = "not an array";
    NoticeNewLayer* board = openBoard(m);
    ASSERT_NE(board, nullptr);
    // Creating and adding the board does not lay it out; that takes the frames stepped next.
    EXPECT_FALSE(board->isLaidOut());
    harness().stepFrames(2);
    EXPECT_TRUE(board->isLaidOut());
    EXPECT_TRUE(banners(board).empty());
    EXPECT_EQ(link()->getLockedId(), -1);
    EXPECT_NE(withText(board->getContainer(), "second\nthird"), nullptr);
}

TEST_F(NoticeBoardTest, JumpsAndTheBoardClosingAfterEach) {
    struct Case {
        int jump;
        int level;
        const char* toast;
        bool friends;
    };
    // Jump 13 depends on the level: 19 gives the toast and 20 opens the dungeon. Jump 22 opens the
    // friends screen even at level 1. The others open neither, yet the board still closes.
    const Case cases[] = {
        {0, 30, nullptr, false},
        {13, 19, "主公，角色等级达到20级方可进入副本系统", false},
        {13, 20, nullptr, false},
        {22, 1, nullptr, true},
        {24, 30, nullptr, false},
        {-1, 30, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.jump);
        clearToasts();
        GlobalData::Instance()->setlevel(c.level);
        NoticeNewLayer* board = openBoard(noticeReply({}));
        ASSERT_NE(board, nullptr);
        board->retain();
        // jumpToLayer() takes its target from the sender's ID, so a loose button stands for a
        // banner and no download is needed.
        BaseButton* banner = BaseButton::create("error.png", false);
        ASSERT_NE(banner, nullptr);
        banner->setID(c.jump);
        board->jumpToLayer(banner, 0);
        harness().stepFrames(1);
        EXPECT_EQ(board->getParent(), nullptr);
        board->release();
        EXPECT_EQ(toasts().size(), c.toast ? 1u : 0u);
        if (c.toast && !toasts().empty()) {
            EXPECT_EQ(toasts()[0], c.toast);
            EXPECT_EQ(GameHeadLayer::m_instance->getTitle()->queryText(), "image:0000_0102.png");
        }
        // The team dungeon at its level, with the head bar shown.
        DuMainLayer* dungeon = testsupport::findFirstOf<DuMainLayer>(hub());
        EXPECT_EQ(dungeon != nullptr, c.jump == 13 && !c.toast);
        if (dungeon) {
            EXPECT_TRUE(GameHeadLayer::m_instance->isVisible());
            // Taken away so that the search in the next round cannot find this round's screen.
            MainMenuLayer::removeLayer(dungeon);
            SocketDataAndLoad::unlockMsg(-1);
        }
        FriendLayer* friends = testsupport::findFirstOf<FriendLayer>(hub());
        EXPECT_EQ(friends != nullptr, c.friends);
        if (friends) {
            EXPECT_FALSE(GameHeadLayer::m_instance->isVisible());
            MainMenuLayer::removeLayer(friends);
        }
    }
    // The log gathers lines over all rounds, so it is checked once after the loop.
    for (const char* line : {"无跳转", "跳副本", "跳花仙子"}) EXPECT_TRUE(harness().logContains(line)) << line;
}

TEST_F(NoticeBoardTest, TheWeavingJumpOpensItsScreenWithTheHeadBarShown) {
    NoticeNewLayer* board = openBoard(noticeReply({}));
    ASSERT_NE(board, nullptr);
    BaseButton* banner = BaseButton::create("error.png", false);
    ASSERT_NE(banner, nullptr);
    banner->setID(21);
    board->jumpToLayer(banner, 0);
    harness().stepFrames(1);
    WeaveMainLayer* weaving = testsupport::findFirstOf<WeaveMainLayer>(hub());
    ASSERT_NE(weaving, nullptr);
    // Unlike the friends, store and activity jumps, this one leaves the head bar showing.
    EXPECT_TRUE(GameHeadLayer::m_instance->isVisible());
    MainMenuLayer::removeLayer(weaving);
}

TEST_F(NoticeBoardTest, StoreAndActivityJumpsOpenTheirScreensWithTheHeadBarHidden) {
    struct Case {
        int jump;
        const char* screen;
        int kind;  // the activity centre's side, -1 for another screen
    };
    // Several jumps lead to one screen: 1 and 3 open the store, while 5 and 17 open side 1 of the
    // activity centre and 8, 12 and 23 side 0. A kind of -1 skips the side check.
    const Case cases[] = {
        {1, "StoreMainLayer", -1},    {2, "RechargeLayer", -1},     {3, "StoreMainLayer", -1},
        {4, "VipMainLayer", -1},      {5, "ActivityMainLayer", 1},  {8, "ActivityMainLayer", 0},
        {12, "ActivityMainLayer", 0}, {17, "ActivityMainLayer", 1}, {23, "ActivityMainLayer", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.jump);
        NoticeNewLayer* board = openBoard(noticeReply({}));
        ASSERT_NE(board, nullptr);
        BaseButton* banner = BaseButton::create("error.png", false);
        ASSERT_NE(banner, nullptr);
        banner->setID(c.jump);
        board->jumpToLayer(banner, 0);
        harness().stepFrames(1);
        // The board has closed by now, so the top layer is the screen the jump opened.
        GameLayer* top = MainMenuLayer::getTopLayer();
        ASSERT_NE(top, nullptr);
        EXPECT_EQ(top->typeName(), c.screen);
        EXPECT_FALSE(GameHeadLayer::m_instance->isVisible());
        if (c.kind >= 0) {
            auto* centre = dynamic_cast<ActivityMainLayer*>(top);
            ASSERT_NE(centre, nullptr);
            EXPECT_EQ(centre->getKind(), c.kind);
        }
        MainMenuLayer::removeLayer(top);
    }
}

TEST_F(NoticeBoardTest, EachBoardLaysOutItsOwnPicturesAfresh) {
    NoticeNewLayer* first = openBoard(noticeReply({{http.url("/small.png"), 1, 0}}));
    ASSERT_NE(first, nullptr);
    ASSERT_TRUE(waitLaidOut(first));
    NoticeNewLayer* second = openBoard(noticeReply({}));
    // The third board's banner is at list position 0 like the first board's, so both downloads use
    // the same file name.
    NoticeNewLayer* third = openBoard(noticeReply({{http.url("/wide.png"), 1, 0}}));
    ASSERT_TRUE(second && third);
    ASSERT_TRUE(waitLaidOut(third));
    EXPECT_TRUE(second->isLaidOut());
    EXPECT_EQ(banners(first).size(), 1u);
    EXPECT_TRUE(banners(second).empty());
    ASSERT_EQ(banners(third).size(), 1u);
    // The same file name, a new picture: the cached one is not reused.
    const float firstWidth = banners(first)[0]->getContentSize().width;
    const float thirdWidth = banners(third)[0]->getContentSize().width;
    // The pictures are 60 and 20 pixels wide. A reused cached picture would give equal widths, and
    // comparing the ratio needs no absolute size.
    EXPECT_FLOAT_EQ(thirdWidth, 3 * firstWidth);
}

TEST_F(NoticeBoardTest, ABurstOfNoticeRepliesLeavesOneBoardWithTheLastContent) {
    // 40 pushes, one a tick, while the first picture is still on its way.
    engine::HttpClient::getInstance()->setTimeoutForRead(30);
    for (int i = 0; i < 40; ++i) {
        // The push number doubles as the jump value, so an ID of 39 later proves that the banner
        // belongs to the last reply.
        Json::Value m = noticeReply({{http.url(i == 0 ? "/held.png" : "/small.png"), 1, i}});
        m["notice"]["content"] = "push " + std::to_string(i);
        push(GameHeadLayer::kMsgNotice, socialtest::reply(m));
    }
    std::vector<engine::Node*> boards = testsupport::findAllByType(hub(), "NoticeNewLayer");
    ASSERT_EQ(boards.size(), 1u);
    auto* board = dynamic_cast<NoticeNewLayer*>(boards[0]);
    // Forty replies have not stacked up downloaders: one is still waiting for the held picture.
    EXPECT_EQ(testsupport::findAllByType(board, "NoticeIMGDownload").size(), 1u);
    EXPECT_FALSE(board->isLaidOut());
    released = true;
    ASSERT_TRUE(waitLaidOut(board));

    // The last reply's content, with the picture fetched for it; the held
    // picture of the first was never stored.
    EXPECT_NE(withText(board->getContainer(), "push 39"), nullptr);
    EXPECT_EQ(withText(board->getContainer(), "push 38"), nullptr);
    std::vector<BaseButton*> shown = banners(board);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->getID(), 39);
    EXPECT_EQ(shown[0]->queryText(), stored(0));
    EXPECT_EQ(maxInFlight.load(), 1);
    EXPECT_EQ(requests.load(), 2) << "the held picture, then only the last list's";
    EXPECT_EQ(link()->getLockedId(), -1);
    EXPECT_EQ(testsupport::findAllByType(board, "NoticeIMGDownload").size(), 0u);

    // Once its downloads are over, another reply starts them afresh in the same board.
    push(GameHeadLayer::kMsgNotice, socialtest::reply(noticeReply({{http.url("/wide.png"), 1, 7}})));
    // The old layout would still show ID 39, so the check for 7 below proves that the board was
    // laid out again.
    ASSERT_TRUE(waitLaidOut(board));
    EXPECT_EQ(testsupport::findAllByType(hub(), "NoticeNewLayer").size(), 1u);
    ASSERT_EQ(banners(board).size(), 1u);
    EXPECT_EQ(banners(board)[0]->getID(), 7);

    // Closed by its button, the next reply opens a board again.
    harness().stepFrames(2);
    // The close button is recognised by its picture, since it has no text to search for.
    ASSERT_TRUE(tap(testsupport::findFirst(board, [](const engine::Node* n) {
        return dynamic_cast<const BaseButton*>(n) && n->queryText() == "image:0014_0006.png";
    })));
    ASSERT_TRUE(testsupport::findAllByType(hub(), "NoticeNewLayer").empty());
    EXPECT_EQ(MainMenuLayer::getTopLayer(), nullptr);
    push(GameHeadLayer::kMsgNotice, socialtest::reply(noticeReply({})));
    EXPECT_EQ(testsupport::findAllByType(hub(), "NoticeNewLayer").size(), 1u);
}

TEST_F(NoticeBoardTest, PictureCheckTakesOnlyPngAndJpeg) {
    const std::string p = png(1, 1);
    EXPECT_TRUE(NoticeIMGDownload::isPicture(p.data(), p.size()));
    // Four signature bytes are enough for a JPEG, while three bytes of a genuine PNG, checked
    // further down, are too few.
    EXPECT_TRUE(NoticeIMGDownload::isPicture("\xFF\xD8\xFF\xE0", 4));
    EXPECT_FALSE(NoticeIMGDownload::isPicture("GIF89a", 6));
    EXPECT_FALSE(NoticeIMGDownload::isPicture("<html>", 6));
    EXPECT_FALSE(NoticeIMGDownload::isPicture(p.data(), 3));
    // Null data with size 0 is a valid question and gets a plain no.
    EXPECT_FALSE(NoticeIMGDownload::isPicture(nullptr, 0));
}

} // namespace
