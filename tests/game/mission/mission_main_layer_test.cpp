// The campaign screen with its replies handed over locally: the power bar,
// the difficulty toggle, the story-guide flag, the stamina label, the
// reloads, and the hub's campaign entry.
#include <gtest/gtest.h>

#include "GameHeadLayer.h"
#include "engine/labels/LabelTTF.h"
#include "engine/views/TableView.h"
#include "game/mission/MissionTestSupport.h"
#include "guide/CaseGuide.h"
#include "ui/RadioButton.h"
#include "ui/RadioViewLayer.h"

namespace missiontest {
namespace {

using Sent = std::vector<std::vector<std::string>>;

// Drives the real campaign screen through the hub's menu and hands it the replies directly, in
// place of a server. Requests are recorded, so a test can check both what the screen shows and
// what it asks for next.
class MissionMainLayerTest : public CampaignTest {
protected:
    void SetUp() override {
        CampaignTest::SetUp();
        recordCommands();
    }
    // Returns null if the hub did not open the screen, so callers that depend on it assert the
    // result. The default replies are the shared ones for powers and stages.
    MissionMainLayer* open(const Json::Value& powers = fixtureReply(20002),
                           const Json::Value& stages = fixtureReply(20003)) {
        hub->mainLayer(hub->getMenuItem(MainMenuLayer::kCampaign));
        screen = testsupport::findFirstOf<MissionMainLayer>(hub);
        if (!screen) return nullptr;
        // The order matters: the screen asks for the stages only after the power list has told it
        // which power is chosen.
        deliver(MissionMainLayer::kPowerListMsg, powers);
        deliver(MissionMainLayer::kStageListMsg, stages);
        harness().stepFrames(1);
        return screen;
    }
    float barOffset() const { return screen->getPowerBar()->getTableView()->getContentOffset().x; }
    std::vector<int> tabIds() const {
        std::vector<int> ids;
        // The search goes by type name, and the static cast relies on that name belonging to
        // RadioButton alone.
        for (engine::Node* n : testsupport::findAllByType(screen->getPowerBar(), "RadioButton"))
            ids.push_back(static_cast<RadioButton*>(n)->getID());
        return ids;
    }

    // Owned by the node tree. It is replaced by each open() and must not be used after the hub has
    // gone back to its home entry.
    MissionMainLayer* screen = nullptr;
};

TEST_F(MissionMainLayerTest, TheBarHoldsThreeCellsAtLeastAndOpensOnTheLastPower) {
    struct Case {
        int powers;
        int cells;
        float offset;
        const char* asked;
    };
    // Fewer than three powers are padded to three cells. A cell is 90 wide and three fit, so five
    // powers scroll by (5 - 3) * 90 = 180 to show the last one. The stages asked for are those of
    // the last power, 100 plus the count.
    const Case cases[] = {{1, 3, 0, "101"}, {2, 3, 0, "102"}, {3, 3, 0, "103"}, {5, 5, -180, "105"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.powers);
        // Requests of the previous round are dropped, so that each case can compare the full list
        // of what was sent.
        hooks.sent.clear();
        ASSERT_NE(open(powerReply(c.powers)), nullptr);
        EXPECT_EQ(sent(MissionMainLayer::kPowerListMsg), (Sent{{"0"}}));
        EXPECT_EQ(screen->getPowerBar()->getCellCount(), c.cells);
        EXPECT_FLOAT_EQ(barOffset(), c.offset);
        EXPECT_EQ(sent(MissionMainLayer::kStageListMsg), (Sent{{c.asked}}));
        EXPECT_EQ(screen->getCurrentPowerId(), 100 + c.powers);
        // The selected id counts from 0, whereas the power ids start at 101.
        EXPECT_EQ(screen->getPowerBar()->getSelectedId(), c.powers - 1);
        EXPECT_EQ(screen->getPowerCount(), c.powers);
        // Leaving for home closes the screen. Without this the next open() would press an entry
        // that is already current, and nothing new would be built.
        hub->mainLayer(hub->getMenuItem(MainMenuLayer::kHome));
    }
    // A reload keeps where the bar was and which power was chosen.
    open(powerReply(5));
    // One cell from the start: neither the opening offset for five powers, -180, nor 0, so a
    // reload that reset the bar either way would be noticed.
    screen->getPowerBar()->getTableView()->setContentOffset(engine::Point(-90, 0));
    auto* second = dynamic_cast<BaseButton*>(testsupport::findFirst(screen->getPowerBar(), [](const engine::Node* n) {
        auto* b = dynamic_cast<const RadioButton*>(n);
        // Ids count from 0, so this is the third tab and its press asks for power 103.
        return b && b->getID() == 2;
    }));
    ASSERT_NE(second, nullptr);
    hooks.sent.clear();
    screen->pressMissionNaviBarBtn(second, BaseButton::kButtonEvent);
    EXPECT_EQ(sent(MissionMainLayer::kStageListMsg), (Sent{{"103"}}));
    // A remembered cell belongs to the stages of one power, so choosing a power forgets it.
    EXPECT_EQ(screen->getRememberedIndex(), -1);
    engine::NotificationCenter::getInstance()->postNotification("MISSION_MAIN_LAYER_REFLESH_LIST_MSG");
    EXPECT_EQ(sent(MissionMainLayer::kPowerListMsg), (Sent{{"0"}}));
    deliver(MissionMainLayer::kPowerListMsg, powerReply(5));
    EXPECT_FLOAT_EQ(barOffset(), -90);
    // The first entry comes from the press and the second from the reload. The reload asks for 103
    // again, not for the last power, 105.
    EXPECT_EQ(sent(MissionMainLayer::kStageListMsg), (Sent{{"103"}, {"103"}}));

    // Nothing to choose from: an empty bar and no stage request.
    hooks.sent.clear();
    // This list goes to the screen that is already open. The bar keeps its three cells, but none
    // of them holds a tab.
    deliver(MissionMainLayer::kPowerListMsg, powerReply(0));
    EXPECT_EQ(screen->getPowerBar()->getCellCount(), 3);
    EXPECT_TRUE(tabIds().empty());
    EXPECT_TRUE(sent(MissionMainLayer::kStageListMsg).empty());
}

TEST_F(MissionMainLayerTest, EliteNeedsItsLevel) {
    GlobalData* data = GlobalData::Instance();
    // The level needed comes from the player data. The test tries 19, just below it, and then 20
    // itself, which is enough.
    data->playerData["jingying"] = 20;
    data->setlevel(19);
    open();
    BaseButton* toggle = screen->getDifficultyToggle();
    ASSERT_NE(toggle, nullptr);
    EXPECT_EQ(toggle->getPosition(), engine::Point(w() / 2 - 135, h() / 2 + 180));
    hooks.sent.clear();
    screen->pressRankBtn(toggle, BaseButton::kButtonEvent);
    EXPECT_EQ(toasts().back(), "玩家等级达到20才能切换任务难度!");
    EXPECT_TRUE(sent(MissionMainLayer::kPowerListMsg).empty());
    // A refusal changes nothing: the same toggle object and the power bar remain, and no list is
    // requested.
    EXPECT_EQ(screen->getDifficultyToggle(), toggle);
    EXPECT_NE(screen->getPowerBar(), nullptr);

    data->setlevel(20);
    screen->getPowerBar()->getTableView()->setContentOffset(engine::Point(-90, 0));
    // Together with the offset above, this gives the screen something to lose. Otherwise the reset
    // values checked after the switch would prove nothing.
    screen->waitMissionInfo(engine::String::create("6"));
    harness().posts().clear();
    screen->pressRankBtn(toggle, BaseButton::kButtonEvent);
    EXPECT_EQ(screen->getDifficulty(), MissionMainLayer::kElite);
    EXPECT_EQ(screen->getDifficultyToggle()->getID(), 1);
    EXPECT_NE(testsupport::findByText(screen->getDifficultyContainer(), "image:0004_0038.png"), nullptr);
    // The old bar goes at once. There is none until the list of the new difficulty arrives, so
    // code that runs in between has to cope with a null bar.
    EXPECT_EQ(screen->getPowerBar(), nullptr);
    EXPECT_EQ(screen->getRememberedIndex(), -1);
    EXPECT_EQ(screen->getSavedBarOffset(), 0);
    EXPECT_EQ(postedCount("ShowDuGuideMsg"), 1);
    EXPECT_EQ(sent(MissionMainLayer::kPowerListMsg), (Sent{{"1"}}));
    // The new list opens on its last power, at its own offset.
    deliver(MissionMainLayer::kPowerListMsg, powerReply(5));
    EXPECT_FLOAT_EQ(barOffset(), -180);
    EXPECT_EQ(sent(MissionMainLayer::kStageListMsg).back(), (std::vector<std::string>{"105"}));

    // The way back is made at level 45, where ShowDuGuideMsg is not expected, unlike the switch at
    // level 20.
    data->setlevel(45);
    harness().posts().clear();
    screen->pressRankBtn(screen->getDifficultyToggle(), BaseButton::kButtonEvent);
    EXPECT_EQ(screen->getDifficulty(), MissionMainLayer::kNormal);
    EXPECT_NE(testsupport::findByText(screen->getDifficultyContainer(), "image:0004_0036.png"), nullptr);
    EXPECT_EQ(postedCount("ShowDuGuideMsg"), 0);
    EXPECT_EQ(sent(MissionMainLayer::kPowerListMsg).back(), (std::vector<std::string>{"0"}));
}

TEST_F(MissionMainLayerTest, TheStoryGuideFlagOfTheStageReply) {
    // The last argument of stageReply is the guide flag. The first stage list of a screen acts on
    // it at once, and the screen then stops counting replies as the first.
    open(fixtureReply(20002), stageReply({army(1, 1, 0)}, 0, 1));
    EXPECT_EQ(screen->getCurGuideFlag(), 1);
    EXPECT_FALSE(screen->isFirstReply());
    EXPECT_EQ(GlobalData::Instance()->getIsTJSBGuide(), 1);
    EXPECT_TRUE(harness().logContains("m_curGuideFlag原数据1"));
    // Later replies only keep the value, which the next closed battle uses.
    GlobalData::Instance()->setIsTJSBGuide(0);
    deliver(MissionMainLayer::kStageListMsg, stageReply({army(1, 1, 0)}, 0, 2));
    EXPECT_EQ(screen->getCurGuideFlag(), 2);
    EXPECT_EQ(GlobalData::Instance()->getIsTJSBGuide(), 1);
    deliver(MissionMainLayer::kStageListMsg, stageReply({army(1, 1, 0)}, 0, 0));
    EXPECT_EQ(screen->getCurGuideFlag(), 0);
    engine::NotificationCenter::getInstance()->postNotification("ShowTJGuide");
    EXPECT_TRUE(harness().logContains("m_curGuideFlag:0"));
}

TEST_F(MissionMainLayerTest, TheStoryGuidesComeOverTheHub) {
    // Lists the guides lying on the main layer by type name, in the order of its children. Other
    // children are left out.
    const auto onMain = [this] {
        std::vector<std::string> types;
        for (engine::Node* c : mainLayer()->getChildren())
            if (dynamic_cast<CaseGuide*>(c)) types.push_back(c->typeName());
        return types;
    };
    // The first stage list of the screen: the book's talk.
    open(fixtureReply(20002), stageReply({army(1, 1, 0)}, 0, 1));
    EXPECT_EQ(onMain(), std::vector<std::string>{"TJGuideLayer1"});
    EXPECT_EQ(GlobalData::Instance()->getguideStep(), 1);
    // A closed battle brings the talk the last list named.
    deliver(MissionMainLayer::kStageListMsg, stageReply({army(1, 1, 0)}, 0, 2));
    // The second list names another talk, but it is only kept. It appears when ShowTJGuide is
    // posted, and it joins the first guide without replacing it.
    EXPECT_EQ(onMain().size(), 1u);
    engine::NotificationCenter::getInstance()->postNotification("ShowTJGuide");
    EXPECT_EQ(onMain(), (std::vector<std::string>{"TJGuideLayer1", "TJGuideLayer"}));
}

TEST_F(MissionMainLayerTest, StaminaPointerAndVisibility) {
    // Set before the screen opens, because the label is written then. The fraction is cut off, not
    // rounded: 12.9 shows as 12.
    GlobalData::Instance()->setstrength(12.9f);
    GlobalData::Instance()->setmaxStrength(60.0f);
    // A bare node under the pointer's tag on the hub. The screen hides it while open and shows it
    // again when it closes, which is checked at the end.
    engine::Node* pointer = engine::Node::create();
    hub->addChild(pointer, 2, GameHeadLayer::kCampaignPointerTag);
    open();
    EXPECT_EQ(screen->getStaminaLabel()->getString(), "体力:12/60");
    EXPECT_EQ(screen->getStaminaLabel()->getColor(), engine::Color3B(0, 255, 0));
    EXPECT_FALSE(pointer->isVisible());
    GlobalData::Instance()->setstrength(30);
    // The label changes on this message, after the new strength has been stored.
    engine::NotificationCenter::getInstance()->postNotification("MissionMainLayerRefleshTiLiMsg");
    EXPECT_EQ(screen->getStaminaLabel()->getString(), "体力:30/60");
    // The title, and the base's close button, backdrop and panel gone.
    ASSERT_NE(screen->getTitle(), nullptr);
    EXPECT_EQ(screen->getTitle()->getPosition(), engine::Point(w() / 2, h() - 22));
    EXPECT_EQ(testsupport::findByText(screen, "image:MainView/0000_0111.jpg"), nullptr);
    EXPECT_EQ(testsupport::findByText(screen, "image:0001_0012.png"), nullptr);

    // One message serves both ways: the first post hides the parts and the second brings them
    // back.
    engine::NotificationCenter::getInstance()->postNotification("MISSION_SPRITE_ISVISIBLE");
    for (engine::Node* part : {screen->getDifficultyContainer(), screen->getPowerBarContainer(),
                               static_cast<engine::Node*>(screen->getStaminaLabel()),
                               static_cast<engine::Node*>(screen->getMissionLayer())})
        EXPECT_FALSE(part->isVisible());
    engine::NotificationCenter::getInstance()->postNotification("MISSION_SPRITE_ISVISIBLE");
    EXPECT_TRUE(screen->getMissionLayer()->isVisible());
    EXPECT_TRUE(screen->getPowerBar()->isVisible());

    hooks.sent.clear();
    engine::NotificationCenter::getInstance()->postNotification("MISSION_MAIN_LAYER_REFLESH_MISSION_LIST_MSG");
    EXPECT_EQ(sent(MissionMainLayer::kStageListMsg), (Sent{{"103"}}));
    hub->mainLayer(hub->getMenuItem(MainMenuLayer::kHome));
    EXPECT_TRUE(pointer->isVisible());
    // Once closed, the screen is no longer registered for stage lists, so a late reply cannot
    // reach it.
    EXPECT_EQ(SocketDataAndLoad::findMsgObj(MissionMainLayer::kStageListMsg), nullptr);
}

TEST_F(MissionMainLayerTest, AnErrorReplyKeepsWhatTheScreenShows) {
    open();
    MissionLayer* carousel = screen->getMissionLayer();
    Json::Value refused;
    refused["m"]["message"] = "服务器繁忙";
    // An error reply takes its own path, not deliver(). The test made the message and releases it
    // after the call.
    InputMessage* error = InputMessage::CreateInputMessage(20003, refused, 1, 0);
    SocketDataAndLoad::onErrMessage(error);
    error->release();
    // The same object must still be there: a refused request may not rebuild the carousel or empty
    // it.
    EXPECT_EQ(screen->getMissionLayer(), carousel);
    EXPECT_EQ(toasts().back(), "服务器繁忙");
    // Nonsense shows what it can: no powers, a carousel of the reward card.
    Json::Value nonsense;
    // Both fields have the wrong type, a text and a number where lists belong. They are to be read
    // as empty lists, which leaves the six fixed cells of a carousel without stages.
    jsonParse(R"({"m":{"powerList":"many","armys":7}})", nonsense);
    deliver(MissionMainLayer::kPowerListMsg, nonsense);
    deliver(MissionMainLayer::kStageListMsg, nonsense);
    ASSERT_NE(screen->getMissionLayer(), nullptr);
    EXPECT_EQ(screen->getMissionLayer()->getCellCount(), 6);
}

TEST_F(MissionMainLayerTest, TheHubsCampaignEntry) {
    GlobalData::Instance()->setlevel(10);
    // Level and guide step are set before the entry is pressed, because the hub posts both guide
    // messages on the way in.
    GlobalData::Instance()->setguideStep(2);
    harness().posts().clear();
    open();
    MissionMainLayer* first = screen;
    EXPECT_EQ(hub->getCurrentEntry(), MainMenuLayer::kCampaign);
    EXPECT_EQ(postedCount("GuideMsg"), 1);
    EXPECT_EQ(postedCount("ShowDuGuideMsg"), 1);
    EXPECT_TRUE(GameHeadLayer::getInstance()->isVisible());
    hub->mainLayer(hub->getMenuItem(MainMenuLayer::kCampaign));
    EXPECT_EQ(testsupport::findFirstOf<MissionMainLayer>(hub), first) << "a second press does nothing";
    hub->mainLayer(hub->getMenuItem(MainMenuLayer::kHome));
    EXPECT_EQ(testsupport::findFirstOf<MissionMainLayer>(hub), nullptr);
    hub->mainLayer(hub->getMenuItem(MainMenuLayer::kCampaign));
    MissionMainLayer* second = testsupport::findFirstOf<MissionMainLayer>(hub);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    // While a sweep runs the entry refuses.
    hub->mainLayer(hub->getMenuItem(MainMenuLayer::kHome));
    // The flag is set from the home entry. If the campaign were still open, pressing it again
    // would do nothing anyway, and the refusal would not be tested.
    GlobalData::Instance()->setIsBatching(true);
    hub->mainLayer(hub->getMenuItem(MainMenuLayer::kCampaign));
    EXPECT_EQ(testsupport::findFirstOf<MissionMainLayer>(hub), nullptr);
    EXPECT_EQ(toasts().back(), "你需要停止扫荡才能进行其他操作");
}

} // namespace
} // namespace missiontest
