// The hub against a loopback game server: replies reach covered screens,
// battle replies and soft-guide replies reach the hub, the home entry's
// request goes out, "元宝不足" opens the recharge prompt, and the hub comes
// up from the devserver's reply fixtures.
#include <gtest/gtest.h>

#include "GameHeadLayer.h"
#include "GameLayerManager.h"
#include "MainMenuLayer.h"
#include "base/GlobalData.h"
#include "engine/labels/LabelTTF.h"
#include "social/ChatBtn.h"
#include "social/ChatNewLayer.h"
#include "socket/InputMessage.h"
#include "store/MoneyNoticeLayer.h"
#include "support/GameScreenFixture.h"
#include "support/ProbeScreen.h"
#include "ui/BaseButton.h"

namespace {

using testsupport::ProbeScreen;

class HubLinkTest : public testsupport::GameScreenTest {};

TEST_F(HubLinkTest, ACoveredHubScreenStillGetsItsReplies) {
    ProbeScreen* below = ProbeScreen::create(30001);
    MainMenuLayer::addLayer(below, false);
    MainMenuLayer::addLayer(ProbeScreen::create(30002), false);
    push(30001, R"({"m":{"status":1}})");
    EXPECT_EQ(below->received, 1);
}

TEST_F(HubLinkTest, NotEnoughGoldFromTheServerOpensThePromptOnTheHub) {
    pushError(30010, "元宝不足");
    EXPECT_NE(dynamic_cast<MoneyNoticeLayer*>(MainMenuLayer::getTopLayer()), nullptr);
    EXPECT_FALSE(GameHeadLayer::getInstance()->isVisible());
    EXPECT_TRUE(toasts().empty());
    // Any other refusal is a toast.
    pushError(30010, "等级不足");
    EXPECT_EQ(toasts(), std::vector<std::string>{"等级不足"});
    EXPECT_NE(harness().findByType("GameMessBox"), nullptr);
}

TEST_F(HubLinkTest, AFloodOfOneErrorShowsOneToastAndATapAfterItReachesTheChatButton) {
    ChatBtn::create();
    auto* chat = dynamic_cast<ChatBtnLayer*>(harness().scene()->getChildByTag(ChatBtnLayer::kTag));
    ASSERT_NE(chat, nullptr);
    Json::Value body;
    body["m"]["message"] = "数据异常";
    std::string burst;
    for (int i = 0; i < 25; ++i) burst += testsupport::FakeGameServer::encodeReply(testsupport::reply(30010, testsupport::jsonText(body), 1));
    deliverRaw(server, burst);
    for (int i = 0; i < 25; ++i) {
        tick();
        EXPECT_EQ(testsupport::findAllByType(link(), "GameMessBox").size(), 1u) << i;
    }
    EXPECT_EQ(toasts().size(), 25u);
    harness().step(2.6f);
    EXPECT_TRUE(testsupport::findAllByType(link(), "GameMessBox").empty());
    ASSERT_TRUE(tap(chat->getButton()));
    EXPECT_NE(testsupport::findFirstOf<ChatNewLayer>(hub()), nullptr);
}

TEST_F(HubLinkTest, BattleAndGuideRepliesReachTheHub) {
    std::vector<int> battles;
    MainMenuLayer::setBattleRoute([&](MainMenuLayer*, InputMessage* msg, int status) { battles.push_back(status); });
    engine::Node* guide = engine::Node::create();
    guide->retain();
    MainMenuLayer::setGuideSource([guide](int num) { return num == 1002 ? guide : nullptr; });

    push(20018, R"({"m":{"status":1}})");
    EXPECT_EQ(postCount("FightReturnMsg"), 1u);
    push(22006, R"({"m":{"status":2}})");
    EXPECT_EQ(battles, (std::vector<int>{1, 2}));

    push(12006, R"({"m":{"guideNum":1002,"status":1}})");
    EXPECT_EQ(guide->getParent(), mainLayer());
    EXPECT_EQ(guide->getTag(), MainMenuLayer::kGuideTag);
    GameLayerManager::removeAllChild();
    guide->release();
}

TEST_F(HubLinkTest, TheHomeEntryAsksForSoftGuidesWithStepZero) {
    GlobalData::Instance()->setlevel(20);
    GlobalData::Instance()->setguideStep(2);
    hub()->mainLayer(hub()->getEntry(MainMenuLayer::kHome));
    auto cmd = waitForCommand(MainMenuLayer::kGuideRequestId);
    ASSERT_TRUE(cmd.has_value());
    EXPECT_TRUE(cmd->signatureValid);
    EXPECT_EQ(cmd->args, std::vector<std::string>{"0"});
    // The reply releases the busy lock.
    EXPECT_EQ(link()->getLockedId(), MainMenuLayer::kGuideRequestId);
    push(12006, R"({"m":{"guideNum":1007}})");
    EXPECT_EQ(link()->getLockedId(), -1);
}

// The server answers from the devserver's fixtures, so the hub comes up with
// the same player data as the desktop run.
class HubFromFixturesTest : public testsupport::GameScreenTest {
protected:
    bool answersFromFixtures() const override { return true; }
};

TEST_F(HubFromFixturesTest, TheHeadBarShowsTheFixturesPlayerData) {
    GameHeadLayer* head = GameHeadLayer::getInstance();
    // The reply's gold, which the fixture's update push repeats.
    EXPECT_EQ(head->getGoldLabel()->getString(), "5100");
    EXPECT_EQ(head->getNameLabel()->getString(), "本地主公");
    EXPECT_EQ(GlobalData::Instance()->getlevel(), 30);
    // The fixture's pushes came after the reply: the marquee and chat lines.
    EXPECT_GT(GlobalData::Instance()->marqueeTexts->count() + GlobalData::Instance()->systemChat->count(), 0u);
    std::vector<long long> asked;
    for (const testsupport::ReceivedCommand& c : server.commands()) asked.push_back(c.id);
    EXPECT_EQ(asked, (std::vector<long long>{11102, 19021, 10997}));
}

TEST_F(HubFromFixturesTest, ATestsOwnAnswerWinsOverTheFixture) {
    server.setAnswer(12006, R"({"m":{"message":"引导已关闭"}})", 1);
    GlobalData::Instance()->setlevel(20);
    hub()->mainLayer(hub()->getEntry(MainMenuLayer::kHome));
    ASSERT_TRUE(tickUntil([this] { return !toasts().empty(); }));
    EXPECT_EQ(toasts().back(), "引导已关闭");
    EXPECT_EQ(link()->getLockedId(), -1);
}

} // namespace
