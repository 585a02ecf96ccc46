// The guidebook hub from the home screen: each entry opens its screen and
// closes the hub; the prestige entry nudges the soft guides at low level.
#include "user/BibleSettingLayer.h"

#include "GameHeadLayer.h"
#include "GameMainLayer.h"
#include "base/GlobalData.h"
#include "base/GuideNotices.h"
#include "game/user/UserTestSupport.h"
#include "support/NodeQuery.h"

#include <algorithm>

namespace usertest {
namespace {

class BibleSettingLayerTest : public UserTest {
protected:
    // The level is set before the press because opening the hub already depends on it: at 25 the
    // press itself posts a nudge. The result is null when another kind of screen, or none, is on
    // top.
    BibleSettingLayer* open(int level) {
        GlobalData::Instance()->setlevel(level);
        GameMainLayer::getInstance()->sendUserInit(sender(3), BaseButton::kButtonEvent);
        settle();
        return dynamic_cast<BibleSettingLayer*>(MainMenuLayer::getTopLayer());
    }
    // Searches the whole tree rather than the top layer, so a hub left open underneath another
    // screen is found too.
    bool hubOpen() const { return testsupport::findByType(hub, "BibleSettingLayer") != nullptr; }
};

TEST_F(BibleSettingLayerTest, EachEntryOpensItsScreenAndClosesTheHub) {
    const struct {
        int id;
        const char* screen;
        int request;
    } cases[] = {{BibleSettingLayer::kLeaderboards, "LeaderboardMainLayer", 60150},
                 {BibleSettingLayer::kEncyclopedia, "GameDicLayer", 60100},
                 {BibleSettingLayer::kHelp, "GameHelpMainLayer", 59000},
                 {BibleSettingLayer::kPrestige, "ParentLayer", 11110}};
    // Each round ends with its screen removed and no layer on top, so the next one starts from the
    // home screen again.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screen);
        BibleSettingLayer* bible = open(30);
        ASSERT_NE(bible, nullptr);
        EXPECT_FALSE(GameHeadLayer::getInstance()->isVisible());
        // Drops what opening the hub sent, so the count below covers the entry's own request.
        clearSent();
        // The help plate lies below the window on the picture-less backdrop.
        bible->pressBtn(bible->getEntry(c.id), BaseButton::kButtonEvent);
        settle();
        GameLayer* top = MainMenuLayer::getTopLayer();
        ASSERT_NE(top, nullptr);
        EXPECT_EQ(top->typeName(), c.screen);
        EXPECT_FALSE(hubOpen());
        EXPECT_EQ(count(c.request), 1u);
        // Removing the hub showed the head bar again.
        EXPECT_TRUE(GameHeadLayer::getInstance()->isVisible());
        MainMenuLayer::removeLayer(top);
        settle();
        EXPECT_EQ(MainMenuLayer::getTopLayer(), nullptr);
    }
}

TEST_F(BibleSettingLayerTest, OnlyThePrestigeEntryAndTheHomeButtonNudgeAtLevel25) {
    for (int level : {25, 26}) {
        SCOPED_TRACE(level);
        // The posted count keeps growing over both rounds, so the checks compare differences. At
        // level 25 opening the hub adds one and the prestige press a second; at 26 both add
        // nothing.
        const int before = postedCount(GuideNotices::kDuGuideMsg);
        BibleSettingLayer* bible = open(level);
        ASSERT_NE(bible, nullptr);
        EXPECT_EQ(postedCount(GuideNotices::kDuGuideMsg) - before, level <= 25 ? 1 : 0);
        bible->pressBtn(bible->getEntry(BibleSettingLayer::kPrestige), BaseButton::kButtonEvent);
        EXPECT_EQ(postedCount(GuideNotices::kDuGuideMsg) - before, level <= 25 ? 2 : 0);
        MainMenuLayer::removeLayer(MainMenuLayer::getTopLayer());
        bible = open(level);
        // The baseline is taken again after reopening, since that press posts its own nudge at
        // level 25. The leaderboards press must then leave the count alone at both levels.
        const int atLeaderboards = postedCount(GuideNotices::kDuGuideMsg);
        bible->pressBtn(bible->getEntry(BibleSettingLayer::kLeaderboards), BaseButton::kButtonEvent);
        EXPECT_EQ(postedCount(GuideNotices::kDuGuideMsg), atLeaderboards);
        MainMenuLayer::removeLayer(MainMenuLayer::getTopLayer());
        settle();
    }
}

TEST_F(BibleSettingLayerTest, AnUnknownEntryKeepsTheHubAndTheStretchedPlateOpensItsEntry) {
    BibleSettingLayer* bible = open(30);
    ASSERT_NE(bible, nullptr);
    // Id 7 belongs to none of the four entries, so the press must neither open a screen nor close
    // the hub.
    bible->pressBtn(sender(7), BaseButton::kButtonEvent);
    EXPECT_EQ(MainMenuLayer::getTopLayer(), bible);

    // On screen: leaderboards, prestige, encyclopedia, help, top to bottom.
    std::vector<float> ys;
    // The ids are listed in their expected order on screen, and the height is read from each
    // entry's parent. With y growing upwards, top to bottom means falling values, hence the
    // reverse iterators.
    for (int id : {0, 3, 1, 2}) ys.push_back(bible->getEntry(id)->getParent()->getPositionY());
    EXPECT_TRUE(std::is_sorted(ys.rbegin(), ys.rend()));

    // Near the end of the stretched base button, outside the label.
    BaseButton* entry = bible->getEntry(BibleSettingLayer::kLeaderboards);
    const engine::Rect hit = entry->hitBox();
    EXPECT_GT(hit.size.width, entry->boundingBox().size.width);
    // The hit box is in the coordinates of the entry's parent, so the parent converts it. One
    // point inside the right edge is still a hit.
    const engine::Point inside = entry->getParent()->convertToWorldSpace(engine::Point(hit.getMaxX() - 1, hit.getMidY()));
    harness().tap(inside);
    settle();
    EXPECT_EQ(MainMenuLayer::getTopLayer()->typeName(), "LeaderboardMainLayer");
}

} // namespace
} // namespace usertest
