// The weaving screen on the hub without a server: its touch band on both
// designs, the clip, the mail indicator, and the dialogs' wrapping and
// touch shield.
#include "support/OfflineHubTest.h"
#include "social/NewMsgNotice.h"
#include "support/NodeQuery.h"
#include "team/IsAddWeaveCountDialog.h"
#include "team/WeaveMainLayer.h"
#include "ui/BaseButton.h"
#include "ui/GameLabelTTF.h"

namespace {

using testsupport::OfflineHubTest;

class WeaveScreenTest : public OfflineHubTest, public testing::WithParamInterface<float> {
protected:
    void SetUp() override {
        OfflineHubTest::SetUp();
        startScene(GetParam());
        hub = startHub();
        startTouchProbe();
    }
    float h() const { return GetParam(); }
};

TEST_P(WeaveScreenTest, TheScreenTakesTheBandAboveTheBottomMenuAndHidesTheMailButton) {
    hub->showMailNotice();
    WeaveMainLayer* weave = WeaveMainLayer::create();
    MainMenuLayer::addLayer(weave, false);
    SocketDataAndLoad::unlockMsg(-1);  // no server: the lobby's request stays unanswered
    harness().step(0.1f);
    EXPECT_FALSE(hub->getNewMailMsgNotice()->isVisible());
    EXPECT_FLOAT_EQ(weave->getClipHeight(), h() / 2 + 128);
    const float bottom = h() == 568 ? 98 : 60;
    const float top = bottom + (h() == 568 ? 311 : 300);
    EXPECT_TRUE(passesThrough(engine::Point(160, bottom - 1)));
    EXPECT_FALSE(passesThrough(engine::Point(160, bottom)));
    EXPECT_FALSE(passesThrough(engine::Point(160, top)));
    EXPECT_TRUE(passesThrough(engine::Point(160, top + 1)));
    MainMenuLayer::removeLayer(weave);
    EXPECT_TRUE(hub->getNewMailMsgNotice()->isVisible());
}

TEST_P(WeaveScreenTest, ADialogWrapsItsQuestionAndShieldsEverythingBelow) {
    const std::string question(60, 'x');
    IsAddWeaveCountDialog* dialog = IsAddWeaveCountDialog::create(nullptr, nullptr, question);
    ASSERT_NE(dialog, nullptr);
    MainMenuLayer::addLayer(dialog, false);
    harness().step(0.1f);
    auto* text = testsupport::findFirstOf<GameLabelTTF>(dialog);
    ASSERT_NE(text, nullptr);
    EXPECT_LE(text->getContentSize().width, 240);
    EXPECT_GT(text->getContentSize().height, 12);  // more than one line
    EXPECT_FALSE(passesThrough(engine::Point(160, h() / 2)));
    EXPECT_FALSE(passesThrough(engine::Point(5, 5)));
    // Without an action the confirm button does nothing; "返 回" closes.
    harness().tapNode(dialog->getConfirmButton());
    EXPECT_NE(dialog->getParent(), nullptr);
    harness().tapNode(dialog->getBackButton());
    EXPECT_EQ(testsupport::findFirstOf<IsAddWeaveCountDialog>(hub), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Designs, WeaveScreenTest, testing::Values(480.0f, 568.0f));

} // namespace
