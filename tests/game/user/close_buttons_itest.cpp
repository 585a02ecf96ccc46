// Close buttons reached by taps from the home screen, against the fixtures:
// the press that closes a screen does nothing else, whatever lies under the
// close button (the head bar's avatar, the screen below, a list row).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "GameHeadLayer.h"
#include "GameMainLayer.h"
#include "engine/base/RefPtr.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/UserDefault.h"
#include "engine/views/TableView.h"
#include "engine/views/TableViewCell.h"
#include "login/SettingLayer.h"
#include "service/ServiceMainLayer.h"
#include "service/Service.h"
#include "support/FakeServiceSite.h"
#include "support/GameScreenFixture.h"
#include "support/NodeQuery.h"
#include "ui/BaseButton.h"
#include "ui/RadioButton.h"
#include "ui/TableViewLayer.h"
#include "user/AppointDialog.h"
#include "user/BibleSettingLayer.h"
#include "user/DicBtn.h"
#include "user/GameDicLayer.h"
#include "user/GameRoleInfoLayer.h"
#include "user/GeneralDicLayer.h"
#include "user/LeaderboardLayer.h"
#include "user/LeaderboardMainLayer.h"
#include "user/OfficialItem.h"
#include "user/OfficialLayer.h"
#include "user/ParentLayer.h"
#include "user/PopUpInfoLayer.h"

namespace {

using engine::Point;

// The static_cast is sound because the predicate has already passed each node by dynamic_cast. The
// pointers are not retained, so they are good only while the nodes stay in the tree.
template <class T>
std::vector<T*> allOf(engine::Node* root) {
    std::vector<T*> out;
    for (engine::Node* n :
         testsupport::findAll(root, [](const engine::Node* n) { return dynamic_cast<const T*>(n) != nullptr; }))
        out.push_back(static_cast<T*>(n));
    return out;
}
// Returns the first match, or null. Classes derived from T match as well, so pass a narrow root
// where ids could repeat, such as one bar or one screen.
template <class T>
T* withId(engine::Node* root, int id) {
    for (T* b : allOf<T>(root)) {
        if (b->getID() == id) return b;
    }
    return nullptr;
}

// Plays on the whole game screen with a fixture-fed game server and a local service site. Taps go
// through real touch dispatch, so whatever lies under a button has its chance to react.
class CloseButtonsTest : public testsupport::GameScreenTest {
protected:
    bool answersFromFixtures() const override { return true; }

    // The order matters: the site must be running before its address can be stored, and the notice
    // board must be gone before a test taps the home screen.
    void SetUp() override {
        GameScreenTest::SetUp();
        ASSERT_TRUE(site.start());
        engine::UserDefault::getInstance()->setStringForKey("url", site.baseUrl());
        site.setReply("faq/faqCategoryList", R"({"r": 1, "m": [{"Id": 1, "name": "类别", "count": 1, "sort_id": 0}]})");
        closeNoticeBoard();
        settle();
    }
    // The HTTP client goes first, while the site is still up, and the game fixture last.
    void TearDown() override {
        engine::HttpClient::destroyInstance();
        site.stop();
        GameScreenTest::TearDown();
    }
    // The game server's and the service site's replies are in.
    void settle() {
        // Idle means that no command holds the lock (-1) and that the send queue is empty. A
        // timeout fails the test but leaves just this function, so callers carry on. The two
        // frames let the screens act on the replies.
        ASSERT_TRUE(tickUntil([this] { return link()->getLockedId() == -1 && link()->getSendQueueLength() == 0; }));
        harness().stepFrames(2);
    }
    std::size_t received(long long id) const {
        std::size_t n = 0;
        for (const auto& c : server.commands()) n += c.id == id;
        return n;
    }
    // The home screen's feature button with the id, the row scrolled to its
    // end for the last ones.
    BaseButton* feature(int id) {
        // A cell outside the row's window has no button to find, so the scrolling comes before the
        // search. The row is not scrolled back for ids below 5; after a high id such a button may
        // be missing.
        TableViewLayer* bar = GameMainLayer::getInstance()->getFeatureBar();
        if (id >= 5) {
            engine::TableView* row = bar->getTableView();
            row->setContentOffset(row->getMinContainerOffset());
            harness().stepFrames(1);
        }
        return withId<BaseButton>(bar, id);
    }
    template <class T>
    T* top() const {
        // Null means either that no layer is open or that the top one is of another type.
        return dynamic_cast<T*>(MainMenuLayer::getTopLayer());
    }
    template <class T>
    T* openFromHome(int featureId) {
        // A missed tap is recorded without stopping; callers notice it by the null result, as the
        // expected screen is then not on top.
        EXPECT_TRUE(tap(feature(featureId)));
        settle();
        return top<T>();
    }
    // Home's guidebook button, then the guidebook hub's entry.
    template <class T>
    T* openFromGuidebook(BibleSettingLayer::Entry entry) {
        auto* hubScreen = openFromHome<BibleSettingLayer>(3);
        if (!hubScreen) return nullptr;
        EXPECT_TRUE(tap(hubScreen->getEntry(entry)));
        settle();
        return top<T>();
    }
    // Taps a place, not a node, so the touch goes to whichever listener claims it first. The frame
    // before lets fresh buttons register for touches. Settling afterwards gives an unwanted
    // command time to reach the server, where the caller's count would show it.
    void tapAt(const Point& p) {
        harness().stepFrames(1);
        harness().tap(p);
        harness().stepFrames(1);
        settle();
    }

    testsupport::FakeServiceSite site;
};

// Each route opens a screen by taps and closes it at its close button's
// place; below it lies the home screen, the head bar's avatar among others.
TEST_F(CloseButtonsTest, AScreensCloseButtonClosesItAndNothingElse) {
    // The lambdas name GameLayer* as their result because each one returns a different screen
    // type. Every route starts at home, where the round before has to end.
    const struct {
        const char* name;
        std::function<GameLayer*()> open;
    } routes[] = {
        {"leaderboards",
         [this]() -> GameLayer* { return openFromGuidebook<LeaderboardMainLayer>(BibleSettingLayer::kLeaderboards); }},
        {"prestige", [this]() -> GameLayer* { return openFromGuidebook<ParentLayer>(BibleSettingLayer::kPrestige); }},
        {"customer service",
         [this]() -> GameLayer* {
             auto* settings = openFromHome<SettingLayer>(7);
             if (!settings) return nullptr;
             EXPECT_TRUE(tap(withId<BaseButton>(settings, SettingLayer::kRowService)));
             // The service site's traffic does not pass through the game link, so settle() alone
             // would not wait for this request.
             EXPECT_TRUE(site.waitForRequests("faq/faqCategoryList", 1));
             settle();
             return top<ServiceMainLayer>();
         }},
    };
    for (const auto& route : routes) {
        SCOPED_TRACE(route.name);
        GameLayer* screen = route.open();
        ASSERT_NE(screen, nullptr);
        // Counted once the screen is open, so its own requests are not held against the close tap.
        const std::size_t before = server.commands().size();
        // The close button and the avatar share this place. A touch passed on to the avatar would
        // open the role card and send its request, which the checks below would show.
        tapAt(Point(8, 464));
        EXPECT_EQ(MainMenuLayer::getTopLayer(), nullptr);
        EXPECT_EQ(harness().findByType("GameRoleInfoLayer"), nullptr);
        EXPECT_TRUE(GameHeadLayer::getInstance()->isVisible());
        EXPECT_EQ(server.commands().size(), before);
    }
}

TEST_F(CloseButtonsTest, TouchesAroundAClosingScreenDoNothingElse) {
    auto* board = openFromGuidebook<LeaderboardMainLayer>(BibleSettingLayer::kLeaderboards);
    ASSERT_NE(board, nullptr);
    ASSERT_NE(board->getList()->getListView(), nullptr);
    // Worked out while the list still exists; the later moves and the release use this point after
    // its screen has closed.
    const Point onList = testsupport::Harness::worldCentre(board->getList()->getListView());
    const std::size_t before = server.commands().size();

    // A finger on the list; then two fingers on the close button in one
    // event; the finger on the list moves and lifts after the screen went.
    harness().stepFrames(1);
    const int dragging = harness().press(onList);
    harness().move(dragging, onList + Point(0, 20));
    // The two touches are handed over in one call, so the second is still to be dealt with when
    // the first has closed the screen. The vectors hold raw pointers; the RefPtrs keep the touches
    // alive for both calls.
    engine::RefPtr<engine::Touch> first = engine::Touch::create(100, Point(8, 464));
    engine::RefPtr<engine::Touch> second = engine::Touch::create(101, Point(9, 465));
    engine::TouchDispatcher* touches = harness().touchDispatcher();
    touches->touchesBegan({first.get(), second.get()});
    touches->touchesEnded({first.get(), second.get()});
    // This finger went down on a list that is now gone. Its move and release must neither reach
    // the old view nor start anything on the home screen.
    harness().move(dragging, onList + Point(0, 60));
    harness().release(dragging);
    harness().stepFrames(2);
    settle();

    EXPECT_EQ(MainMenuLayer::getTopLayer(), nullptr);
    EXPECT_EQ(harness().findByType("LeaderboardMainLayer"), nullptr);
    EXPECT_EQ(harness().findByType("GameRoleInfoLayer"), nullptr);
    EXPECT_TRUE(GameHeadLayer::getInstance()->isVisible());
    EXPECT_EQ(server.commands().size(), before);
    // The next tap on the avatar is the player's own: the role card opens.
    tapAt(Point(8, 464));
    EXPECT_NE(top<GameRoleInfoLayer>(), nullptr);
}

TEST_F(CloseButtonsTest, ClosingTheGeneralCardShowsTheGuidebookWithItsListWhereItWas) {
    // Enough generals to scroll.
    std::string data;
    // Builds entries with ids 3001 to 3040; the comma goes before every entry but the first, so
    // the array stays valid JSON.
    for (int i = 0; i < 40; ++i) {
        if (i) data += ",";
        data += R"({"gmId":)" + std::to_string(3001 + i) + R"(,"name":"g","pic":"p","type":1,"light":1})";
    }
    // Has to be in place before the guidebook opens, because that is when it asks for 60100.
    server.setAnswer(60100, R"({"m":{"size":40,"maxSize":40,"data":[)" + data + "]}}");
    auto* guidebook = openFromGuidebook<GameDicLayer>(BibleSettingLayer::kEncyclopedia);
    ASSERT_NE(guidebook, nullptr);
    engine::TableView* list = guidebook->getPage()->getList();
    ASSERT_NE(list, nullptr);
    list->setContentOffset(Point(0, list->getContentOffset().y + 100));
    harness().stepFrames(2);
    // Read after two frames, so it is the settled position; the list must be at exactly this point
    // once the card has closed.
    const Point offset = list->getContentOffset();

    DicBtn* portrait = nullptr;
    for (DicBtn* b : allOf<DicBtn>(list)) {
        const Point c = testsupport::Harness::worldCentre(b);
        // Cells at the edge of the list may be partly covered. A centre between 150 and 300 keeps
        // the tap well inside the visible part.
        if (c.y > 150 && c.y < 300) {
            portrait = b;
            break;
        }
    }
    ASSERT_NE(portrait, nullptr);
    ASSERT_TRUE(tap(portrait));
    settle();
    ASSERT_NE(top<PopUpInfoLayer>(), nullptr);
    const std::size_t before = server.commands().size();

    tapAt(Point(8, 464));
    // Comparing pointers shows that the guidebook underneath was kept and not built anew, which
    // would also have lost its scroll position.
    EXPECT_EQ(top<GameDicLayer>(), guidebook);
    EXPECT_EQ(harness().findByType("PopUpInfoLayer"), nullptr);
    EXPECT_EQ(harness().findByType("GameRoleInfoLayer"), nullptr);
    EXPECT_EQ(list->getContentOffset(), offset);
    EXPECT_EQ(server.commands().size(), before);
}

TEST_F(CloseButtonsTest, ClosingTheAppointDialogLeavesTheOfficialPostsAsTheyWere) {
    ParentLayer* prestige = openFromGuidebook<ParentLayer>(BibleSettingLayer::kPrestige);
    ASSERT_NE(prestige, nullptr);
    ASSERT_TRUE(tap(withId<RadioButton>(prestige, 1)));
    settle();
    auto* posts = dynamic_cast<OfficialLayer*>(prestige->getPage());
    ASSERT_NE(posts, nullptr);
    // Officer 0 in the top row of four.
    engine::TableViewCell* cell = posts->getList()->cellAtIndex(OfficialLayer::kMinRows - 1);
    ASSERT_NE(cell, nullptr);
    ASSERT_TRUE(tap(testsupport::findFirstOf<OfficialItem>(cell)));
    settle();
    ASSERT_NE(top<AppointDialog>(), nullptr);
    // The dialog asks for the generals exactly once on opening. The baseline below is taken after
    // that request.
    ASSERT_EQ(received(AppointDialog::kGeneralsMsg), 1u);
    const std::size_t before = server.commands().size();

    // The dialog is smaller than the full screens and has its close button elsewhere. A tap
    // falling through could press a post below it; an unchanged command count rules out that
    // anything was sent.
    tapAt(Point(284, 315));
    EXPECT_EQ(top<ParentLayer>(), prestige);
    EXPECT_EQ(harness().findByType("AppointDialog"), nullptr);
    EXPECT_EQ(server.commands().size(), before);
}

} // namespace
