// The newbie guide: where it starts from the player data, what each start
// shows and reports, typing, the touch filter, the report-and-advance cycle,
// its end, and its frames over the controls the steps mark.
#include "game/guide/GuideTestSupport.h"
#include "game/guide/NewbieStepTable.h"

#include "engine/sprites/Scale9Sprite.h"
#include "engine/sprites/Sprite.h"
#include "fight/FightResultData.h"
#include "fight/FormationDetailLayer.h"
#include "fight/GameFightResult.h"
#include "game/mission/MissionTestSupport.h"
#include "general/GeneralEquipmentLayer.h"
#include "general/GeneralUpgradeLayer.h"
#include "general/GeneralUpgradeListBar.h"
#include "guide/LoginGiftGuideDialog.h"
#include "guide/TJGuideLayer.h"
#include "guide/TJGuideLayer1.h"
#include "guide/NewbieGuideSteps.h"
#include "store/GeneralStoreLayer.h"
#include "store/StoreMainLayer.h"

namespace guidetest {
namespace {

class NewbieGuideTest : public GuideTest {
protected:
    void TearDown() override {
        hooks.sent.clear();
        GuideTest::TearDown();
    }
    // "GuideMsg" and the step it reported.
    std::vector<std::string> report() {
        hooks.sent.clear();
        post("GuideMsg");
        auto sent = argsOf(GuideLayer::kStepMsg);
        return sent.empty() ? std::vector<std::string>{"(none)"} : sent.back();
    }
    void answerReport() { replyWith(GuideLayer::kStepMsg, R"({"m":{"status":1}})"); }

    static std::vector<const engine::Node*> allNodes(const GuideLayer* guide) {
        return {guide->getPortrait(), guide->getSpeechBox(), guide->getLabel(), guide->getFrame(), guide->getArrow()};
    }
    // Row against the guide that shows it: first as a start leaves the talk
    // (shown), then shown again over a hidden talk, so that "left as they
    // are" tells itself from shown and hidden.
    void expectRow(GuideLayer* guide, const NewbieStepRow& row) {
        for (bool talkBefore : {true, false}) {
            SCOPED_TRACE(talkBefore ? "talk shown before" : "talk hidden before");
            if (!talkBefore) {
                guide->getPortrait()->setVisible(false);
                guide->getSpeechBox()->setVisible(false);
                guide->setStep(row.step);
                // Before any frame moves the jumping arrow.
                const engine::Scale9Sprite* frame = guide->getFrame();
                const float lift = row.arrow == ArrowAt::OverText ? guide->getArrow()->getContentSize().height / 2 + 3 : 25;
                EXPECT_EQ(guide->getArrow()->getPosition(),
                          engine::Point(frame->getPositionX(), frame->getPositionY() + row.height / 2 + lift));
                EXPECT_GT(guide->getArrow()->numberOfRunningActions(), 0u);
            }
            const bool talk = row.talk == Talk::Show || (row.talk == Talk::Leave && talkBefore);
            EXPECT_EQ(shown(guide->getPortrait()), talk && row.end != Ends::HideAll);
            EXPECT_EQ(shown(guide->getSpeechBox()), talk && row.end != Ends::HideAll);
            EXPECT_EQ(guide->getFrame()->getPosition(), at(row.dx, row.dy));
            EXPECT_EQ(guide->getFrame()->getContentSize(), engine::Size(row.width, row.height));
            EXPECT_EQ(guide->getArrow()->getPositionX(), at(row.dx, 0).x);
            // Typed: closed until the text is out; untyped: open at once.
            EXPECT_EQ(guide->isTyping(), row.text != nullptr);
            EXPECT_EQ(guide->isPassThrough(), row.text == nullptr);
            if (row.text) {
                EXPECT_FALSE(shown(guide->getFrame()));
            }
            if (row.end == Ends::HideAll) {
                for (const engine::Node* n : allNodes(guide)) EXPECT_FALSE(shown(n));
            }
            typeOut(guide);
            EXPECT_TRUE(guide->isPassThrough());
            EXPECT_EQ(guide->getLabel()->getString(), row.text ? row.text : "");
            // A hide-all row opens its hidden frame unless it holds it.
            const bool frameShown = row.end != Ends::HideAll || !row.holdsFrame;
            EXPECT_EQ(shown(guide->getFrame()), frameShown);
            EXPECT_EQ(shown(guide->getArrow()), frameShown);
            if (row.end == Ends::HideAll) {
                post("ShowGuid");
                for (const engine::Node* n : allNodes(guide)) EXPECT_TRUE(shown(n));
            }
        }
        // A row that holds the frame keeps it hidden through the next typing.
        EXPECT_EQ(guide->isShowOnTyped(), !row.holdsFrame || row.text);
    }
};

// Every row of the step table, started from the player data as the head bar
// starts it: the step shown (a run-on row shows the next at once), its talk,
// frame, arrow, typing, the hide-all rows and the report that ends it.
TEST_F(NewbieGuideTest, EveryRowOfTheStepTableShowsAsItSays) {
    for (const NewbieStepRow& row : kNewbieSteps) {
        SCOPED_TRACE(row.step);
        GuideLayer* guide = startNewbie(row.step);
        ASSERT_NE(guide, nullptr);
        EXPECT_EQ(GlobalData::Instance()->getIsNewGuide(), 1);
        const NewbieStepRow& shownRow = row.end == Ends::RunOn ? newbieStep(row.step + 1) : row;
        EXPECT_EQ(guide->getStep(), shownRow.step);
        expectRow(guide, shownRow);
        EXPECT_EQ(report(), std::vector<std::string>{std::to_string(shownRow.step)});
        EXPECT_TRUE(lockedFor(GuideLayer::kStepMsg));
        guide->removeFromParentAndCleanup(true);
        harness().stepFrames(1);
        EXPECT_EQ(GuideLayer::existing(), nullptr);
    }
}

TEST_F(NewbieGuideTest, AStepPastTheTableShowsNothing) {
    for (int start : {27, 100}) {
        EXPECT_EQ(startNewbie(start), nullptr);
        EXPECT_EQ(GlobalData::Instance()->getguideStep(), 0);
        EXPECT_EQ(GlobalData::Instance()->getIsNewGuide(), 0);
        EXPECT_TRUE(allOnMain<GuideLayer>().empty());
        EXPECT_EQ(testsupport::findFirstOf<LoginGiftGuideDialog>(hub), nullptr);
    }
    // Nor a step of 0 or below.
    for (int start : {0, -2}) EXPECT_EQ(startNewbie(start), nullptr);
    EXPECT_TRUE(hooks.sent.empty());
}

TEST_F(NewbieGuideTest, HideAllStepsComeBackWithTheBattleResult) {
    GuideLayer* guide = startNewbie(15);
    ASSERT_NE(guide, nullptr);
    for (const engine::Node* n : {static_cast<const engine::Node*>(guide->getPortrait()),
                                  static_cast<const engine::Node*>(guide->getLabel()),
                                  static_cast<const engine::Node*>(guide->getFrame())})
        EXPECT_FALSE(shown(n));
    // Typing goes on meanwhile; the hidden frame's area opens when it ends.
    typeOut(guide);
    EXPECT_EQ(guide->getLabel()->getString(), "恭喜主公，获得胜利，收刮到装备和武将卡。");
    EXPECT_FALSE(shown(guide->getFrame()));
    EXPECT_TRUE(guide->isPassThrough());
    post("ShowGuid");
    for (const engine::Node* n : {static_cast<const engine::Node*>(guide->getPortrait()),
                                  static_cast<const engine::Node*>(guide->getSpeechBox()),
                                  static_cast<const engine::Node*>(guide->getLabel()),
                                  static_cast<const engine::Node*>(guide->getFrame()),
                                  static_cast<const engine::Node*>(guide->getArrow())})
        EXPECT_TRUE(shown(n));
}

TEST_F(NewbieGuideTest, OneCharacterATickWithEveryMarkOneByte) {
    GuideLayer* guide = startNewbie(7);
    ASSERT_NE(guide, nullptr);
    const std::string text = NewbieGuideSteps::step(7)->text;
    ASSERT_NE(text.find('>'), std::string::npos);
    std::vector<std::string> shownTexts{guide->getLabel()->getString()};
    float seconds = 0;
    while (guide->isTyping() && seconds < 20) {
        harness().stepFrames(1);
        seconds += testsupport::Harness::kFrame;
        if (guide->getLabel()->getString() != shownTexts.back()) shownTexts.push_back(guide->getLabel()->getString());
    }
    // One text more per character, each one character longer than the last.
    ASSERT_EQ(shownTexts.size(), characters(text) + 1);
    for (std::size_t i = 1; i < shownTexts.size(); ++i) EXPECT_EQ(characters(shownTexts[i]), i);
    EXPECT_EQ(shownTexts.back(), text);
    // A tick every 0.08 s, each on the first frame that reaches it.
    const float ticks = static_cast<float>(characters(text));
    EXPECT_GE(seconds, ticks * GuideTalkLayer::kTypingSeconds);
    EXPECT_LE(seconds, ticks * (GuideTalkLayer::kTypingSeconds + testsupport::Harness::kFrame));
}

TEST_F(NewbieGuideTest, TheFrameOpensOnlyAfterTypingAndItsBorderIsClosed) {
    TouchProbe* probe = addProbe();
    GuideLayer* guide = startNewbie(7);
    ASSERT_NE(guide, nullptr);
    const engine::Rect box = guide->getFrame()->boundingBox();
    const engine::Point inside(box.getMidX(), box.getMidY());
    harness().tap(inside);
    harness().tap(engine::Point(5, 5));
    EXPECT_EQ(probe->taps, 0);
    typeOut(guide);
    harness().tap(engine::Point(5, 5));
    EXPECT_EQ(probe->taps, 0);
    // The outermost 4 points left and right, 3 at the bottom and the top.
    for (const engine::Point& p : {engine::Point(box.getMinX() + 1, inside.y), engine::Point(box.getMaxX() - 1, inside.y),
                                   engine::Point(inside.x, box.getMinY() + 1), engine::Point(inside.x, box.getMaxY() - 1)}) {
        harness().tap(p);
        EXPECT_EQ(probe->taps, 0) << p.x << "," << p.y;
    }
    harness().tap(inside);
    EXPECT_EQ(probe->taps, 1);
    harness().tap(engine::Point(box.getMinX() + 5, box.getMinY() + 4));
    EXPECT_EQ(probe->taps, 2);
}

TEST_F(NewbieGuideTest, EachReplyAdvancesOneStepWhateverWasReported) {
    GuideLayer* guide = startNewbie(7);
    ASSERT_NE(guide, nullptr);
    hooks.sent.clear();
    post("GuideMsg");
    post("GuideMsg");
    EXPECT_EQ(argsOf(GuideLayer::kStepMsg), (std::vector<std::vector<std::string>>{{"7"}, {"7"}}));
    EXPECT_TRUE(harness().logContains("完成第7步"));
    answerReport();
    EXPECT_EQ(guide->getStep(), 8);
    EXPECT_TRUE(harness().logContains("当前第8步"));
    answerReport();
    EXPECT_EQ(guide->getStep(), 9);
    // Steps 12 and 13: the report after 12 shows 14 (13 runs on).
    guide->setStep(12);
    answerReport();
    EXPECT_EQ(guide->getStep(), 14);
    EXPECT_EQ(report(), std::vector<std::string>{"14"});
}

TEST_F(NewbieGuideTest, TheReplyAfterStep26EndsTheGuideWithTheGiftDialog) {
    GuideLayer* guide = startNewbie(26);
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(report(), std::vector<std::string>{"26"});
    answerReport();
    GlobalData* data = GlobalData::Instance();
    EXPECT_EQ(data->getguideStep(), 0);
    EXPECT_EQ(data->getIsNewGuide(), 0);
    EXPECT_EQ(guide->getParent(), nullptr);
    EXPECT_EQ(GuideLayer::existing(), nullptr);
    auto* dialog = testsupport::findFirstOf<LoginGiftGuideDialog>(hub);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getParent(), hub);
    // Gone with the frame; its handler with it.
    harness().stepFrames(1);
    EXPECT_EQ(SocketDataAndLoad::findMsgObj(GuideLayer::kStepMsg), nullptr);
    // A new start builds a new guide.
    GuideLayer* again = startNewbie(3);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->getStep(), 3);
}

// The frames of the steps whose controls are on the screens here: each
// control's centre lies inside its step's open area.
class NewbieFramesTest : public NewbieGuideTest, public ::testing::WithParamInterface<float> {
protected:
    float designHeight() const override { return GetParam(); }
    // Where a touch reaches the control, in window points: a button's hit
    // box, any other control's box.
    static engine::Rect reach(const engine::Node* control) {
        auto* button = dynamic_cast<const BaseButton*>(control);
        if (!button || !button->getParent()) return testsupport::worldBoundingBox(control);
        const engine::Rect hit = button->hitBox();
        const engine::Point a = button->getParent()->convertToWorldSpace(hit.origin);
        const engine::Point b = button->getParent()->convertToWorldSpace(
            engine::Point(hit.getMaxX(), hit.getMaxY()));
        return engine::Rect(a.x, a.y, b.x - a.x, b.y - a.y);
    }
    // The control lies under the step's frame, once typed: a tap on the
    // control's middle passes the frame, or one in the frame's middle
    // reaches the control (the pictures here are stand-ins of other sizes).
    void expectOver(GuideTalkLayer* guide, const engine::Node* control) {
        ASSERT_NE(control, nullptr);
        typeOut(guide);
        const engine::Rect open = guide->openArea();
        const engine::Point middle(open.getMidX(), open.getMidY());
        const engine::Rect r = reach(control);
        EXPECT_TRUE(open.containsPoint(engine::Point(r.getMidX(), r.getMidY())) || r.containsPoint(middle))
            << guide->typeName() << " step " << guide->getStep() << ": "
                                             << middle.x << "," << middle.y << " outside " << r.origin.x << ","
                                             << r.origin.y << " " << r.size.width << "x" << r.size.height;
    }
    void expectOver(GuideLayer* guide, int step, const engine::Node* control) {
        guide->setStep(step);
        expectOver(guide, control);
    }
    // A campaign stage card as the campaign screen shows it (one power).
    MissionLayer* showStages(const Json::Value& reply) {
        MissionLayer* stages = MissionLayer::create();
        InputMessage* msg = testsupport::makeMessage(20003, missiontest::jsonText(reply));
        stages->showMission(msg, -1, 3, 0, 103);
        msg->release();
        hub->addChild(stages);
        return stages;
    }
};

TEST_P(NewbieFramesTest, FramesLieOverTheirControls) {
    GuideLayer* guide = startNewbie(16);
    ASSERT_NE(guide, nullptr);
    for (int step : {1, 12, 23}) expectOver(guide, step, hub->getMenuItem(MainMenuLayer::kCampaign));
    expectOver(guide, 5, hub->getMenuItem(MainMenuLayer::kStore));
    for (int step : {7, 16}) expectOver(guide, step, hub->getMenuItem(MainMenuLayer::kHome));
    GameMainLayer* home = GameMainLayer::m_instance;
    expectOver(guide, 8, home->getSlot(1));
    expectOver(guide, 17, home->getSlot(0));

    FightResultData data;
    GameFightResult* result = GameFightResult::create(data, nullptr, nullptr, nullptr);
    ASSERT_NE(result, nullptr);
    hub->addChild(result);
    for (int step : {4, 15, 26}) expectOver(guide, step, buttonWithCaption(result, "返 回"));
    result->removeFromParentAndCleanup(true);

    FormationDetailLayer* detail = FormationDetailLayer::create(nullptr, 9, nullptr);
    ASSERT_NE(detail, nullptr);
    MainMenuLayer::addLayer(detail, true);
    // The new player's formation: the button of its open place 4.
    reply(FormationDetailLayer::kShowMsg, {}, {"newbie-guide"});
    engine::Node* place = detail->getContainer()->getChildByTag(1);
    ASSERT_NE(place, nullptr);
    EXPECT_EQ(place->getPosition(), detail->getCell(4)->getPosition());
    expectOver(guide, 9, place);
    MainMenuLayer::removeLayer(detail);

    // A stage card without the heavenly book: the fight button alone, in the middle.
    MissionLayer* stages = showStages(missiontest::stageReply({missiontest::army(1, 1, 0, 0)}));
    for (int step : {3, 14, 25}) expectOver(guide, step, stages->getFightButton());
    stages->removeFromParentAndCleanup(true);

    // The general picker: its top row and its confirm button.
    GeneralUpgradeLayer* picker = GeneralUpgradeLayer::create();
    ASSERT_NE(picker, nullptr);
    picker->generalUpgrade(0);
    MainMenuLayer::addLayer(picker, true);
    reply(20015);
    harness().stepFrames(1);
    GeneralUpgradeListBar* top = nullptr;
    for (int i = 0; i < picker->getTable()->numberOfCells(); ++i) {
        GeneralUpgradeListBar* row = picker->rowAt(i);
        if (row && (!top || testsupport::Harness::worldCentre(row).y > testsupport::Harness::worldCentre(top).y))
            top = row;
    }
    for (int step : {10, 20}) expectOver(guide, step, top);
    for (int step : {11, 21}) expectOver(guide, step, picker->getEnsureButton());
    MainMenuLayer::removeLayer(picker);

    // The general detail's training button.
    setImageSize("MainView/0008_0027.png", engine::Size(160, 280));
    GeneralEquipmentLayer* general = GeneralEquipmentLayer::create();
    ASSERT_NE(general, nullptr);
    general->setGeneralID(3001);
    MainMenuLayer::addLayer(general, true);
    reply(23004);
    expectOver(guide, 18, general->getTrainingButton(1));
    MainMenuLayer::removeLayer(general);

    auto* store = StoreMainLayer::create(StoreMainLayer::kRecruitPage);
    ASSERT_NE(store, nullptr);
    MainMenuLayer::addLayer(store, false);
    reply(GeneralStoreLayer::kInfoMsg);
    auto* recruiting = testsupport::findFirstOf<GeneralStoreLayer>(store);
    ASSERT_NE(recruiting, nullptr);
    expectOver(guide, 6, recruiting->getSingleButton());
}

// The heavenly-book talks mark the two buttons of a stage card that has the book.
TEST_P(NewbieFramesTest, TheBookTalksLieOverTheStageCardsButtons) {
    MissionLayer* stages = showStages(missiontest::stageReply({missiontest::army(1, 1, 0, 1)}));
    const struct {
        CaseGuide* guide;
        int posts;  // to the step that marks the control
        const BaseButton* control;
    } cases[] = {
        {CaseGuide::create<TJGuideLayer1>(), 0, stages->getChallengeButton()},
        {CaseGuide::create<TJGuideLayer>(), 0, stages->getChallengeButton()},
        {CaseGuide::create<TJGuideLayer>(), 2, stages->getFightButton()},
    };
    for (const auto& c : cases) {
        ASSERT_NE(c.guide, nullptr);
        GameLayerManager::addTopLayer(c.guide);
        for (int i = 0; i < c.posts; ++i) post("ShowDuGuideMsg");
        expectOver(c.guide, c.control);
        c.guide->removeFromParentAndCleanup(true);
    }
}

INSTANTIATE_TEST_SUITE_P(DesignHeights, NewbieFramesTest, ::testing::Values(480.0f, 568.0f));

} // namespace
} // namespace guidetest
