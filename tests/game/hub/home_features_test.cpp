// The home screen's ways into the formations, the bag, the generals and the
// divine weapon: feature buttons 0, 1, 2 and 4, an open slot without a
// general and a slot with one.
#include "GameMainLayer.h"

#include "GameHeadLayer.h"
#include "base/GlobalData.h"
#include "fight/FormationDetailLayer.h"
#include "fight/FormationSelectLayer.h"
#include "support/FeatureScreenTest.h"
#include "general/GeneralEquipmentLayer.h"
#include "pack/PackMainLayer.h"
#include "pack/WeaponMainLayer.h"

namespace {

// Checks that the home screen's features and formation slots open the right screen on the hub with
// the right request. The tests call the home screen's handlers directly with buttons made on the
// spot, then look at the top layer, the recorded commands and the head bar. The hub and GlobalData
// stay the same within a test, so the loops take each opened layer off again and reset what they
// count before the next case.
class HomeFeaturesTest : public testsupport::FeatureScreenTest {
protected:
    // The handler goes by the button's id, so a bare button is enough and features that lie
    // outside the visible part of the row can be pressed too.
    void press(int feature) {
        BaseButton* b = BaseButton::create();
        b->setID(feature);
        GameMainLayer::getInstance()->sendUserInit(b, BaseButton::kButtonEvent);
    }
};

TEST_F(HomeFeaturesTest, FeaturesOpenTheirScreensOnTheHub) {
    const struct {
        int feature;
        const char* screen;
        int request;
        // Whether the head bar stays visible: the formations and the bag hide it, the generals and
        // the divine weapon leave it up.
        bool headShown;
    } cases[] = {{0, "FormationSelectLayer", 20010, false}, {1, "PackMainLayer", 39100, false},
                 {2, "General", 23001, true}, {4, "WeaponMainLayer", 60200, true}};
    for (const auto& c : cases) {
        // Forgets the earlier commands, so the single request counted below belongs to this
        // screen.
        clearSent();
        press(c.feature);
        GameLayer* top = MainMenuLayer::getTopLayer();
        ASSERT_NE(top, nullptr) << c.feature;
        EXPECT_EQ(top->typeName(), c.screen);
        EXPECT_EQ(commands(c.request).size(), 1u) << c.feature;
        EXPECT_EQ(GameHeadLayer::getInstance()->isVisible(), c.headShown) << c.feature;
        MainMenuLayer::removeLayer(top);
    }
}

TEST_F(HomeFeaturesTest, AnOpenSlotWithoutAGeneralOpensTheFormationInUse) {
    GlobalData::Instance()->setCurFormationID(11);
    GeneralButton* slot = GeneralButton::create(0, "", "");
    ASSERT_NE(slot, nullptr);
    // Status 0 is an open slot without a general, so the handler goes to the formation and not to
    // a general.
    slot->setStatus(0);
    GameMainLayer::getInstance()->showGeneralLayer(slot);
    auto* detail = dynamic_cast<FormationDetailLayer*>(MainMenuLayer::getTopLayer());
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->getFormationId(), 11);
    EXPECT_EQ(lastArgs(20011), std::vector<std::string>{"11"});
    // The list lies on the scene along with the detail and knows it, so goBack() has a list to
    // return to.
    auto* list = onScene<FormationSelectLayer>();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getDetail(), detail);
    // The list that comes meanwhile waits for the way back.
    reply(20010);
    EXPECT_EQ(list->getTable(), nullptr);
    list->goBack();
    ASSERT_NE(list->getTable(), nullptr);
    EXPECT_EQ(list->getTable()->numberOfCells(), 4);
}

TEST_F(HomeFeaturesTest, TheGeneralsButtonNudgesTheSoftGuideOnlyAtLowLevels) {
    const struct {
        int level;
        int nudges;
    } cases[] = {{25, 1}, {26, 0}};
    // 25 is the last level with a nudge and 26 the first without.
    for (const auto& c : cases) {
        GlobalData::Instance()->setlevel(c.level);
        harness().posts().clear();
        press(2);
        EXPECT_EQ(postedCount("ShowDuGuideMsg"), c.nudges) << c.level;
        MainMenuLayer::removeLayer(MainMenuLayer::getTopLayer());
    }
}

TEST_F(HomeFeaturesTest, ASlotWithAGeneralOpensItsDetailPagingThroughThePlacedOnes) {
    Json::Value generals;
    // Only entries with status 1 are paged through, in list order: 3001 and 3003. The entries with
    // status 0, -1 and 2 are left out, even where they have an id, as 7 and 3002 do.
    jsonParse(R"([{"id":3001,"status":1},{"id":0,"status":0},{"id":3003,"status":1},{"id":7,"status":-1},
                  {"id":3002,"status":2}])", generals);
    GlobalData::Instance()->generals = generals;
    GeneralButton* slot = GeneralButton::create(0, "", "");
    ASSERT_NE(slot, nullptr);
    slot->setStatus(1);
    slot->setGlID(3003);
    GameMainLayer::getInstance()->showGeneralLayer(slot);
    auto* detail = dynamic_cast<GeneralEquipmentLayer*>(MainMenuLayer::getTopLayer());
    ASSERT_NE(detail, nullptr);
    EXPECT_FALSE(GameHeadLayer::getInstance()->isVisible());
    EXPECT_EQ(detail->getGeneralID(), 3003);
    EXPECT_EQ(detail->getPagingIds(), (std::vector<int>{3001, 3003}));
    EXPECT_EQ(lastArgs(23004), std::vector<std::string>{"3003"});
}

} // namespace
