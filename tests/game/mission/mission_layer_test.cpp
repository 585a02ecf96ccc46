// The stage carousel: where it opens, the award row and the buttons of the
// middle stage, card taps, the touch band and the campaign battle's return.
#include <gtest/gtest.h>

#include "base/SharedTags.h"
#include "engine/sprites/Sprite.h"
#include "engine/views/TableViewCell.h"
#include "guide/StoryWarnGuideLayer.h"
#include "game/mission/MissionTestSupport.h"
#include "mission/BatchLayer.h"
#include "mission/MagicalLayer.h"
#include "mission/MissionAwardDialog.h"
#include "mission/MissionInfoBar.h"
#include "mission/MissionInfoDialog.h"
#include "ui/GameLabelTTF.h"
#include "ui/MyTabelViewEx.h"

namespace missiontest {
namespace {

// The campaign screen's frame without its requests: it takes the touches
// that its parts leave, so none reaches the home screen below.
class Frame : public GameBackLayer {
public:
    ENGINE_CREATE_FUNC(Frame)
};

// Each test runs on a recorded hub with an empty frame on top. show() puts a freshly built
// carousel on that frame, and the checks then read the layer's getters, the commands sent and the
// posted notifications.
class MissionLayerTest : public CampaignTest {
protected:
    void SetUp() override {
        CampaignTest::SetUp();
        // Recording starts before any carousel exists, so sent() also sees what is sent while one
        // is being built.
        recordCommands();
        frame = Frame::create();
        MainMenuLayer::addLayer(frame, false);
    }
    // A carousel of the reply on the frame, as the campaign screen shows it.
    MissionLayer* show(const Json::Value& reply, int remembered = -1, int powerCount = 3) {
        // The loops call this once per case. The former carousel must leave the frame first, or
        // two of them would share the touches and the searches by text.
        if (layer) layer->removeFromParent();
        layer = MissionLayer::create();
        InputMessage* msg = testsupport::makeMessage(20003, jsonText(reply));
        // The layer is filled before it joins the frame. The test holds its own reference to the
        // message and gives it up right after the call. The last two arguments are the same for
        // every test here.
        layer->showMission(msg, remembered, powerCount, 0, 103);
        msg->release();
        frame->addChild(layer);
        return layer;
    }
    // Offsets from the middle of the screen, in the order in which the layer keeps its icons. That
    // order is not always left to right.
    std::vector<float> iconXs() const {
        std::vector<float> xs;
        for (BaseButton* icon : layer->getAwardIcons()) xs.push_back(icon->getPositionX() - w() / 2);
        return xs;
    }
    // A button that was never made counts as hidden, so callers need no null check of their own.
    static bool shown(const BaseButton* b) { return b && b->isVisible(); }

    // Both pointers are plain: the node tree keeps the objects alive. layer is null until the
    // first show() and points to the newest carousel after that.
    Frame* frame = nullptr;
    MissionLayer* layer = nullptr;
};

// Cells are counted with the fixed ones: two blanks, the chapter card at cell 2, the stages from
// cell 3, the reward card, and two blanks again. Three stages therefore give 3 + 6 = 9 cells, and
// stage n of this reply sits at cell n + 2.
TEST_F(MissionLayerTest, OpensOnTheStageThePlayerIsAt) {
    struct Case {
        const char* name;
        Json::Value last;
        int remembered;
        int cell;
        bool buttons;
    };
    // A remembered cell counts only once the last stage is cleared: with 4 remembered, the cleared
    // list opens on 4 but the uncleared one still on 5. A locked last stage leaves the one before
    // it in the middle, cell 4. For cell 5 the expected scroll offset is w/2 - 5 * 0.2w, which is
    // half a screen to the left.
    const Case cases[] = {
        {"current stage", army(3, 1, 0), -1, 5, true},
        {"all cleared: the reward card, without buttons", army(3, 1, 2), -1, 6, false},
        {"the last one locked", army(3, 0, 0), -1, 4, true},
        {"cleared, remembered cell 4", army(3, 1, 2), 4, 4, true},
        {"not cleared, remembered cell 4", army(3, 1, 0), 4, 5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        show(stageReply({army(1, 1, 3), army(2, 1, 3), c.last}), c.remembered);
        EXPECT_EQ(layer->getCellCount(), 9);
        EXPECT_EQ(layer->getCurrentIndex(), c.cell);
        // The layer and its carousel each keep a middle index, and the two have to agree after
        // opening.
        EXPECT_EQ(layer->getCarousel()->getCurMidFlag(), c.cell);
        // Cell i's left edge at the view's centre.
        EXPECT_FLOAT_EQ(layer->getCarousel()->getContentOffset().x, w() / 2 - c.cell * w() * 0.2f);
        EXPECT_EQ(layer->getFightButton() != nullptr, c.buttons);
        if (c.buttons) {
            // The ids here run 1, 2, 3 from cell 3 on, so the id is the cell minus 2. It is
            // checked only where a stage, not the reward card, is in the middle.
            EXPECT_EQ(layer->getCurrentStageId(), c.cell - 2);
        }
    }
    // No stage at all: the chapter card from "m" and the reward card in the middle.
    Json::Value empty = fixtureReply(20003, {}, {"campaign-empty"});
    show(empty);
    // With no stages only the six fixed cells remain, and the reward card moves up to cell 3,
    // directly after the chapter card.
    EXPECT_EQ(layer->getCellCount(), 6);
    EXPECT_EQ(layer->getCurrentIndex(), 3);
    EXPECT_EQ(layer->getFightButton(), nullptr);
    EXPECT_NE(testsupport::findByText(layer, "三\n顾\n茅\n庐"), nullptr);
    std::vector<std::string> cards;
    for (int i = 0; i < 6; ++i) {
        engine::TableViewCell* cell = layer->getCarousel()->cellAtIndex(i);
        // A cell may be absent or hold no card. Both are tested before the first child is read,
        // and either one is written as "-" so that the whole row can be compared at once.
        auto* card = cell && !cell->getChildren().empty() ? dynamic_cast<MissionInfoBar*>(cell->getChildren()[0]) : nullptr;
        cards.push_back(card ? std::to_string(card->getID()) : "-");
    }
    EXPECT_EQ(cards, (std::vector<std::string>{"-", "-", "0", "2", "-", "-"}));
}

TEST_F(MissionLayerTest, RewardIconsSitAroundTheMiddle) {
    struct Case {
        int items;
        std::vector<float> xs;
    };
    // The order is part of the check: first the left half from the centre outwards, then the
    // middle icon if the count is odd, then the right half outwards. Odd counts are spaced by 35
    // and even ones by 30, starting 15 from the centre. Four icons thus give -15, -45, 15, 45.
    const Case cases[] = {
        {1, {0}},
        {3, {-35, 0, 35}},
        {4, {-15, -45, 15, 45}},
        {5, {-35, -70, 0, 35, 70}},
        {0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.items);
        show(stageReply({army(1, 1, 0, 1, 0, c.items)}));
        EXPECT_EQ(iconXs(), c.xs);
        for (BaseButton* icon : layer->getAwardIcons()) {
            EXPECT_FLOAT_EQ(icon->getPositionY(), h() / 2 - 105);
            EXPECT_FLOAT_EQ(icon->getScale(), 0.6f);
        }
    }
    // Pictures: equipment, a general's portrait, goods; the frame of the quality.
    Json::Value stages = fixtureReply(20003);
    show(stages);
    // The count stops the test here if it is wrong, because the lists below are compared entry by
    // entry. The reply's current stage has three rewards, so the icons sit at -35, 0 and 35.
    ASSERT_EQ(layer->getAwardIcons().size(), 3u);
    std::vector<std::string> names, frames;
    for (BaseButton* icon : layer->getAwardIcons()) {
        names.push_back(icon->getImageName());
        frames.push_back(dynamic_cast<engine::Sprite*>(icon->getTopImg())->getImageName());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"WJ/TX/s_1203.jpg", "ZB/2001.jpg", "SC/40012.jpg"}));
    EXPECT_EQ(frames, (std::vector<std::string>{"0002_0013.png", "0002_0014.png", "0002_0010.png"}));
    // A name with a folder in it shows as a missing picture.
    Json::Value bad = stageReply({army(1, 1, 0, 1, 0, 2)});
    // Only the first of the two items gets the bad path. Both icons must still take their places
    // at -15 and 15, so a refused name costs no slot in the row.
    bad["m"]["armys"][0]["items"][0]["pic"] = "../../etc/x";
    show(bad);
    EXPECT_EQ(iconXs(), (std::vector<float>{-15, 15}));
    EXPECT_EQ(layer->getAwardIcons()[0]->getImageName(), "ZB/missing.jpg");
}

TEST_F(MissionLayerTest, TheButtonsOfTheMiddleStage) {
    struct Case {
        const char* name;
        int attackable, tjsb, saodang;
        float fightX;
        bool fightTouch, challenge, sweep;
        const char* badge;
    };
    // The fight button stands in the centre when alone and moves 60 to the left when a second
    // button joins it. A sweep value of 2 puts the sweep in the place of the extra challenge,
    // while 1 does not. The badge follows tjsb alone: 3, 4 and 5 each have a picture and 1 has
    // none, even where the challenge button itself is hidden.
    const Case cases[] = {
        {"plain extra challenge", 1, 1, 0, -60, true, true, false, nullptr},
        {"no extra challenge", 1, 0, 0, 0, true, false, false, nullptr},
        {"sweep instead", 1, 0, 2, -60, true, false, true, nullptr},
        {"sweep over the extra challenge", 1, 3, 2, -60, true, false, true, "MainView/0004_0145.png"},
        {"badge 4", 1, 4, 0, -60, true, true, false, "MainView/0004_0146.png"},
        {"badge 5", 1, 5, 1, -60, true, true, false, "MainView/0004_0147.png"},
        {"locked", 0, 3, 2, 0, false, false, false, "MainView/0004_0145.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One stage, not cleared: it is in the middle (or, locked, the chapter
        // card is; pick it by hand).
        show(stageReply({army(5, c.attackable, 0, c.tjsb, c.saodang)}));
        // The message carries a cell index as text, not a stage id. The only stage is at cell 3,
        // and its buttons carry its id, 5.
        layer->waitMissionInfoBarMsg(engine::String::create("3"));
        harness().stepFrames(1);
        BaseButton* fight = layer->getFightButton();
        ASSERT_NE(fight, nullptr);
        EXPECT_EQ(fight->getID(), 5);
        EXPECT_EQ(fight->getPosition(), engine::Point(w() / 2 + c.fightX, h() / 2 - 150));
        // A locked stage still has a fight button in the centre, but it takes no touches.
        EXPECT_EQ(fight->getIsTouch(), c.fightTouch);
        EXPECT_EQ(shown(layer->getChallengeButton()), c.challenge);
        EXPECT_EQ(shown(layer->getSweepButton()), c.sweep);
        if (c.sweep) {
            EXPECT_EQ(layer->getSweepButton()->getPosition(), engine::Point(w() / 2 + 60, h() / 2 - 150));
            EXPECT_EQ(layer->getSweepButton()->getID(), 5);
        }
        // The challenge button exists in each of these cases, shown or not, since the badge is
        // read through it. A missing badge casts to null and is compared as an empty name.
        auto* badge = dynamic_cast<engine::Sprite*>(layer->getChallengeButton()->getTopImg());
        EXPECT_EQ(badge ? badge->getImageName() : "", c.badge ? c.badge : "");
        if (badge) {
            const engine::Size size = layer->getChallengeButton()->getContentSize();
            EXPECT_EQ(badge->getPosition(), engine::Point(size.width / 2 + 12, size.height / 2 + 1));
        }
        // The smaller caption answers over the whole base.
        EXPECT_FLOAT_EQ(layer->getChallengeButton()->getScale(), 0.8f);
        // The box is 40 by 40 around the button's place, 60 right of the centre and 150 below it,
        // so its corner lies another 20 to the left and 20 down.
        EXPECT_EQ(layer->getChallengeButton()->hitBox(),
                  engine::Rect(w() / 2 + 60 - 20, h() / 2 - 150 - 20, 40, 40));
    }
    // The extra challenge was offered in several cases, yet no guide was running, so nothing may
    // be reported done.
    EXPECT_TRUE(sent(MissionLayer::kGuideDoneMsg).empty());
}

TEST_F(MissionLayerTest, TheStoryGuideFollowsTheStageButtons) {
    // A plain node under the guide's tag is enough here: the layer finds the guide by its tag, and
    // the test only watches its visibility.
    engine::Node* guide = engine::Node::create();
    GameLayerManager::addTopLayer(guide, 1);
    guide->setTag(SharedTags::kGuideOverlay);
    GlobalData::Instance()->setIsStoryGuideLayer(true);
    // Kept while new screens are made (as the guide keeps itself).
    GlobalData::Instance()->setIsbowGuide(true);
    // Hidden beforehand, so that the check after show() proves that the layer turned it on and did
    // not merely leave it visible.
    guide->setVisible(false);
    show(stageReply({army(1, 1, 3), army(2, 1, 0, 1)}));
    EXPECT_TRUE(guide->isVisible());
    // The guide is reported done while the extra challenge is offered.
    EXPECT_EQ(sent(MissionLayer::kGuideDoneMsg), (std::vector<std::vector<std::string>>{{"1013"}}));
    // Two stages take cells 3 and 4, which puts the reward card at 5. It has no buttons to point
    // at, so the guide hides and returns with cell 4.
    layer->waitMissionInfoBarMsg(engine::String::create("5"));  // the reward card
    EXPECT_FALSE(guide->isVisible());
    layer->waitMissionInfoBarMsg(engine::String::create("4"));
    EXPECT_TRUE(guide->isVisible());
    GlobalData::Instance()->setIsFightLayer(true);
    guide->setVisible(false);
    layer->waitMissionInfoBarMsg(engine::String::create("3"));
    EXPECT_FALSE(guide->isVisible()) << "stays hidden during a battle";
    GlobalData::Instance()->setIsFightLayer(false);
    show(stageReply({army(1, 0, 0, 0)}));
    layer->waitMissionInfoBarMsg(engine::String::create("3"));
    EXPECT_FALSE(guide->isVisible()) << "a locked stage hides it";
    // The report is repeated, not sent once: opening the first carousel gave one, and the later
    // changes of the middle cell added two more.
    EXPECT_EQ(sent(MissionLayer::kGuideDoneMsg).size(), 3u);
}

TEST_F(MissionLayerTest, TheFirstPowerOpensTheCampaignGuideOnItsFightStep) {
    GlobalData* data = GlobalData::Instance();
    // The power count of 1 is what brings up the guide. The checks below change one condition at a
    // time around this same call.
    show(stageReply({army(1, 1, 0)}), -1, 1);
    auto* guide = dynamic_cast<StoryWarnGuideLayer*>(mainLayer()->getChildByTag(SharedTags::kGuideOverlay));
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(guide->getZOrder(), 1);
    EXPECT_EQ(guide->getStep(), 2);
    EXPECT_EQ(guide->getLabel()->getText(), "<font color=\"#000000\">点此战斗，提升等级</font>");
    EXPECT_TRUE(data->getIsStoryGuideLayer());
    // Removing the guide also clears the global flag. It has to be gone before the next show(), or
    // the lookups by tag would find this old one.
    guide->removeFromParentAndCleanup(true);
    EXPECT_FALSE(data->getIsStoryGuideLayer());
    // Not with more than one power, nor during the newbie guide; hidden during a battle.
    show(stageReply({army(1, 1, 0)}), -1, 3);
    EXPECT_EQ(mainLayer()->getChildByTag(SharedTags::kGuideOverlay), nullptr);
    data->setguideStep(4);
    show(stageReply({army(1, 1, 0)}), -1, 1);
    EXPECT_EQ(mainLayer()->getChildByTag(SharedTags::kGuideOverlay), nullptr);
    // Back to 0, so that the battle flag is the only thing that differs in the last case. There
    // the guide is still made, but invisible.
    data->setguideStep(0);
    data->setIsFightLayer(true);
    show(stageReply({army(1, 1, 0)}), -1, 1);
    ASSERT_NE(mainLayer()->getChildByTag(SharedTags::kGuideOverlay), nullptr);
    EXPECT_FALSE(mainLayer()->getChildByTag(SharedTags::kGuideOverlay)->isVisible());
    data->setIsFightLayer(false);
}

TEST_F(MissionLayerTest, ButtonsSendAndOpen) {
    show(fixtureReply(20003));
    ASSERT_EQ(layer->getCurrentIndex(), 4);
    harness().stepFrames(1);
    // Opening the screen posts messages too. They are dropped here so that the counts below belong
    // to the tap alone.
    harness().posts().clear();
    // The fight tap is made at guide step 2, where it is expected to post GuideMsg as well. The
    // step returns to 0 before the other buttons are tried.
    GlobalData::Instance()->setguideStep(2);
    ASSERT_TRUE(harness().tapNode(layer->getFightButton()));
    EXPECT_EQ(sent(MissionLayer::kFightMsg), (std::vector<std::vector<std::string>>{{"10302"}}));
    EXPECT_EQ(postedCount("ShowDuGuideMsg"), 1);
    EXPECT_EQ(postedCount(MissionLayer::kIndexMsg), 1);
    EXPECT_EQ(postedCount("GuideMsg"), 1);
    GlobalData::Instance()->setguideStep(0);

    // The extra challenge opens on the hub under its tag.
    ASSERT_TRUE(harness().tapNode(layer->getChallengeButton()));
    auto* challenge = dynamic_cast<MagicalLayer*>(hub->getChildByTag(MagicalLayer::kHubTag));
    ASSERT_NE(challenge, nullptr);
    EXPECT_EQ(challenge->getStageId(), 10302);
    EXPECT_EQ(sent(MagicalLayer::kListMsg), (std::vector<std::vector<std::string>>{{"10302"}}));

    // The hub's battle: the challenge closes (the scene's chat button of the
    // same tag stays) and the campaign reloads.
    engine::Node* chat = engine::Node::create();
    harness().scene()->addChild(chat, 0, SharedTags::kChatButton);
    harness().posts().clear();
    engine::NotificationCenter::getInstance()->postNotification(MissionLayer::kFightReturnMsg);
    EXPECT_EQ(hub->getChildByTag(MagicalLayer::kHubTag), nullptr);
    EXPECT_EQ(chat->getParent(), harness().scene());
    EXPECT_EQ(postedCount("MISSION_MAIN_LAYER_REFLESH_LIST_MSG"), 1);
    EXPECT_EQ(postedCount("MISSION_MAIN_LAYER_REFLESH_MISSION_LIST_MSG"), 1);

    // The sweep on the cleared stage.
    layer->getCarousel()->initContenOffsetByIndex(3);
    // Scrolling and choosing the stage are separate steps: the line above only moves the view to
    // cell 3, and this message gives the buttons the stage of that cell.
    layer->waitMissionInfoBarMsg(engine::String::create("3"));
    harness().stepFrames(1);
    ASSERT_TRUE(harness().tapNode(layer->getSweepButton()));
    auto* sweep = testsupport::findFirstOf<BatchLayer>(hub);
    ASSERT_NE(sweep, nullptr);
    EXPECT_EQ(sweep->getStageId(), 10301);
    sweep->closeBtnPressed(nullptr, 0);
}

TEST_F(MissionLayerTest, CardTapsOpenTheirDialogAndCentreTheCard) {
    show(fixtureReply(20003));
    harness().stepFrames(1);
    // Returns null when the table has no such cell at the moment, which the callers assert against
    // before they press the card.
    auto cardAt = [&](int cell) {
        engine::TableViewCell* c = layer->getCarousel()->cellAtIndex(cell);
        return c ? dynamic_cast<MissionInfoBar*>(c->getChildren().at(0)) : nullptr;
    };
    MissionInfoBar* reward = cardAt(6);
    ASSERT_NE(reward, nullptr);
    EXPECT_EQ(reward->getID(), MissionInfoBar::kReward);
    layer->pressMissionInfoBtn(reward, BaseButton::kButtonEvent);
    auto* award = testsupport::findFirstOf<MissionAwardDialog>(harness().scene());
    ASSERT_NE(award, nullptr);
    EXPECT_EQ(layer->getCarousel()->getCurMidFlag(), 6);
    award->closeCallback(nullptr, 0);

    // Pressing the reward card left cell 6 in the middle, three cells or 0.6 of the screen width
    // from cell 3. Going back to 4 brings the cleared stage next to the centre before its card is
    // looked up.
    layer->getCarousel()->initContenOffsetByIndex(4);
    MissionInfoBar* cleared = cardAt(3);
    ASSERT_NE(cleared, nullptr);
    // The card's own index counts stages from 0, so cell 3 holds index 0.
    EXPECT_EQ(cleared->getIndexID(), 0);
    EXPECT_EQ(cleared->getAnchorPoint(), engine::Point(0.5f, 0));
    layer->pressMissionInfoBtn(cleared, BaseButton::kButtonEvent);
    EXPECT_NE(testsupport::findFirstOf<MissionInfoDialog>(harness().scene()), nullptr);
    EXPECT_EQ(layer->getCarousel()->getCurMidFlag(), 3);
    // A card press scrolls the carousel but does not choose a new stage: cell 3 is in the middle
    // while the stage is still that of cell 4.
    EXPECT_EQ(layer->getCurrentStageId(), 10302) << "the award row stays";
}

TEST_F(MissionLayerTest, ADragInTheBandHidesTheAwardRowUntilItEnds) {
    show(fixtureReply(20003));
    harness().stepFrames(1);
    const int finger = harness().press(engine::Point(100, h() / 2));
    // The press alone hides the row, before the finger has moved. The drag then covers 64 points
    // to the right, and the row is back on release.
    EXPECT_FALSE(layer->getAwardNode()->isVisible());
    harness().move(finger, engine::Point(140, h() / 2));
    harness().release(finger, engine::Point(164, h() / 2));
    EXPECT_TRUE(layer->getAwardNode()->isVisible());
    // The carousel settles one card to the left: the cleared stage.
    EXPECT_EQ(layer->getCurrentIndex(), 3);
    EXPECT_EQ(layer->getCurrentStageId(), 10301);
    // Below the band nothing hides.
    const int below = harness().press(engine::Point(10, h() / 2 - 100));
    EXPECT_TRUE(layer->getAwardNode()->isVisible());
    harness().release(below);
}

} // namespace
} // namespace missiontest
