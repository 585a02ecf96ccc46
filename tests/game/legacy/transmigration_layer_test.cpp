// The rebirth tab: fixed demonstration content whatever general it is
// given, the help button changing nothing, the preview that closes only by
// its close button and the result overlay that any tap closes.
#include "legacy/TransmigrationLayer.h"

#include "base/GameBackLayer.h"
#include "engine/nodes/Layer.h"
#include "game/legacy/LegacyScreenTest.h"
#include "general/GeneralMainLayer.h"
#include "legacy/PreviewDialog.h"
#include "legacy/ResultLayer.h"
#include "socket/SocketDataAndLoad.h"
#include "ui/RadioButton.h"
#include "ui/GameLabelTTF.h"

namespace {

// The tab's screen: a full-screen hub screen that holds the page.
class Host : public GameBackLayer {
public:
    ENGINE_CREATE_FUNC(Host)
};

class TransmigrationLayerTest : public legacytest::LegacyTest {
protected:
    void SetUp() override {
        LegacyTest::SetUp();
        host = open(Host::create());
        page = TransmigrationLayer::create();
        ASSERT_NE(page, nullptr);
        host->addChild(page, 1);
        harness().step(0.05f);
        clearSent();
    }
    Host* host = nullptr;
    TransmigrationLayer* page = nullptr;
};

TEST_F(TransmigrationLayerTest, TheSameFixedContentForEveryGeneral) {
    for (int general : {3001, -1, 0}) {
        page->sendMsgGetInfo(general);
        engine::Layer* content = page->getContent();
        EXPECT_EQ(count(content, "未\n转\n生"), 1u);
        EXPECT_EQ(count(content, "1\n转"), 1u);
        EXPECT_EQ(count(content, "image:WJ/KP/b_wj_caiyan.jpg"), 1u);
        EXPECT_EQ(count(content, "image:SC/4000001.jpg"), 1u);
        GameLabelTTF* cost = testsupport::findFirstOf<GameLabelTTF>(content);
        ASSERT_NE(cost, nullptr);
        EXPECT_NE(cost->getText().find(">99</font>" + std::string(12, ' ')), std::string::npos);
        engine::LabelTTF* owned = labelWithText(cost, "22");
        ASSERT_NE(owned, nullptr);
        EXPECT_EQ(owned->getColor(), (engine::Color3B{255, 0, 0}));
    }
    EXPECT_TRUE(hooks.sent.empty());

    // The help button only logs.
    const std::size_t children = page->getContent()->getChildrenCount();
    ASSERT_TRUE(tapAfterFrame(page->getButton(TransmigrationLayer::kHelpId)));
    EXPECT_EQ(MainMenuLayer::getTopLayer(), host);
    EXPECT_EQ(page->getContent()->getChildrenCount(), children);
    EXPECT_TRUE(hooks.sent.empty());
    // Laying the content out again does not stack it.
    page->getMsgInitLayer();
    EXPECT_EQ(page->getContent()->getChildrenCount(), children);
}

TEST_F(TransmigrationLayerTest, ThePreviewClosesOnlyByItsCloseButton) {
    ASSERT_TRUE(tapAfterFrame(page->getButton(TransmigrationLayer::kPreviewId)));
    auto* preview = dynamic_cast<PreviewDialog*>(MainMenuLayer::getTopLayer());
    ASSERT_NE(preview, nullptr);
    keep(preview);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(count(preview, std::to_string(i) + "转: 属性+20 血量+200 等级上限: 120"), 1u) << i;
    // A tap on the page's confirm under it neither closes it nor gets through.
    ASSERT_TRUE(tapAfterFrame(page->getButton(TransmigrationLayer::kConfirmId)));
    EXPECT_EQ(MainMenuLayer::getTopLayer(), preview);
    harness().tap(engine::Point(5, 5));
    EXPECT_EQ(MainMenuLayer::getTopLayer(), preview);
    ASSERT_TRUE(tapAfterFrame(preview->getCloseButton()));
    EXPECT_EQ(preview->getParent(), nullptr);
    EXPECT_EQ(MainMenuLayer::getTopLayer(), host);
}

TEST_F(TransmigrationLayerTest, TheResultOverlayClosesOnAnyTap) {
    ASSERT_TRUE(tapAfterFrame(page->getButton(TransmigrationLayer::kConfirmId)));
    auto* overlay = dynamic_cast<ResultLayer*>(MainMenuLayer::getTopLayer());
    ASSERT_NE(overlay, nullptr);
    keep(overlay);
    for (const char* line : {"血量: +300", "统: +300", "勇: +300", "治: +300"}) EXPECT_EQ(count(overlay, line), 1u) << line;
    // The tap lands on the preview button below: only the overlay goes.
    ASSERT_TRUE(tapAfterFrame(page->getButton(TransmigrationLayer::kPreviewId)));
    EXPECT_EQ(overlay->getParent(), nullptr);
    EXPECT_EQ(MainMenuLayer::getTopLayer(), host);
}

// Only a caller of the training screen's tab handler with id 3 reaches the
// page: the tab buttons carry 0 to 2.
TEST_F(TransmigrationLayerTest, TheTrainingScreensCaseThreeShowsThePage) {
    GeneralMainLayer* training = open(GeneralMainLayer::create(3001, 1));
    ASSERT_NE(training, nullptr);
    for (int id = 0; id < GeneralMainLayer::kTabCount; ++id) EXPECT_EQ(training->getTabButton(id)->getID(), id);
    BaseButton* hidden = BaseButton::create("0002_0004.png", "0002_0004.png", true);
    ASSERT_NE(hidden, nullptr);
    hidden->setID(GeneralMainLayer::kRebirthTab);
    clearSent();
    training->selectLayer(hidden, 0);
    auto* rebirth = dynamic_cast<TransmigrationLayer*>(training->getContent());
    ASSERT_NE(rebirth, nullptr);
    EXPECT_EQ(count(rebirth, "image:WJ/KP/b_wj_caiyan.jpg"), 1u);
    EXPECT_TRUE(hooks.sent.empty());
}

} // namespace
