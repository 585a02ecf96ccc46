// The assault arena through bottom entry 2 against the fake game server: the
// opponent list and its rows, the challenge and the reload after the battle,
// the tabs, the energy label, help, and the protection purchase.
#include <gtest/gtest.h>

#include "base/GlobalData.h"
#include "base/SharedTags.h"
#include "engine/labels/LabelTTF.h"
#include "engine/platform/NotificationCenter.h"
#include "game/team/ArenaTestSupport.h"
#include "service/ServiceShowFAQInfoDialog.h"
#include "team/AssaultInfoBar.h"
#include "team/AssaultProtectDialog.h"
#include "team/AwardRankingLayer.h"
#include "team/BestboardMainLayer.h"
#include "ui/BaseButton.h"

namespace arenatest {
namespace {

const char* const kTwoOpponents = R"({"m":{"protectGold":0,"score":77,"data":[
    {"playerName":"甲","playerId":2001,"playerLevel":20,"rank":5,"isProtect":0,
     "generals":[{"name":"关羽","pic":"guanyu","quality":7}]},
    {"playerName":"本地主公","playerId":1024,"playerLevel":30,"rank":6,"isProtect":1}]}})";

std::string nameOf(AssaultInfoBar* bar) {
    // The first caption of the row is the name.
    for (engine::Node* c : bar->getChildren())
        if (auto* l = dynamic_cast<engine::LabelTTF*>(c)) return l->getString();
    return "";
}

using AssaultMainLayerTest = ArenaTest;

TEST_F(AssaultMainLayerTest, EntryTwoOpensTheListWithScoreEnergyAndSixRows) {
    GlobalData::Instance()->setenergy(20);
    GlobalData::Instance()->setmaxEnergy(50);
    AssaultMainLayer* a = openArena();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(hub()->getCurrentEntry(), MainMenuLayer::kArena);
    EXPECT_FLOAT_EQ(a->getClipHeight(), h() / 2 + 130);
    auto* list = inArena<AssaultLayer>();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getRecordCount(), 6);
    EXPECT_EQ(list->getTable()->numberOfCells(), 6);
    EXPECT_EQ(list->getScoreLabel()->getString(), "当前积分:1280");
    EXPECT_EQ(list->getEnergyLabel()->getString(), "精力:20/50");
    EXPECT_EQ(list->getEnergyLabel()->getPosition(), engine::Point(0.2f * w(), h() / 2 + 70));
    EXPECT_EQ(list->getProtectGold(), 20);
    // The first two records in the top rows; the protected one carries its mark.
    AssaultInfoBar* top = inCell<AssaultInfoBar>(list->getTable(), 5);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->getPlayerID(), 2001);
    EXPECT_NE(testsupport::findByText(top, "image:0008_0100.png"), nullptr);
    AssaultInfoBar* second = inCell<AssaultInfoBar>(list->getTable(), 4);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->getPlayerID(), 2002);
    EXPECT_EQ(testsupport::findAllByType(second, "BaseButton").size(), 1u);  // no general heads
    EXPECT_EQ(testsupport::findByText(second, "image:0008_0100.png"), nullptr);
}

TEST_F(AssaultMainLayerTest, TwoOpponentsFillTheTopOfFourCellsAndTheOwnEntryHasNoButton) {
    openArena();
    push(22003, kTwoOpponents);
    auto* list = inArena<AssaultLayer>();
    engine::TableView* table = list->getTable();
    ASSERT_EQ(table->numberOfCells(), 4);
    AssaultInfoBar* first = inCell<AssaultInfoBar>(table, 3);
    AssaultInfoBar* own = inCell<AssaultInfoBar>(table, 2);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(nameOf(first), "甲");
    ASSERT_NE(first->getChallengeButton(), nullptr);
    EXPECT_EQ(first->getChallengeButton()->getBtnName()->getString(), "讨     伐");
    EXPECT_EQ(nameOf(own), "本地主公(自己)");
    EXPECT_EQ(own->getChallengeButton(), nullptr);
    // The cells below them stay empty.
    table->setContentOffset(engine::Point(0, 0));
    ASSERT_NE(table->cellAtIndex(0), nullptr);
    EXPECT_EQ(inCell<AssaultInfoBar>(table, 0), nullptr);
    EXPECT_EQ(inCell<AssaultInfoBar>(table, 1), nullptr);
}

TEST_F(AssaultMainLayerTest, TheListDoesNotScrollWhileASoftGuideRuns) {
    openArena();
    EXPECT_TRUE(inArena<AssaultLayer>()->getTable()->isTouchEnabled());
    GlobalData::Instance()->setIsUnForceGuide(true);
    push(22003, kTwoOpponents);
    EXPECT_FALSE(inArena<AssaultLayer>()->getTable()->isTouchEnabled());
}

TEST_F(AssaultMainLayerTest, ARowDrawsAtMostFiveGeneralHeads) {
    openArena();
    std::string generals;
    for (int i = 0; i < 7; ++i)
        generals += std::string(i ? "," : "") + R"({"name":"将)" + std::to_string(i) + R"(","pic":"p)" +
                    std::to_string(i) + R"(","quality":3})";
    push(22003, R"({"m":{"data":[{"playerName":"甲","playerId":7,"generals":[)" + generals + "]}]}}");
    AssaultInfoBar* bar = inCell<AssaultInfoBar>(inArena<AssaultLayer>()->getTable(), 3);
    ASSERT_NE(bar, nullptr);
    // Five heads and the challenge button.
    EXPECT_EQ(testsupport::findAllByType(bar, "BaseButton").size(), 6u);
    EXPECT_NE(testsupport::findByText(bar, "将4"), nullptr);
    EXPECT_EQ(testsupport::findByText(bar, "将5"), nullptr);
}

TEST_F(AssaultMainLayerTest, AChallengeSendsThePlayerIdAndTheBattleReloadsTheList) {
    openArena();
    auto* list = inArena<AssaultLayer>();
    AssaultInfoBar* top = inCell<AssaultInfoBar>(list->getTable(), 5);
    ASSERT_NE(top, nullptr);
    const std::size_t guides = postCount("ShowDuGuideMsg");
    ASSERT_TRUE(tap(top->getChallengeButton()));
    EXPECT_EQ(argsOf(22006), (std::vector<std::string>{"2001"}));
    EXPECT_EQ(postCount("ShowDuGuideMsg"), guides + 1);
    // The hub plays the battle and posts "ASSAULT_LAYER_MSG": the list asks again.
    EXPECT_TRUE(waitForCommand(22003).has_value());
    EXPECT_GE(postCount("ASSAULT_LAYER_MSG"), 1u);
}

TEST_F(AssaultMainLayerTest, AChallengeButtonScrolledOutOfTheListDoesNotReact) {
    openArena();
    engine::TableView* table = inArena<AssaultLayer>()->getTable();
    // Half a row up: the top row's button leaves the list's visible area.
    table->setContentOffset(table->getContentOffset() + engine::Point(0, 60));
    harness().stepFrames(2);
    AssaultInfoBar* top = inCell<AssaultInfoBar>(table, 5);
    ASSERT_NE(top, nullptr);
    const engine::Point p = testsupport::Harness::worldCentre(top->getChallengeButton());
    ASSERT_GT(p.y, h() / 2 + 50);
    harness().tap(p);
    for (const auto& c : sent(3)) EXPECT_NE(c.id, 22006);
}

TEST_F(AssaultMainLayerTest, OtherTabsHideTheGuideOverlayAndTabZeroAsksAgainAndShowsIt) {
    openArena();
    engine::Node* overlay = engine::Node::create();
    mainLayer()->addChild(overlay, 0, SharedTags::kGuideOverlay);
    for (int other : {AssaultMainLayer::kLeaderboardTab, AssaultMainLayer::kRewardsTab}) {
        SCOPED_TRACE(other);
        showTab(other);
        EXPECT_EQ(arena()->getCurrentTab(), other);
        EXPECT_FALSE(overlay->isVisible());
        EXPECT_EQ(inArena<AssaultLayer>(), nullptr);
        EXPECT_NE(other == AssaultMainLayer::kRewardsTab ? static_cast<engine::Node*>(inArena<AwardRankingLayer>())
                                                         : inArena<BestboardMainLayer>(),
                  nullptr);
        ASSERT_TRUE(tap(arena()->getTabButton(AssaultMainLayer::kOpponentsTab)));
        EXPECT_TRUE(waitForCommand(22003).has_value());
        settle();
        EXPECT_TRUE(overlay->isVisible());
        EXPECT_NE(inArena<AssaultLayer>(), nullptr);
        EXPECT_EQ(arena()->getContent()->getChildrenCount(), 1u);
    }
}

TEST_F(AssaultMainLayerTest, TheEnergyLabelFollowsTheRefreshNotice) {
    openArena();
    GlobalData::Instance()->setenergy(7.4f);
    GlobalData::Instance()->setmaxEnergy(60);
    engine::NotificationCenter::getInstance()->postNotification("REFLESH_ASSAULT_LAYER_MSG");
    EXPECT_EQ(inArena<AssaultLayer>()->getEnergyLabel()->getString(), "精力:7/60");
}

TEST_F(AssaultMainLayerTest, HelpPostsTheGuideNoticeAndShowsTheText) {
    openArena();
    const std::size_t guides = postCount("ShowDuGuideMsg");
    ASSERT_TRUE(tap(arena()->getHelpButton()));
    settle();
    EXPECT_EQ(postCount("ShowDuGuideMsg"), guides + 1);
    auto* help = testsupport::findFirstOf<ServiceShowFAQInfoDialog>(harness().scene());
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->getParent(), harness().scene());
    EXPECT_NE(testsupport::findByTextContaining(help, "每次挑战消耗2点精力"), nullptr);
}

TEST_F(AssaultMainLayerTest, AProtectionAtAPriceAsksFirstAndAFreeOneIsBoughtAtOnce) {
    openArena();
    auto* list = inArena<AssaultLayer>();
    list->pressprotectBtn();
    auto* dialog = testsupport::findFirstOf<AssaultProtectDialog>(list);
    ASSERT_NE(dialog, nullptr);
    EXPECT_NE(testsupport::findByText(dialog, "开启保护需要花费20金币，是否开启？"), nullptr);
    for (const auto& c : sent(2)) EXPECT_NE(c.id, 22010);
    ASSERT_TRUE(tap(testsupport::findByText(dialog, "确定")->getParent()));
    EXPECT_TRUE(waitForCommand(22010).has_value());
    settle();
    EXPECT_EQ(testsupport::findFirstOf<AssaultProtectDialog>(list), nullptr);
    EXPECT_EQ(list->getProtectGold(), 40);  // the reply's next price; the list is not asked again

    push(22003, kTwoOpponents);  // protectGold 0
    list->pressprotectBtn();
    EXPECT_EQ(testsupport::findFirstOf<AssaultProtectDialog>(list), nullptr);
    EXPECT_TRUE(waitForCommand(22010).has_value());
}

TEST_F(AssaultMainLayerTest, ARefusedChallengeIsAToastAndTheListStays) {
    openArena();
    server.setAnswer(22006, R"({"m":{"message":"精力不足"}})", 1);
    auto* list = inArena<AssaultLayer>();
    ASSERT_TRUE(tap(inCell<AssaultInfoBar>(list->getTable(), 5)->getChallengeButton()));
    settle();
    EXPECT_EQ(toasts().back(), "精力不足");
    EXPECT_EQ(inArena<AssaultLayer>(), list);
    EXPECT_EQ(list->getRecordCount(), 6);
}

}  // namespace
}  // namespace arenatest
