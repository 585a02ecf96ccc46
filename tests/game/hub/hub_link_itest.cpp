// The hub against a loopback game server: replies reach covered screens,
// battle replies and soft-guide replies reach the hub, the home entry's
// request goes out, and "元宝不足" opens the recharge prompt.
#include <chrono>
#include <thread>

#include "game/hub/ScreenTestSupport.h"
#include "game/hub/ServerLink.h"
#include "store/MoneyNoticeLayer.h"
#include "support/FakeGameServer.h"
#include "ui/BaseButton.h"

using namespace std::chrono_literals;

namespace screentest {
namespace {

using testsupport::FakeGameServer;
using testsupport::reply;
using testsupport::ServerReply;

class HubLinkTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        startScene();
        hub = startHub();
        link = std::make_unique<ServerLink>(harness());
        link->connect();
    }
    void TearDown() override {
        link.reset();
        ScreenTest::TearDown();
    }
    bool tickUntil(const std::function<bool()>& pred) { return link->tickUntil(pred); }
    void deliver(const ServerReply& r, const std::function<bool()>& done) { link->deliver(r, done); }
    std::optional<testsupport::ReceivedCommand> commandWithId(long long id) { return link->commandWithId(id); }

    std::unique_ptr<ServerLink> link;
    MainMenuLayer* hub = nullptr;
};

TEST_F(HubLinkTest, ACoveredHubScreenStillGetsItsReplies) {
    ProbeScreen* below = ProbeScreen::create(30001);
    MainMenuLayer::addLayer(below, false);
    MainMenuLayer::addLayer(ProbeScreen::create(30002), false);
    deliver(reply(30001, R"({"m":{"status":1}})"), [&] { return below->received == 1; });
    EXPECT_EQ(below->received, 1);
}

TEST_F(HubLinkTest, NotEnoughGoldFromTheServerOpensThePromptOnTheHub) {
    deliver(reply(30010, R"({"m":{"message":"元宝不足"}})", 1),
            [] { return dynamic_cast<MoneyNoticeLayer*>(MainMenuLayer::getTopLayer()) != nullptr; });
    EXPECT_FALSE(GameHeadLayer::getInstance()->isVisible());
    // Any other refusal is a toast.
    deliver(reply(30010, R"({"m":{"message":"等级不足"}})", 1),
            [this] { return harness().findByType("GameMessBox") != nullptr; });
}

TEST_F(HubLinkTest, BattleAndGuideRepliesReachTheHub) {
    std::vector<int> battles;
    MainMenuLayer::setBattleRoute([&](MainMenuLayer*, InputMessage* msg, int status) { battles.push_back(status); });
    engine::Node* guide = engine::Node::create();
    guide->retain();
    MainMenuLayer::setGuideSource([guide](int num) { return num == 1002 ? guide : nullptr; });

    deliver(reply(20018, R"({"m":{"status":1}})"), [&] { return battles.size() == 1; });
    EXPECT_EQ(postedCount("FightReturnMsg"), 1);
    deliver(reply(22006, R"({"m":{"status":2}})"), [&] { return battles.size() == 2; });
    EXPECT_EQ(battles, (std::vector<int>{1, 2}));

    deliver(reply(12006, R"({"m":{"guideNum":1002,"status":1}})"), [&] { return guide->getParent() != nullptr; });
    EXPECT_EQ(guide->getParent(), mainLayer());
    EXPECT_EQ(guide->getTag(), MainMenuLayer::kGuideTag);
    GameLayerManager::removeAllChild();
    guide->release();
}

TEST_F(HubLinkTest, TheHomeEntryAsksForSoftGuidesWithStepZero) {
    GlobalData::Instance()->setlevel(20);
    GlobalData::Instance()->setguideStep(2);
    hub->mainLayer(hub->getEntry(MainMenuLayer::kHome));
    auto cmd = commandWithId(MainMenuLayer::kGuideRequestId);
    ASSERT_TRUE(cmd.has_value());
    EXPECT_TRUE(cmd->signatureValid);
    EXPECT_EQ(cmd->args, std::vector<std::string>{"0"});
    // The reply releases the busy lock.
    EXPECT_EQ(SocketDataAndLoad::Instance()->getLockedId(), MainMenuLayer::kGuideRequestId);
    deliver(reply(12006, R"({"m":{"guideNum":1007}})"),
            [] { return SocketDataAndLoad::Instance()->getLockedId() == -1; });
}

} // namespace
} // namespace screentest
