// The guides over the wire: the newbie guide's report-and-advance cycle
// with a game server (an error reply leaves the step), the devserver's
// soft-guide layer as the hub meets it (the newbie-guide layer is walked in
// newbie_guide_walk_itest.cpp), and the activation report reaching a
// platform with the Java stand-in's address.
#include "GameLayerManager.h"
#include "base/GlobalData.h"
#include "base/SharedTags.h"
#include "engine/menu/MenuItemSprite.h"
#include "engine/platform/NotificationCenter.h"
#include "guide/GuideLayer.h"
#include "guide/WeiwangGuideLayer.h"
#include "support/FakePlatformFixture.h"
#include "support/GameScreenFixture.h"
#include "support/NodeQuery.h"

namespace {

class GuideLinkTest : public testsupport::GameScreenTest {
protected:
    void typeOut(const GuideLayer* guide) {
        for (int i = 0; i < 600 && guide->isTyping(); ++i) harness().stepFrames(1);
    }
};

TEST_F(GuideLinkTest, ReportsGoOutLockedAndOnlyTheReplyMovesTheGuide) {
    push(11102, R"({"m":{"playerName":"本地主公","playerLevel":3,"guideStep":7}})");
    GuideLayer* guide = GuideLayer::existing();
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(guide->getParent(), mainLayer());
    typeOut(guide);
    // The marked control: the home entry.
    ASSERT_TRUE(tap(hub()->getMenuItem(MainMenuLayer::kHome)));
    auto report = waitForCommand(GuideLayer::kStepMsg);
    ASSERT_TRUE(report.has_value());
    EXPECT_EQ(report->args, std::vector<std::string>{"7"});
    EXPECT_TRUE(report->signatureValid);
    EXPECT_EQ(link()->getLockedId(), GuideLayer::kStepMsg);
    // No soft-guide request while the newbie guide runs.
    for (const auto& c : server.commands()) EXPECT_NE(c.id, 12006);
    push(GuideLayer::kStepMsg, R"({"m":{"status":1}})");
    EXPECT_EQ(guide->getStep(), 8);
    EXPECT_EQ(link()->getLockedId(), -1);

    // An error reply: the toast, and the same step to report again.
    engine::NotificationCenter::getInstance()->postNotification("GuideMsg");
    ASSERT_TRUE(waitForCommand(GuideLayer::kStepMsg).has_value());
    pushError(GuideLayer::kStepMsg, "引导步骤有误");
    EXPECT_EQ(guide->getStep(), 8);
    ASSERT_FALSE(toasts().empty());
    EXPECT_EQ(toasts().back(), "引导步骤有误");
    engine::NotificationCenter::getInstance()->postNotification("GuideMsg");
    report = waitForCommand(GuideLayer::kStepMsg);
    ASSERT_TRUE(report.has_value());
    EXPECT_EQ(report->args, std::vector<std::string>{"8"});
}

class SoftVariantTest : public testsupport::GameScreenTest {
protected:
    bool answersFromFixtures() const override { return true; }
    std::vector<std::string> fixtureVariants() const override { return {"soft-guide"}; }
};

TEST_F(SoftVariantTest, TheHomeEntryAsksAndThePrestigeGuideCoversTheWindow) {
    static_cast<void>(closeNoticeBoard());
    ASSERT_TRUE(tickUntil([this] { return link()->getLockedId() == -1; }, 1000));
    ASSERT_TRUE(tap(hub()->getMenuItem(MainMenuLayer::kHome)));
    auto request = waitForCommand(12006);
    ASSERT_TRUE(request.has_value());
    EXPECT_EQ(request->args, std::vector<std::string>{"0"});
    ASSERT_TRUE(tickUntil([this] { return mainLayer()->getChildByTag(SharedTags::kWideGuideOverlay) != nullptr; }));
    auto* guide = dynamic_cast<WeiwangGuideLayer*>(mainLayer()->getChildByTag(SharedTags::kWideGuideOverlay));
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(guide->getStep(), 1);
    EXPECT_NE(testsupport::findByTextContaining(guide, "威望功能开启"), nullptr);
}

class ActivationReportTest : public testsupport::FakePlatformTest {};

TEST_F(ActivationReportTest, Step1PostsTheShellsAddressToThePlatformOnly) {
    ASSERT_TRUE(useJvm());
    GlobalData::Instance()->playerData["guideStep"] = 1;
    GuideLayer* guide = GuideLayer::getInstance();
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(guide->getStep(), 1);
    ASSERT_TRUE(stepUntil([this] { return platform().count("advertizer/activity") == 1; }));
    const testsupport::PlatformRequest request = platform().requests("advertizer/activity").front();
    EXPECT_EQ(request.fields, (std::vector<std::pair<std::string, std::string>>{{"mac", "aa:bb:cc:dd:ee:ff"}}));
    EXPECT_TRUE(request.contentTypeOk);
    EXPECT_EQ(request.status, 200);
    EXPECT_NE(javaCalls().find("getMACAddress()"), std::string::npos);
    // The form body stays out of the log, and the reply changes nothing.
    for (const std::string& line : harness().logLines()) EXPECT_EQ(line.find("aa:bb:cc:dd:ee:ff"), std::string::npos) << line;
    settle();
    EXPECT_EQ(guide->getStep(), 1);
    EXPECT_EQ(platform().requests().size(), 1u);
}

} // namespace
