// The first-general choice after 11090 status 2: the carousel of
// candidates, its look and snapping, the panel, and both ways of choosing,
// which enter the hub.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameLayerManager.h"
#include "MainMenuLayer.h"
#include "engine/labels/LabelTTF.h"
#include "engine/nodes/Layer.h"
#include "engine/sprites/Scale9Sprite.h"
#include "engine/views/TableViewCell.h"
#include "login/ExtTabelView.h"
#include "login/GeneralSprite.h"
#include "login/SelectFirstGeneralLayer.h"
#include "ui/BaseButton.h"
#include "Login2Fixture.h"

using login2test::Login2Test;

namespace {

// Plays the choice of a first general against scripted server replies. open() walks the login road
// to this screen, answers the candidates request, waits for the carousel and then answers the
// guide step report, without which the busy lock would block later commands. The tests then let
// time pass so that the carousel snaps, drag or tap, and compare the lit card with the id that is
// sent. Both ways of choosing end in expectGameEntered(), which checks that the login screens and
// their handlers are gone.
const char* kThree = R"({"m": {"generals": [
    {"gmId": 101, "bigPic": "zhaoyun", "tong": 78, "yong": 96, "zhi": 76, "troopname": "白马义从", "troopintro": "骑兵"},
    {"gmId": 102, "bigPic": "zhugeliang", "tong": 92, "yong": 38, "zhi": 100, "troopname": "连弩", "troopintro": "弓兵"},
    {"gmId": 103, "bigPic": "../guanyu", "tong": 95, "yong": 97, "zhi": 75, "troopname": "青龙", "troopintro": "x"}
]}})";

// Besides the helpers it keeps two things open() sees on the way and a test cannot fetch later:
// the offset before the first snap and the arguments of the opening guide report.
class FirstGeneralTest : public Login2Test {
protected:
    // The choice on screen with the candidates of body; the carousel built.
    SelectFirstGeneralLayer* open(const std::string& body) {
        // A step that fails makes open() return null, so a test must assert on the result before
        // using it.
        if (!enterRoad(2)) return nullptr;
        if (!expectCommand(SelectFirstGeneralLayer::kCandidatesMsg)) return nullptr;
        reply(SelectFirstGeneralLayer::kCandidatesMsg, body);
        SelectFirstGeneralLayer* screen = nullptr;
        // The screen can be found before its table exists, so the wait asks for both. The lambda
        // writes to the outer variable, which therefore holds the screen afterwards.
        if (!stepUntil([&] {
                screen = find<SelectFirstGeneralLayer>();
                return screen && screen->getTable();
            }))
            return nullptr;
        // Read before any further time passes, as the snap soon changes it: with three candidates
        // from -64 to -65.
        initialOffset = screen ? screen->getTable()->getContentOffset().x : 0;
        // The guide step report holds the busy lock until it is answered.
        auto guide = expectCommand(SelectFirstGeneralLayer::kGuideStepMsg);
        if (!guide) return nullptr;
        guideArgs = guide->args;
        answer(SelectFirstGeneralLayer::kGuideStepMsg, R"({"m": {"status": 1}})");
        return screen;
    }
    // Collects the texts in child order, so a comparison also fixes the order of the lines; a
    // panel without children gives an empty list.
    std::vector<std::string> panelTexts(SelectFirstGeneralLayer* screen) {
        std::vector<std::string> out;
        for (engine::Node* n : screen->getPropertyPanel()->getChildren()) out.push_back(n->queryText());
        return out;
    }
    // Looks at direct children only, and gives null when none of them is a button with this id.
    BaseButton* button(SelectFirstGeneralLayer* screen, int id) {
        for (engine::Node* n : screen->getChildren()) {
            auto* b = dynamic_cast<BaseButton*>(n);
            if (b && b->getID() == id) return b;
        }
        return nullptr;
    }
    // Null can mean that the table has no such cell at hand or that the cell carries no card, as
    // with the empty end cells.
    GeneralSprite* card(SelectFirstGeneralLayer* screen, int cell) {
        engine::TableViewCell* c = screen->getTable()->cellAtIndex(cell);
        return c ? dynamic_cast<GeneralSprite*>(c->getChildByTag(SelectFirstGeneralLayer::kCardTag)) : nullptr;
    }
    float initialOffset = 0;
    std::vector<std::string> guideArgs;

    // Enters the game with a status-1 reply to id and checks the hub is all that is left.
    void expectGameEntered(int id) {
        // The id is the command that made the choice, so taking the lit general and leaving it to
        // the server share this check.
        answer(id, R"({"m": {"status": 1}})");
        auto guide = expectCommand(SelectFirstGeneralLayer::kGuideStepMsg);
        // A failed ASSERT leaves just this helper and not the calling test, so callers should keep
        // it as their last step.
        ASSERT_TRUE(guide);
        // The report on entering carries "-2", where the one on opening carried "-1".
        EXPECT_EQ(guide->args, std::vector<std::string>{"-2"});
        EXPECT_FALSE(LoginBackLayer::isExistInstance());
        EXPECT_EQ(find<SelectFirstGeneralLayer>(), nullptr);
        engine::Layer* main = GameLayerManager::getMainLayer();
        ASSERT_EQ(main->getChildrenCount(), 1u);
        EXPECT_EQ(main->getChildren()[0], MainMenuLayer::existing());
        // A handler left behind would still point at the screen that has just been removed.
        EXPECT_EQ(SocketDataAndLoad::findMsgObj(SelectFirstGeneralLayer::kTakeGeneralMsg), nullptr);
        EXPECT_EQ(SocketDataAndLoad::findMsgObj(SelectFirstGeneralLayer::kCandidatesMsg), nullptr);
    }
};

} // namespace

TEST_F(FirstGeneralTest, ThreeCandidatesStartOnTheSecondAndSnapIt) {
    SelectFirstGeneralLayer* screen = open(kThree);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->getParent(), loginBack());
    EXPECT_EQ(loginBack()->getChildrenCount(), 1u);
    // Three candidates plus an empty cell at either end, which lets the first and the last card
    // reach the middle. Candidate n, counted from one, sits in cell n, so cell 2 is gmId 102.
    EXPECT_EQ(screen->getCellCount(), 5);
    EXPECT_FLOAT_EQ(initialOffset, -64);
    EXPECT_EQ(guideArgs, std::vector<std::string>{"-1"});

    harness().step(0.4f);
    EXPECT_EQ(screen->getMiddleIndex(), 2);
    EXPECT_FLOAT_EQ(screen->getTable()->getContentOffset().x, -65);
    // The figures are those of 102, followed by its troop name with the troop text in brackets.
    EXPECT_EQ(panelTexts(screen),
              (std::vector<std::string>{"属性:", "统92", "勇38", "智100", "能力:", "连弩(弓兵)"}));
    EXPECT_EQ(screen->getChosenGmId(), 102);

    // The middle card lit and flat in front, its neighbours grey and turned away.
    GeneralSprite* middle = card(screen, 2);
    ASSERT_NE(middle, nullptr);
    EXPECT_EQ(middle->getColor(), engine::Color3B(255, 255, 255));
    ASSERT_NE(middle->getPortrait(), nullptr);
    EXPECT_EQ(middle->getPortrait()->getImageName(), "WJ/KP/b_zhugeliang.jpg");
    // The order is set on the cell and not on the card; 2 against 1 draws the middle card over its
    // neighbours.
    EXPECT_EQ(middle->getParent()->getZOrder(), 2);
    EXPECT_FLOAT_EQ(middle->getParent()->getCamera().eyeZ, 1);
    for (int side : {1, 3}) {
        SCOPED_TRACE(side);
        GeneralSprite* other = card(screen, side);
        ASSERT_NE(other, nullptr);
        EXPECT_EQ(other->getColor(), engine::Color3B(166, 166, 166));
        EXPECT_EQ(other->getParent()->getZOrder(), 1);
        // The neighbours turn in opposite directions, and not by equal amounts: -30 on the left,
        // 35 on the right.
        EXPECT_FLOAT_EQ(other->getParent()->getCamera().eyeX, side == 1 ? -30 : 35);
    }
    // The end cells stay empty.
    EXPECT_EQ(card(screen, 0), nullptr);
}

TEST_F(FirstGeneralTest, DraggingMovesHalfAndTheReleaseSnapsTheLitCard) {
    SelectFirstGeneralLayer* screen = open(kThree);
    ASSERT_NE(screen, nullptr);
    harness().step(0.4f);
    ASSERT_FLOAT_EQ(screen->getTable()->getContentOffset().x, -65);

    const float y = screen->getTable()->getPositionY() + 135;
    const int finger = harness().press(engine::Point(220, y));
    harness().move(finger, engine::Point(170, y));
    harness().move(finger, engine::Point(120, y));
    // The finger went 100 to the left, from 220 to 120, and the content follows by half: -65 - 50
    // = -115.
    EXPECT_FLOAT_EQ(screen->getTable()->getContentOffset().x, -115);
    harness().step(0.1f);
    // Cells 2 and 3 rest at -65 and -155, so the border between them is -110. At -115 cell 3 is
    // already the nearer one, before the finger is lifted.
    EXPECT_EQ(screen->getMiddleIndex(), 3);
    harness().release(finger);
    harness().step(0.4f);
    // One cell is 90 wide, so the snap ends at -65 - 90 = -155.
    EXPECT_FLOAT_EQ(screen->getTable()->getContentOffset().x, -155);
    EXPECT_EQ(screen->getChosenGmId(), 103);
    // A picture name that is not a bare name shows no picture; a short troop text shows "无".
    ASSERT_NE(card(screen, 3), nullptr);
    EXPECT_EQ(card(screen, 3)->getPortrait(), nullptr);
    EXPECT_EQ(panelTexts(screen).back(), "青龙(无)");

    // "确定" takes the lit general and enters the game.
    ASSERT_TRUE(tap(button(screen, SelectFirstGeneralLayer::kSureButtonId)));
    auto take = expectCommand(SelectFirstGeneralLayer::kTakeGeneralMsg);
    ASSERT_TRUE(take);
    EXPECT_TRUE(take->signatureValid);
    // The id of the card the drag brought to the middle, not 102, which was lit at the start.
    EXPECT_EQ(take->args, std::vector<std::string>{"103"});
    expectGameEntered(SelectFirstGeneralLayer::kTakeGeneralMsg);
}

TEST_F(FirstGeneralTest, TheServersChoiceEntersOnStatusOneOnly) {
    SelectFirstGeneralLayer* screen = open(kThree);
    ASSERT_NE(screen, nullptr);
    harness().step(0.4f);
    ASSERT_TRUE(tap(button(screen, SelectFirstGeneralLayer::kRandomButtonId)));
    auto choice = expectCommand(SelectFirstGeneralLayer::kServerChoiceMsg);
    ASSERT_TRUE(choice);
    // A command without arguments may arrive as an empty list or as one empty string; both are
    // accepted.
    EXPECT_TRUE(choice->args.empty() || choice->args == std::vector<std::string>{""});
    // Any candidate screen must survive a refusal: the same object is still there, and so is the
    // login layer.
    answer(SelectFirstGeneralLayer::kServerChoiceMsg, R"({"m": {"status": 0}})");
    EXPECT_EQ(find<SelectFirstGeneralLayer>(), screen);
    EXPECT_TRUE(LoginBackLayer::isExistInstance());

    // The second tap must send the command again, so a refusal may not leave the screen locked.
    ASSERT_TRUE(tap(button(screen, SelectFirstGeneralLayer::kRandomButtonId)));
    ASSERT_TRUE(expectCommand(SelectFirstGeneralLayer::kServerChoiceMsg));
    expectGameEntered(SelectFirstGeneralLayer::kServerChoiceMsg);
}

TEST_F(FirstGeneralTest, NoCandidatesLeaveTwoEmptyCellsAndNothingToTake) {
    SelectFirstGeneralLayer* screen = open(R"({"m": {"generals": []}})");
    ASSERT_NE(screen, nullptr);
    // No candidates plus the two end cells.
    EXPECT_EQ(screen->getCellCount(), 2);
    EXPECT_EQ(guideArgs, std::vector<std::string>{"-1"});
    harness().step(0.4f);
    EXPECT_TRUE(panelTexts(screen).empty());
    EXPECT_EQ(screen->getChosenGmId(), SelectFirstGeneralLayer::kNoGeneral);
    // The button can still be tapped, but with kNoGeneral chosen no command may go out.
    ASSERT_TRUE(tap(button(screen, SelectFirstGeneralLayer::kSureButtonId)));
    EXPECT_TRUE(drainCommands().empty());
}
