// The home screen: the formation slots filled from the player data, slot
// taps, the feature row, the button click, and clean().
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <json/json.h>

#include "GameHeadLayer.h"
#include "GameLayerManager.h"
#include "GameMainLayer.h"
#include "MainMenuLayer.h"
#include "base/GlobalData.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "engine/base/Values.h"
#include "engine/director/Director.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/labels/LabelTTF.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/platform/UserDefault.h"
#include "engine/sprites/Sprite.h"
#include "engine/views/TableViewCell.h"
#include "socket/SocketDataAndLoad.h"
#include "support/GameScreenFixture.h"
#include "support/NodeQuery.h"
#include "ui/BaseButton.h"
#include "ui/TableViewLayer.h"


namespace {

// The tests put the home screen and the head bar side by side on a bare main layer and push player
// data, which the head bar receives and hands on to the home screen's slots. They then check what
// the slots show, how slots and feature buttons answer taps, and what clean() leaves behind. A
// general's status drives most of it: 1 is a placed general, 0 an open slot and -1 a locked one.
// This helper builds one entry of the general list with all the fields a slot reads.
Json::Value general(int id, int status, const char* pic, int quality, const char* name) {
    Json::Value g;
    g["id"] = id;
    g["status"] = status;
    g["cutPic"] = pic;
    g["quality"] = quality;
    g["name"] = name;
    return g;
}

// Gives a readable text for a missing sprite, so the comparison fails with a message instead of
// crashing on null.
std::string imageOf(const engine::Sprite* s) { return s ? s->getImageName() : std::string("(none)"); }

class HomeScreenTest : public testsupport::GameScreenTest {
protected:
    bool startsWithHub() const override { return false; }
    void SetUp() override {
        GameScreenTest::SetUp();
        // Has to come before the home screen is created: the value 7 is what shows that creation
        // sets the guide step back to 0.
        GlobalData::Instance()->setguideStep(7);
        home = GameMainLayer::getInstance();
        ASSERT_NE(home, nullptr);
        mainLayer()->addChild(home);
        head = GameHeadLayer::getInstance();
        mainLayer()->addChild(head);
        // The head bar's first requests hold the busy lock; no reply comes here.
        SocketDataAndLoad::unlockMsg(-1);
    }
    void players(const Json::Value& generals) {
        Json::Value body;
        body["m"]["general"] = generals;
        body["m"]["guideStep"] = 0;
        push(GameHeadLayer::kMsgPlayerData, body);
    }
    // Plain pointers that own nothing; the main layer holds both nodes once they are added.
    GameMainLayer* home = nullptr;
    GameHeadLayer* head = nullptr;
};

TEST_F(HomeScreenTest, ConstructionResetsTheGuideStep) { EXPECT_EQ(GlobalData::Instance()->getguideStep(), 0); }

TEST_F(HomeScreenTest, SlotsSitSideBySideAtTheWindowCentre) {
    for (int i = 0; i < GameMainLayer::kSlotCount; ++i) {
        GeneralButton* slot = home->getSlot(i);
        ASSERT_NE(slot, nullptr);
        const float w = slot->getContentSize().width;
        // The third slot sits at the window's middle, x 160, and the others lie whole widths to
        // each side, from 160 - 2w to 160 + 2w.
        EXPECT_FLOAT_EQ(slot->getPositionX(), 160 - 2 * w + static_cast<float>(i) * w);
        EXPECT_FLOAT_EQ(slot->getPositionY(), 240);
        EXPECT_EQ(slot->getImageName(), GeneralButton::kBaseImage);
    }
    // An index outside 0 to 4 gives null, on either side.
    EXPECT_EQ(home->getSlot(5), nullptr);
    EXPECT_EQ(home->getSlot(-1), nullptr);
}

TEST_F(HomeScreenTest, PlayerDataFillsOnlyTheSlotsItNames) {
    Json::Value five(Json::arrayValue);
    // Fills all five slots with ids 100 to 104 first, so that whatever the shorter list leaves
    // alone can be recognised afterwards.
    for (int i = 0; i < 5; ++i) five.append(general(100 + i, 1, "old", 2, "旧"));
    players(five);
    Json::Value three(Json::arrayValue);
    // One entry of each kind, by position: a placed general for slot 0, an open slot 1 and a
    // locked slot 2.
    three.append(general(3001, 1, "zhaoyun", 5, "赵云"));
    three.append(general(0, 0, "", 0, ""));
    three.append(general(0, -1, "", 0, ""));
    players(three);

    GeneralButton* placed = home->getSlot(0);
    EXPECT_EQ(placed->getGlID(), 3001);
    EXPECT_EQ(placed->getStatus(), 1);
    EXPECT_EQ(imageOf(placed->getPortrait()), "WJ/JT/t_zhaoyun.jpg");
    const engine::Size size = placed->getContentSize();
    EXPECT_EQ(placed->getPortrait()->getPosition(), engine::Point(size.width / 2, size.height / 2 + 11));
    EXPECT_EQ(imageOf(placed->getQualityFrame()), "MainView/mid_0002_0013.png");
    EXPECT_EQ(placed->getQualityFrame()->getPosition(), engine::Point(size.width / 2, size.height / 2 - 84));
    EXPECT_EQ(imageOf(placed->getOpenOverlay()), GeneralButton::kOpenImage);
    EXPECT_EQ(placed->getNameLabel()->getString(), "赵云");

    GeneralButton* empty = home->getSlot(1);
    EXPECT_EQ(empty->getStatus(), 0);
    EXPECT_EQ(imageOf(empty->getPortrait()), GeneralButton::kOpenImage);
    // Slot 1 had a quality frame from the first fill; an open slot must lose it again.
    EXPECT_EQ(empty->getQualityFrame(), nullptr);
    EXPECT_EQ(empty->getNameLabel()->getString(), "未上阵");

    // A locked slot keeps what it showed and only takes the status.
    GeneralButton* locked = home->getSlot(2);
    EXPECT_EQ(locked->getStatus(), -1);
    EXPECT_EQ(locked->getGlID(), 102);
    EXPECT_EQ(imageOf(locked->getPortrait()), "WJ/JT/t_old.jpg");

    // Slots 3 and 4 were not named: unchanged.
    for (int i : {3, 4}) {
        EXPECT_EQ(home->getSlot(i)->getGlID(), 100 + i);
        EXPECT_EQ(imageOf(home->getSlot(i)->getPortrait()), "WJ/JT/t_old.jpg");
    }
    // The overlay is added once, however often a slot is filled.
    EXPECT_EQ(testsupport::findAll(placed, [](const engine::Node* n) {
                  return n->queryText() == std::string("image:") + GeneralButton::kOpenImage;
              }).size(),
              1u);
}

TEST_F(HomeScreenTest, UpdatePushRefillsTheSlots) {
    Json::Value body;
    // The list comes under playerupdateinfo here, with no full player data before it; it must
    // reach both the slots and GlobalData.
    body["m"]["playerupdateinfo"]["general"].append(general(3002, 1, "guanyu", 4, "关羽"));
    push(GameHeadLayer::kMsgPlayerUpdate, body);
    EXPECT_EQ(home->getSlot(0)->getGlID(), 3002);
    EXPECT_EQ(GlobalData::Instance()->generals[0]["name"].asString(), "关羽");
}

TEST_F(HomeScreenTest, QualityFrameNames) {
    struct Case { int quality; const char* name; };
    // The last number in the name is the quality plus 8: 1 gives 0009, 2 gives 0010 and 7 gives
    // 0015.
    for (Case c : {Case{1, "MainView/mid_0002_0009.png"}, Case{2, "MainView/mid_0002_0010.png"},
                   Case{7, "MainView/mid_0002_0015.png"}}) {
        EXPECT_EQ(GeneralButton::qualityFrameName(c.quality), c.name);
    }
}

TEST_F(HomeScreenTest, PortraitNamedWithAPathIsAMissingPicture) {
    Json::Value one(Json::arrayValue);
    one.append(general(1, 1, "../../x", 1, "n"));
    players(one);
    EXPECT_EQ(imageOf(home->getSlot(0)->getPortrait()), "WJ/JT/t_missing.jpg");
}

TEST_F(HomeScreenTest, LockedSlotsIgnoreTapsOpenOnesAnswer) {
    Json::Value slots(Json::arrayValue);
    slots.append(general(3001, 1, "zhaoyun", 5, "赵云"));
    slots.append(general(0, 0, "", 0, ""));
    slots.append(general(0, -1, "", 0, ""));
    players(slots);
    // Set after players(), whose message carries guide step 0.
    GlobalData::Instance()->setguideStep(2);
    harness().stepFrames(1);

    harness().posts().clear();
    engine::SimpleAudioEngine::getInstance()->clearCalls();
    // The locked slot comes first, while both counts are still zero, so any post or click would be
    // its own.
    harness().tapNode(home->getSlot(2));
    EXPECT_EQ(postCount("GuideMsg"), 0u);
    EXPECT_EQ(effectCount("Music/BUTTON.ogg"), 0u);

    harness().tapNode(home->getSlot(0));
    EXPECT_TRUE(harness().logContains("GeneralID::3001"));
    EXPECT_EQ(postCount("GuideMsg"), 1u);
    EXPECT_EQ(effectCount("Music/BUTTON.ogg"), 1u);
    // A placed general opens its detail, which asks for it.
    auto detail = waitForCommand(23004);
    ASSERT_TRUE(detail.has_value());
    EXPECT_EQ(detail->args, std::vector<std::string>{"3001"});
    // No reply comes for the detail's request, so its busy lock is lifted by hand before the next
    // tap.
    SocketDataAndLoad::unlockMsg(-1);

    harness().tapNode(home->getSlot(1));
    // An open slot answers too, with id 0, and adds its own guide post.
    EXPECT_TRUE(harness().logContains("GeneralID::0"));
    EXPECT_EQ(postCount("GuideMsg"), 2u);

    // A touch that ends outside the slot does nothing.
    const int id = harness().press(testsupport::Harness::worldCentre(home->getSlot(0)));
    // The press starts on the slot but the release is in the window's corner, so it does not count
    // as a tap.
    harness().release(id, engine::Point(1, 1));
    EXPECT_EQ(postCount("GuideMsg"), 2u);
}

TEST_F(HomeScreenTest, FeatureRowHasEightCells) {
    TableViewLayer* bar = home->getFeatureBar();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getParent(), home);
    ASSERT_EQ(bar->getCellCount(), GameMainLayer::kFeatureCount);
    EXPECT_EQ(bar->numberOfCellsInTableView(bar->getTableView()), 8);
    // The pictures in cell order; the index is also the button's id, by which the home screen
    // picks what to open.
    const char* normal[] = {"0000_0151.png", "0000_0139.png", "0000_0137.png", "0000_0141.png",
                            "0034_0015.png", "0033_0015.png", "0000_0143.png", "0000_0153.png"};
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        // Asks for each cell by index instead of searching the row, so the cells outside the view
        // are checked too.
        engine::Node* cell = bar->tableCellAtIndex(bar->getTableView(), i);
        ASSERT_NE(cell, nullptr);
        auto* button = testsupport::findFirstOf<BaseButton>(cell);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->getID(), i);
        EXPECT_EQ(button->getImageName(), normal[i]);
        EXPECT_EQ(button->getTouchPriority(), GameMainLayer::kFeatureTouchPriority);
    }
    // The buttons on view answer (the screens behind them come later) and click.
    harness().posts().clear();
    harness().stepFrames(1);
    auto shown = testsupport::findAll(bar, [](const engine::Node* n) { return dynamic_cast<const BaseButton*>(n); });
    ASSERT_FALSE(shown.empty());
    harness().tapNode(shown.front());
    EXPECT_EQ(postCount("BASE_BUTTON_SOUND_EFFECT"), 1u);
}

TEST_F(HomeScreenTest, ButtonsClickWhileHomeIsUp) {
    engine::SimpleAudioEngine::getInstance()->clearCalls();
    engine::NotificationCenter::getInstance()->postNotification("BASE_BUTTON_SOUND_EFFECT");
    EXPECT_EQ(effectCount("Music/BUTTON.ogg"), 1u);
    // Keeps the home screen alive while it is off the main layer, until it is added back below.
    home->retain();
    home->removeFromParent();
    engine::NotificationCenter::getInstance()->postNotification("BASE_BUTTON_SOUND_EFFECT");
    // Still 1: once off the layer, the home screen no longer answers the notice.
    EXPECT_EQ(effectCount("Music/BUTTON.ogg"), 1u);
    mainLayer()->addChild(home);
    home->release();
}

TEST_F(HomeScreenTest, CleanLeavesNothingRegistered) {
    harness().stepFrames(1);  // the creation's autorelease is over
    home->retain();
    // Collected before clean() so they can be checked afterwards; the reference held on home keeps
    // its slots alive.
    std::vector<GeneralButton*> slots;
    for (int i = 0; i < GameMainLayer::kSlotCount; ++i) slots.push_back(home->getSlot(i));
    GameMainLayer::clean();
    EXPECT_EQ(GameMainLayer::m_instance, nullptr);
    EXPECT_EQ(home->getParent(), nullptr);
    EXPECT_FALSE(engine::NotificationCenter::getInstance()->isObserving(home, "BASE_BUTTON_SOUND_EFFECT"));
    for (GeneralButton* s : slots)
        EXPECT_FALSE(engine::Director::getInstance()->getTouchDispatcher()->isRegistered(s));
    // Only this test's reference may remain, so the release below is the last one.
    EXPECT_EQ(home->retainCount(), 1u);
    home->release();
    // The head bar no longer reaches a home screen, and does not crash.
    Json::Value body;
    body["m"]["general"].append(general(1, 1, "a", 1, "b"));
    push(GameHeadLayer::kMsgPlayerData, body);
    // The push must not bring a new home screen into being just to fill its slots.
    EXPECT_EQ(GameMainLayer::m_instance, nullptr);
}

} // namespace
