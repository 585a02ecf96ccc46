// The training screen: the tab it opens with and its counters, hiding tabs,
// a fresh tab layer (and request) for every press, the counters read again
// only when asked, and what leaving the scene tells the detail below.
#include "general/GeneralMainLayer.h"

#include "GameHeadLayer.h"
#include "engine/labels/LabelTTF.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/sprites/Sprite.h"
#include "game/general/TrainingTestSupport.h"
#include "general/BreakOutLayer.h"
#include "general/EvolveLayer.h"
#include "general/PromoteLayer.h"
#include "ui/RadioButton.h"

namespace {

using engine::Point;

class GeneralMainLayerTest : public trainingtest::TrainingTest {
protected:
    // Read from the window on each call, so the expected positions follow whatever size the
    // harness uses.
    Point centre() const {
        const engine::Size win = engine::Director::getInstance()->getWinSize();
        return Point(win.width / 2, win.height / 2);
    }
    // Ids count from 0, while the numbers given to open() and maskBtn() count from 1.
    RadioButton* tabButton(int id) const { return training->getTabButton(id); }
    bool tapTab(int id) { return tapAfterFrame(tabButton(id)); }
};

TEST_F(GeneralMainLayerTest, OpensTheTabItIsGivenWithItsCounters) {
    const Point c = centre();
    // Tab numbers 1, 2 and 3 select ids 0, 1 and 2; the unknown 7 falls back to level-up, with the
    // same request and counter as 1. An empty Point marks a counter that is hidden, whose place is
    // not checked.
    const struct {
        int tab;
        int selected;
        int request;
        std::vector<std::string> args;
        bool copper, gold;
        Point copperAt, goldAt;
    } cases[] = {
        {1, GeneralMainLayer::kLevelUpTab, 23020, {"3001"}, true, false, Point(c.x + 70, c.y - 80), Point()},
        {2, GeneralMainLayer::kRankUpTab, 23005, {"3001"}, false, false, Point(), Point()},
        {3, GeneralMainLayer::kBreakOutTab, 23008, {"3001"}, true, true, Point(c.x - 80, c.y + 160),
         Point(c.x + 85, c.y + 160)},
        {7, GeneralMainLayer::kLevelUpTab, 23020, {"3001"}, true, false, Point(c.x + 70, c.y - 80), Point()},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.tab);
        // Forgets the commands of the previous case, so the counts below cover this opening alone.
        clearSent();
        open(k.tab);
        EXPECT_FALSE(GameHeadLayer::getInstance()->isVisible());
        EXPECT_EQ(tabButton(k.selected)->getSelectedId(), k.selected);
        for (int id = 0; id < GeneralMainLayer::kTabCount; ++id)
            EXPECT_EQ(imageOf(tabButton(id)), id == k.selected ? "0014_0044.png" : "0014_0045.png") << id;
        ASSERT_EQ(commands(k.request).size(), 1u);
        EXPECT_EQ(commands(k.request)[0].args, k.args);
        // One command in total: the screen must not build the first tab and then switch, which
        // would send a second request.
        EXPECT_EQ(hooks.sent.size(), 1u);
        EXPECT_EQ(k.selected == 0, tab<PromoteLayer>() != nullptr);
        EXPECT_EQ(k.selected == 1, tab<EvolveLayer>() != nullptr);
        EXPECT_EQ(k.selected == 2, tab<BreakOutLayer>() != nullptr);

        // Both labels are filled in on every tab, even when hidden; the tab decides only their
        // visibility and place.
        EXPECT_EQ(training->getCopperLabel()->getString(), "1234");
        EXPECT_EQ(training->getGoldLabel()->getString(), "56");
        EXPECT_EQ(training->getCopperIcon()->isVisible(), k.copper);
        EXPECT_EQ(training->getCopperLabel()->isVisible(), k.copper);
        EXPECT_EQ(training->getGoldIcon()->isVisible(), k.gold);
        EXPECT_EQ(training->getGoldLabel()->isVisible(), k.gold);
        if (k.copper) {
            engine::Sprite* icon = training->getCopperIcon();
            EXPECT_EQ(icon->getPosition(), k.copperAt);
            // The label is anchored at its left middle, 2 beyond the right edge of the icon, which
            // is centred on its position.
            EXPECT_EQ(training->getCopperLabel()->getPosition(),
                      Point(k.copperAt.x + icon->getContentSize().width / 2 + 2, k.copperAt.y));
            EXPECT_EQ(training->getCopperLabel()->getAnchorPoint(), Point(0, 0.5f));
        }
        if (k.gold) {
            EXPECT_EQ(training->getGoldIcon()->getPosition(), k.goldAt);
        }
        MainMenuLayer::removeLayer(training);
    }
}

TEST_F(GeneralMainLayerTest, TabsSitOnThePanelsTopEdgeFromItsLeftEnd) {
    // The sizes are set before the screen opens because the tabs are placed from the panel's and
    // the button's measurements.
    setImageSize("MainView/0008_0041.png", engine::Size(300, 360));
    setImageSize("0014_0045.png", engine::Size(60, 24));
    open(1);
    const Point c = centre();
    // Half the panel's height of 360, plus 13.
    const float top = c.y + 180 + 13;
    for (int id = 0; id < GeneralMainLayer::kTabCount; ++id) {
        SCOPED_TRACE(id);
        // The first tab's centre is half a button in from the panel's left edge, and the next ones
        // follow at 64, the width of 60 plus a gap of 4: c.x - 120, c.x - 56 and c.x + 8.
        // Vertically it is half the height of 24 above top, less 3.
        EXPECT_EQ(tabButton(id)->getPosition(), Point(c.x - 150 + 30 + id * 64, top + 12 - 3));
        EXPECT_EQ(tabButton(id)->getBtnName()->getString(), (std::vector<std::string>{"升级", "升阶", "突破"}[id]));
        const engine::Rect box = tabButton(id)->boundingBox();
        // The touch area reaches 20 above the picture, so it is 44 high, with the bottom and both
        // sides unchanged.
        EXPECT_EQ(tabButton(id)->hitBox(), engine::Rect(box.origin.x, box.origin.y, box.size.width, box.size.height + 20));
    }
}

TEST_F(GeneralMainLayerTest, MaskBtnHidesTabsAndMovesTheRestLeft) {
    open(1);
    Point places[GeneralMainLayer::kTabCount];
    // The places are taken from a screen with nothing masked, then each case opens a new one, so
    // no shift carries over.
    for (int id = 0; id < GeneralMainLayer::kTabCount; ++id) places[id] = tabButton(id)->getPosition();
    MainMenuLayer::removeLayer(training);
    // Hiding a tab moves the ones after it one place left, and the hidden tab keeps its own place.
    // Masking 1 puts ids 1 and 2 on places 0 and 1. Masking 2 and then 3 first moves id 2 to place
    // 1 and then hides it there, hence {0, 1, 1}. Number 4 hides the last tab just as 3 does.
    const struct {
        int tab;
        std::vector<int> masks;
        bool shown[3];
        int placeOf[3];  // the original place each tab stands on
    } cases[] = {
        // The break-out button's way in without rank-up: break-out in the rank-up place, selected.
        {3, {2}, {true, false, true}, {0, 1, 1}},
        // The level-up button's way in with neither.
        {1, {2, 3}, {true, false, false}, {0, 1, 1}},
        {1, {3}, {true, true, false}, {0, 1, 2}},
        {1, {4}, {true, true, false}, {0, 1, 2}},
        {1, {1}, {false, true, true}, {0, 0, 1}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(testing::PrintToString(k.masks));
        open(k.tab);
        for (int n : k.masks) training->maskBtn(n);
        for (int id = 0; id < GeneralMainLayer::kTabCount; ++id) {
            // Hidden tabs are checked for their place too, since later masks build on where the
            // earlier ones left them.
            EXPECT_EQ(tabButton(id)->isVisible(), k.shown[id]) << id;
            EXPECT_EQ(tabButton(id)->getPosition(), places[k.placeOf[id]]) << id;
        }
        // Masking a neighbour must move the selected tab without changing the selection or
        // replacing its layer.
        if (k.tab == 3) {
            EXPECT_EQ(tabButton(GeneralMainLayer::kBreakOutTab)->getSelectedId(), GeneralMainLayer::kBreakOutTab);
            EXPECT_NE(tab<BreakOutLayer>(), nullptr);
        }
        MainMenuLayer::removeLayer(training);
    }
}

TEST_F(GeneralMainLayerTest, EveryTabPressBuildsAFreshLayerAndAsksAgain) {
    open(1);
    // The old layer is still read after the switch and its address is compared with the new
    // layer's. If it were freed, the read would be invalid and the same address could be handed
    // out again.
    PromoteLayer* first = keep(tab<PromoteLayer>());
    ASSERT_TRUE(tapTab(GeneralMainLayer::kRankUpTab));
    EvolveLayer* rankUp = tab<EvolveLayer>();
    ASSERT_NE(rankUp, nullptr);
    EXPECT_EQ(first->getParent(), nullptr);
    EXPECT_EQ(training->getChildren().end(),
              std::find(training->getChildren().begin(), training->getChildren().end(), first));
    // A reply for the level-up tab that has gone finds nobody.
    reply(23020);
    // The late reply must neither bring the level-up layer back nor replace the one now shown.
    EXPECT_EQ(tab<EvolveLayer>(), rankUp);

    ASSERT_TRUE(tapTab(GeneralMainLayer::kLevelUpTab));
    PromoteLayer* again = tab<PromoteLayer>();
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again, first);
    // One request from opening and one from coming back: the earlier reply is not reused. Rank-up
    // was pressed once and stays at one.
    EXPECT_EQ(commands(23020).size(), 2u);
    EXPECT_EQ(commands(23005).size(), 1u);
    ASSERT_TRUE(tapTab(GeneralMainLayer::kBreakOutTab));
    EXPECT_NE(tab<BreakOutLayer>(), nullptr);
    EXPECT_EQ(commands(23008).size(), 1u);
}

TEST_F(GeneralMainLayerTest, CountersAreReadAgainOnlyWhenAsked) {
    open(1);
    // Changed after the labels were filled, so a switch of tab that read the values again would
    // show 999 and 7 too early.
    GlobalData::setUserCopper(999);
    GlobalData::setUserGold(7);
    ASSERT_TRUE(tapTab(GeneralMainLayer::kBreakOutTab));
    EXPECT_EQ(training->getCopperLabel()->getString(), "1234");
    EXPECT_EQ(training->getGoldLabel()->getString(), "56");
    engine::NotificationCenter::getInstance()->postNotification(GeneralMainLayer::kRefreshCoinMsg);
    EXPECT_EQ(training->getCopperLabel()->getString(), "999");
    EXPECT_EQ(training->getGoldLabel()->getString(), "7");
    // The level-up tab's reply asks for it.
    GlobalData::setUserCopper(5);
    ASSERT_TRUE(tapTab(GeneralMainLayer::kLevelUpTab));
    // Pressing the tab only sends the request; the copper of 5 appears once the reply has been
    // handled.
    EXPECT_EQ(training->getCopperLabel()->getString(), "999");
    reply(23020);
    EXPECT_EQ(training->getCopperLabel()->getString(), "5");
}

TEST_F(GeneralMainLayerTest, LeavingTellsTheDetailAndDropsTheSoftGuide) {
    open(1);
    engine::Node* guide = engine::Node::create();
    mainLayer()->addChild(guide, 0, GameLayer::kGuideOverlayTag);
    engine::Node* wide = engine::Node::create();
    mainLayer()->addChild(wide, 0, GameLayer::kGuideOverlayTag2);
    // Earlier notices are cleared so that the count below covers only the removal.
    harness().posts().clear();
    MainMenuLayer::removeLayer(training);
    // Exactly one notice per closing, sent by the removal itself with no frame in between.
    EXPECT_EQ(postedCount(GeneralMainLayer::kClosedMsg), 1);
    EXPECT_EQ(mainLayer()->getChildByTag(GameLayer::kGuideOverlayTag), nullptr);
    // Only the overlay with the first tag goes; the one with the second tag must survive the
    // closing.
    EXPECT_EQ(mainLayer()->getChildByTag(GameLayer::kGuideOverlayTag2), wide);
    // Gone, it no longer hears the counters' notice.
    GlobalData::setUserCopper(1);
    engine::NotificationCenter::getInstance()->postNotification(GeneralMainLayer::kRefreshCoinMsg);
    // The label keeps the value from opening although the copper is now 1, which shows that the
    // removed screen did not react to the notice.
    EXPECT_EQ(training->getCopperLabel()->getString(), "1234");
}

} // namespace
