// The campaign over a loopback game server: the hub's entry, the replies of
// the devserver's fixtures, and a won battle that brings the player back to
// the stage fought.
#include <gtest/gtest.h>

#include "fight/GameFight.h"
#include "game/mission/MissionTestSupport.h"
#include "mission/MagicalInfoLayer.h"
#include "mission/MagicalLayer.h"
#include "ui/MyTabelViewEx.h"

namespace missiontest {
namespace {

class CampaignOverTheWireTest : public CampaignLinkTest {};

TEST_F(CampaignOverTheWireTest, AWonFightReopensOnTheStageFought) {
    // All three stages cleared: the campaign opens on the reward card and
    // comes back to a remembered stage.
    Json::Value stages = fixtureReply(20003);
    stages["m"]["armys"][2]["attackable"] = 1;
    stages["m"]["armys"][2]["evaluate"] = 2;
    MissionMainLayer* screen = openCampaign(fixtureReply(20002), stages);
    ASSERT_NE(screen, nullptr);
    ASSERT_NE(screen->getMissionLayer(), nullptr);
    EXPECT_EQ(screen->getMissionLayer()->getCurrentIndex(), 6);

    // A drag of two cards to the right settles on the second stage.
    harness().drag(engine::Point(100, h() / 2), engine::Point(228, h() / 2), 16);
    harness().step(0.3f);
    // Held, so that the next carousel cannot take its place in memory.
    engine::RefPtr<MissionLayer> carousel = screen->getMissionLayer();
    ASSERT_EQ(carousel->getCurrentIndex(), 4);
    ASSERT_NE(carousel->getFightButton(), nullptr);
    ASSERT_TRUE(harness().tapNode(carousel->getFightButton()));
    EXPECT_EQ(argsOf(20019), (std::vector<std::string>{"10302"}));
    EXPECT_EQ(screen->getRememberedIndex(), 4);

    // The server's battle: the hub plays it and the campaign reloads.
    answer(20019, fixtureReply(20019), [this] { return fight() != nullptr; });
    EXPECT_EQ(argsOf(MissionMainLayer::kPowerListMsg), (std::vector<std::string>{"0"}));
    answer(MissionMainLayer::kPowerListMsg, fixtureReply(20002), [this] { return !lockedOn(20002); });
    EXPECT_EQ(argsOf(MissionMainLayer::kStageListMsg), (std::vector<std::string>{"103"}));
    answer(MissionMainLayer::kStageListMsg, stages, [&] { return screen->getMissionLayer() != carousel; });
    ASSERT_NE(screen->getMissionLayer(), nullptr);
    EXPECT_EQ(screen->getMissionLayer()->getCurrentIndex(), 4);
    EXPECT_EQ(screen->getMissionLayer()->getCurrentStageId(), 10302);
}

TEST_F(CampaignOverTheWireTest, TheExtraChallengesBattleClosesIt) {
    MissionMainLayer* screen = openCampaign();
    ASSERT_NE(screen, nullptr);
    MissionLayer* carousel = screen->getMissionLayer();
    ASSERT_EQ(carousel->getCurrentStageId(), 10302);
    harness().stepFrames(1);
    ASSERT_TRUE(harness().tapNode(carousel->getChallengeButton()));
    EXPECT_EQ(argsOf(MagicalLayer::kListMsg), (std::vector<std::string>{"10302"}));
    auto* challenge = dynamic_cast<MagicalLayer*>(hub->getChildByTag(MagicalLayer::kHubTag));
    ASSERT_NE(challenge, nullptr);
    answer(MagicalLayer::kListMsg, fixtureReply(20016), [this] { return !lockedOn(MagicalLayer::kListMsg); });
    challenge->lookInfo(testsupport::findByTag(challenge, 10111), 0);
    EXPECT_EQ(argsOf(MagicalLayer::kCardMsg), (std::vector<std::string>{"10302", "25"}));
    answer(MagicalLayer::kCardMsg, fixtureReply(20017), [this] { return !lockedOn(MagicalLayer::kCardMsg); });
    auto* card = testsupport::findFirstOf<MagicalInfoLayer>(hub);
    ASSERT_NE(card, nullptr);
    card->goButton(nullptr, 0);
    EXPECT_EQ(argsOf(20018), (std::vector<std::string>{"10302", "25"}));
    answer(20018, fixtureReply(20018), [this] { return fight() != nullptr; });
    EXPECT_EQ(hub->getChildByTag(MagicalLayer::kHubTag), nullptr);
    EXPECT_EQ(testsupport::findFirstOf<MagicalInfoLayer>(hub), nullptr) << "the hub closed the dialogs";
    EXPECT_TRUE(command(MissionMainLayer::kPowerListMsg).has_value());
}

} // namespace
} // namespace missiontest
