// The activity centre: which tabs each kind shows from the switches, the
// default tab and the guide overrides, one page at a time, and the hub's
// entries that open it.
#include "activity/ActivityMainLayer.h"

#include "GameHeadLayer.h"

#include "activity/BellSysLayer.h"
#include "activity/ContinuRecharLayer.h"
#include "activity/ContinueCostLayer.h"
#include "activity/ContinueLoginLayer.h"
#include "activity/ListActivityLayer.h"
#include "activity/MakeMoneyLayer.h"
#include "activity/PromoteGiftLayer.h"
#include "activity/SexyGeneralLayer.h"
#include "engine/views/TableView.h"
#include "game/activity/ActivityTestSupport.h"
#include "ui/RadioButton.h"
#include "ui/RadioViewLayer.h"

namespace activitytest {
namespace {

using Tabs = std::vector<int>;

class ActivityCentreTest : public ActivityTest {
protected:
    // Presses the bar's tab as a player does, and lets its page's first reply in.
    void pressTab(ActivityMainLayer* centre, int id) {
        // The bar is a table that builds buttons just for cells in view, so a tab scrolled out of
        // sight is not found and the press fails with a message. A test must open the centre where
        // its tab shows.
        RadioButton* tab = nullptr;
        for (RadioButton* b : allOf<RadioButton>(centre->getTabBar())) {
            if (b->getID() == id) tab = b;
        }
        ASSERT_NE(tab, nullptr) << "no tab " << id << " in view";
        ASSERT_TRUE(tap(tab));
        settle();
    }
    // Counts the message boxes raised by failed engine assertions; the comparison adds 1 or 0 for
    // each box.
    static int assertBoxes() {
        int n = 0;
        for (const auto& r : testsupport::Harness::messageBoxes()) n += r.title == "Assert error";
        return n;
    }
    // For a tab whose button is not built it returns a text that matches no picture name, so the
    // failure message explains itself.
    std::string tabImage(ActivityMainLayer* centre, int id) {
        for (RadioButton* b : allOf<RadioButton>(centre->getTabBar())) {
            if (b->getID() == id) return b->getImageName();
        }
        return "(not in view)";
    }
};

TEST_F(ActivityCentreTest, SwitchesChooseTheTabsOfEachKind) {
    // The page column is the tab expected on show. Each case asks for tab 0, which the welfare
    // kind does not have, so its cases expect 3 instead.
    const struct {
        const char* what;
        int kind;
        int switches;
        const char* tops;
        Tabs tabs;
        int page;
    } cases[] = {
        {"activities, all off", 0, 0, "[]", {0, 2, 4}, 0},
        {"welfare, all off", 1, 0, "[]", {3, 6}, 3},
        {"welfare, all on", 1, 1, "[]", {3, 8, 7, 6, 10}, 3},
        {"activities, all on, three rankings", 0, 1,
         R"([{"image":"a","activityId":7},{"image":"b","activityId":8},{"image":"c","activityId":9}])",
         {0, 101, 100, 2, 1, 102, 9, 5, 4, 104, 103, 200, 201, 202}, 0},
        {"rankings that are not an array", 0, 0, R"({"image":"a","activityId":7})", {0, 2, 4}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Player data is set before the centre is made, since its tabs are chosen from it.
        setPlayerKey("activity_tops", c.tops);
        setAllSwitches(c.switches);
        ActivityMainLayer* centre = openCentre(c.kind, 0);
        ASSERT_NE(centre, nullptr);
        EXPECT_EQ(centre->getShownTabs(), c.tabs);
        EXPECT_EQ(centre->getTabBar()->getCellCount(), static_cast<int>(c.tabs.size()));
        EXPECT_EQ(centre->getCurrentTab(), c.page);
        if (c.kind == 1) {
            EXPECT_EQ(centre->getDefaultTab(), ActivityMainLayer::kWelfareDefaultTab);
            EXPECT_NE(dynamic_cast<BellSysLayer*>(centre->getPage()), nullptr);
        } else {
            EXPECT_NE(dynamic_cast<MakeMoneyLayer*>(centre->getPage()), nullptr);
        }
        MainMenuLayer::removeLayer(centre);
    }
}

TEST_F(ActivityCentreTest, SwitchesThatAreNotTheNumberOneHideTheirTab) {
    // A string, a boolean and another number. Any loose reading as "on" would let in some of the
    // tabs 8, 7 and 10, which the welfare side shows when these switches are 1.
    setPlayerKey("activity_login", R"("1")");
    setPlayerKey("activity_upgrade", "true");
    setPlayerKey("activity_meijiang", "2");
    ActivityMainLayer* centre = openCentre(1, 0);
    EXPECT_EQ(centre->getShownTabs(), (Tabs{3, 6}));
}

TEST_F(ActivityCentreTest, ARankingTabOpensThePageOfItsActivity) {
    setAllSwitches(0);
    setPlayerKey("activity_tops", R"([{"image":"t0","activityId":7},{"image":"t1","activityId":8},
                                     {"image":"t2","activityId":9},{"image":"../x","activityId":10}])");
    ActivityMainLayer* centre = openCentre(0, 202);
    auto* page = dynamic_cast<ListActivityLayer*>(centre->getPage());
    ASSERT_NE(page, nullptr);
    // Tab 202 stands for entry 2 of the list, whose activityId is 9, and the same number goes out
    // as the argument of the page's first request.
    EXPECT_EQ(page->getActivityId(), 9);
    EXPECT_EQ(sentArgs(ListActivityLayer::kDailyMsg), (Args{{"9"}}));
    // Tab 202 is the sixth tab shown (0, 2, 4, 200, 201, 202, 203), so the
    // bar starts with it as its last cell; its picture is entry 2's.
    EXPECT_FLOAT_EQ(centre->getTabBar()->getTableView()->getContentOffset().x, 255 - 6 * 65);
    EXPECT_EQ(tabImage(centre, 202), "HD/t2.png");
    // A name with a folder in it is a missing picture, not a path.
    centre->getTabBar()->getTableView()->setContentOffset(engine::Point(255 - 7 * 65, 0));
    EXPECT_EQ(tabImage(centre, 203), "error.png");
}

TEST_F(ActivityCentreTest, GuideOverridesOpenTheGiftPagesAndDropTheOverlays) {
    const struct {
        bool login;
        bool upgrade;
        int page;
    } cases[] = {{true, false, 8}, {false, true, 7}, {true, true, 8}};
    // Both flags are written in each round, so none is left over from the round before. With both
    // set, the login page (8) wins over the upgrade page (7), and both pages open although the
    // centre is asked for tab 0 of the activities.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        engine::Layer* main = mainLayer();
        ASSERT_NE(main, nullptr);
        for (int tag : {SharedTags::kGuideOverlay, SharedTags::kWideGuideOverlay}) {
            engine::Node* overlay = engine::Node::create();
            main->addChild(overlay, 1, tag);
        }
        // Making a screen ends an overlay unless a guide keeps it.
        GlobalData::Instance()->setIsbowGuide(true);
        GlobalData::Instance()->setIsLoginGiftGuideLayer(c.login);
        GlobalData::Instance()->setIsUpgradeGiftGuideLayer(c.upgrade);
        ActivityMainLayer* centre = openCentre(0, 0);
        EXPECT_EQ(centre->getCurrentTab(), c.page);
        GameLayer* page = centre->getPage();
        EXPECT_TRUE(c.page == 8 ? dynamic_cast<ContinueLoginLayer*>(page) != nullptr
                                : dynamic_cast<PromoteGiftLayer*>(page) != nullptr);
        // The bow guide flag keeps the overlays through the making of the screen, so their absence
        // here comes from the gift override and not from the ordinary clean-up.
        EXPECT_EQ(main->getChildByTag(SharedTags::kGuideOverlay), nullptr);
        EXPECT_EQ(main->getChildByTag(SharedTags::kWideGuideOverlay), nullptr);
        MainMenuLayer::removeLayer(centre);
    }
}

TEST_F(ActivityCentreTest, AWelfareIdOnTheActivitiesOpensItsPageWithNoTabSelected) {
    setAllSwitches(1);
    ActivityMainLayer* centre = openCentre(0, 8);
    EXPECT_NE(dynamic_cast<ContinueLoginLayer*>(centre->getPage()), nullptr);
    EXPECT_EQ(centre->getCurrentTab(), 8);
    // A button is the selected one when its group's selected id equals its own. None may match,
    // because page 8 has no tab on this side.
    for (RadioButton* b : allOf<RadioButton>(centre->getTabBar())) EXPECT_NE(b->getSelectedId(), b->getID());
    // The beauty-general exchange of the welfare side opens on the activities too.
    ActivityMainLayer* welfarePage = openCentre(0, 10);
    EXPECT_NE(dynamic_cast<SexyGeneralLayer*>(welfarePage->getPage()), nullptr);
    EXPECT_EQ(welfarePage->getCurrentTab(), 10);
    for (RadioButton* b : allOf<RadioButton>(welfarePage->getTabBar())) EXPECT_NE(b->getSelectedId(), b->getID());
    // An id no tab has: nothing opens.
    ActivityMainLayer* unknown = openCentre(0, 50);
    EXPECT_EQ(unknown->getPage(), nullptr);
    EXPECT_EQ(unknown->getCurrentTab(), -1);
}

TEST_F(ActivityCentreTest, PressingTheTabOnShowKeepsItsPage) {
    ActivityMainLayer* centre = openCentre(0, 0);
    GameLayer* page = centre->getPage();
    ASSERT_NE(page, nullptr);
    // Forgets the request the page made on opening, so the empty list at the end covers just the
    // repeated presses.
    clearSent();
    pressTab(centre, 0);
    centre->sendUserInit(centre->getTabBar(), BaseButton::kButtonEvent);  // not a button: ignored
    // A plain button with id 0 reaches the handler directly, without the radio bar in between, so
    // the centre itself must notice that tab 0 is already on show.
    BaseButton* again = BaseButton::create();
    again->setID(0);
    centre->sendUserInit(again, BaseButton::kButtonEvent);
    EXPECT_EQ(centre->getPage(), page);
    EXPECT_TRUE(sentIds().empty());
}

TEST_F(ActivityCentreTest, OnePageAtATimeHoldsTheSharedIds) {
    ActivityMainLayer* centre = openCentre(0, 101);
    // Held past the tab change, which drops the page from the centre; without it the checks on
    // recharge below would read a freed node.
    auto* recharge = keep(dynamic_cast<ContinuRecharLayer*>(centre->getPage()));
    ASSERT_NE(recharge, nullptr);
    EXPECT_EQ(SocketDataAndLoad::findMsgObj(50220), recharge);
    clearSent();
    pressTab(centre, 100);
    auto* spend = dynamic_cast<ContinueCostLayer*>(centre->getPage());
    ASSERT_NE(spend, nullptr);
    EXPECT_FALSE(recharge->isRunning());
    EXPECT_EQ(recharge->getParent(), nullptr);
    // Both pages listen to the same message ids and one object is found per id, so the old page
    // has to let go for replies to reach the new one.
    EXPECT_EQ(SocketDataAndLoad::findMsgObj(50220), spend);
    EXPECT_EQ(SocketDataAndLoad::findMsgObj(50221), spend);
    EXPECT_EQ(sentArgs(50220), (Args{{"2"}}));
    EXPECT_EQ(assertBoxes(), 0);
    // Each page got its own list.
    ASSERT_NE(spend->getHeader(), nullptr);
    // The two headers differ in wording and amount. If the reply to the second request had gone to
    // the first page, its header would no longer show the recharge total.
    EXPECT_EQ(spend->getHeader()->getString(), "当前累计消费:  350元宝");
    ASSERT_NE(recharge->getHeader(), nullptr);
    EXPECT_EQ(recharge->getHeader()->getString(), "当前累计充值:  1200元宝");
    // Closing the centre lets the ids go with the page.
    MainMenuLayer::removeLayer(centre);
    EXPECT_EQ(SocketDataAndLoad::findMsgObj(50220), nullptr);
}

TEST_F(ActivityCentreTest, ADefaultTabShownSixthOrLaterStartsInView) {
    setAllSwitches(1);
    const struct {
        int tab;
        float offset;
    } cases[] = {{0, 0}, {1, 0}, {102, 255 - 6 * 65}, {103, 255 - 11 * 65}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tab);
        ActivityMainLayer* centre = openCentre(0, c.tab);
        EXPECT_FLOAT_EQ(centre->getTabBar()->getTableView()->getContentOffset().x, c.offset);
        if (c.offset < 0) {
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test. It also fails when the button is not built, since tabImage then returns its
            // placeholder text.
            EXPECT_EQ(tabImage(centre, c.tab).rfind("HD/", 0), 0u);
        }
        MainMenuLayer::removeLayer(centre);
    }
}

TEST_F(ActivityCentreTest, TheCentreHasItsTitleAndNoCloseButton) {
    // Kind 5 stands for an unknown value: the centre treats it as welfare, with kind 1 and the
    // welfare title, while the log still shows the number it was given.
    for (int kind : {0, 1, 5}) {
        ActivityMainLayer* centre = openCentre(kind, 0);
        const std::vector<std::string> images = imagesUnder(centre);
        const std::string title = kind == 0 ? "0012_0000.png" : "0012_0152.png";
        EXPECT_NE(std::find(images.begin(), images.end(), title), images.end()) << kind;
        EXPECT_EQ(std::find(images.begin(), images.end(), "0001_0012.png"), images.end());
        EXPECT_EQ(centre->getKind(), kind == 0 ? 0 : 1);
        EXPECT_TRUE(harness().logContains("typeID::" + std::to_string(kind)));
        MainMenuLayer::removeLayer(centre);
    }
}

TEST_F(ActivityCentreTest, HubEntriesFourAndSixShareOneSlot) {
    GlobalData::Instance()->setlevel(20);
    ASSERT_TRUE(tap(hub()->getEntry(MainMenuLayer::kActivity)));
    settle();
    // Kept so that its parent can still be checked after the hub has let it go.
    auto* activities = keep(dynamic_cast<ActivityMainLayer*>(MainMenuLayer::getTopLayer()));
    ASSERT_NE(activities, nullptr);
    EXPECT_EQ(activities->getKind(), 0);
    EXPECT_NE(dynamic_cast<MakeMoneyLayer*>(activities->getPage()), nullptr);
    EXPECT_EQ(hub()->getCurrentEntry(), MainMenuLayer::kActivity);
    EXPECT_TRUE(GameHeadLayer::getInstance()->isVisible());
    EXPECT_EQ(postCount("ShowDuGuideMsg"), 1u);

    // The entry on show does nothing.
    ASSERT_TRUE(tap(hub()->getEntry(MainMenuLayer::kActivity)));
    EXPECT_EQ(MainMenuLayer::getTopLayer(), activities);

    // The welfare button sits in the screen's band: the player goes home first.
    ASSERT_TRUE(tap(hub()->getEntry(MainMenuLayer::kHome)));
    settle();
    // Going home takes the centre off the hub; the kept pointer shows that it was really removed
    // and not just covered.
    EXPECT_EQ(activities->getParent(), nullptr);
    ASSERT_TRUE(tap(hub()->getEntry(MainMenuLayer::kWelfare)));
    settle();
    auto* welfare = keep(dynamic_cast<ActivityMainLayer*>(MainMenuLayer::getTopLayer()));
    ASSERT_NE(welfare, nullptr);
    EXPECT_EQ(welfare->getKind(), 1);
    EXPECT_EQ(postCount("ShowDuGuideMsg"), 2u);

    // The other kind replaces the kept one.
    hub()->mainLayer(hub()->getEntry(MainMenuLayer::kActivity));
    EXPECT_EQ(welfare->getParent(), nullptr);
    EXPECT_EQ(dynamic_cast<ActivityMainLayer*>(MainMenuLayer::getTopLayer())->getKind(), 0);

    GlobalData::Instance()->setlevel(26);
    settle();
    ASSERT_TRUE(tap(hub()->getEntry(MainMenuLayer::kHome)));
    settle();
    ASSERT_TRUE(tap(hub()->getEntry(MainMenuLayer::kActivity)));
    // The count runs over the whole test. Two openings lie between the 2 above and this 3, the
    // direct call at level 20 and this tap at level 26, so just one of them posted the message.
    EXPECT_EQ(postCount("ShowDuGuideMsg"), 3u);
    EXPECT_NE(dynamic_cast<ActivityMainLayer*>(MainMenuLayer::getTopLayer()), nullptr);
}

} // namespace
} // namespace activitytest
