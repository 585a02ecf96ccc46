// GameBackLayer and PartVisibleLayer on the hub: their touch bands on both
// designs, the close button, the team button, the panel, and the clip.
#include "base/GameBackLayer.h"
#include "base/PartVisibleLayer.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/nodes/LayerColor.h"
#include "engine/nodes/RenderContext.h"
#include "engine/render/Canvas.h"
#include "support/OfflineHubTest.h"
#include "team/TeamButtonLayer.h"
#include "ui/BaseButton.h"

namespace {

using testsupport::OfflineHubTest;

// Gives the tests access to the close button and the panel, which the base class keeps to its
// subclasses.
class BackScreen : public GameBackLayer {
public:
    ENGINE_CREATE_FUNC(BackScreen)
    BaseButton* closeButton() const { return m_closeButton; }
    engine::Node* panel() const { return m_panel; }
    // Removing the panel from its parent may free it, so the pointer is cleared too;
    // setBgVisible() is later called on this screen and must find null there.
    void dropPanel() {
        if (m_panel) m_panel->removeFromParent();
        m_panel = nullptr;
    }
};

class PartScreen : public PartVisibleLayer {
public:
    ENGINE_CREATE_FUNC(PartScreen)
    using PartVisibleLayer::setClipHeight;
};

// Runs each test once per design. The parameter is the height of the scene, and the tests work out
// their expected lines from it.
class ScreenBasesTest : public OfflineHubTest, public testing::WithParamInterface<float> {
protected:
    void SetUp() override {
        OfflineHubTest::SetUp();
        startScene(GetParam());
        startHub();
        startTouchProbe();
    }
    float h() const { return GetParam(); }
};

TEST_P(ScreenBasesTest, GameBackLayerClaimsTheBandAboveTheBottomStrip) {
    MainMenuLayer::addLayer(BackScreen::create(), false);
    harness().step(0.1f);
    // The band starts at 98 on the 568 design and at 60 on the other. The line itself belongs to
    // the screen: the touch at 97 passes through, the one at 98 does not.
    const float line = h() == 568 ? 98 : 60;
    EXPECT_TRUE(passesThrough(engine::Point(160, line - 1)));
    EXPECT_FALSE(passesThrough(engine::Point(160, line)));
    EXPECT_FALSE(passesThrough(engine::Point(300, h() - 30)));
    // A point left of the window is still claimed, so on this side the band is not bounded by the
    // width.
    EXPECT_FALSE(passesThrough(engine::Point(-10, 200)));
    auto reg = harness().touchDispatcher()->registrationOf(
        static_cast<BackScreen*>(MainMenuLayer::getTopLayer()));
    ASSERT_TRUE(reg.has_value());
    EXPECT_EQ(reg->priority, GameBackLayer::kTouchPriority);
    EXPECT_TRUE(reg->swallowsTouches);
}

TEST_P(ScreenBasesTest, PartVisibleLayerLeavesTheHeadBarAndTheMenuAlone) {
    MainMenuLayer::addLayer(PartScreen::create(), false);
    harness().step(0.1f);
    const float bottom = h() == 568 ? 98 : 60;
    // Gives 98 + 311 = 409 on the tall design and 60 + 300 = 360 on the other. Both ends belong to
    // the band, so 409 is claimed and 410 passes through.
    const float top = bottom + (h() == 568 ? 311 : 300);
    EXPECT_TRUE(passesThrough(engine::Point(160, bottom - 1)));
    EXPECT_FALSE(passesThrough(engine::Point(160, bottom)));
    EXPECT_FALSE(passesThrough(engine::Point(160, top)));
    EXPECT_TRUE(passesThrough(engine::Point(160, top + 1)));
    EXPECT_TRUE(harness().logContains("PartVisibleLayer touch"));
}

TEST_P(ScreenBasesTest, PartVisibleLayerDrawsNothingAboveItsClip) {
    PartScreen* screen = PartScreen::create();
    // Covers the whole window in red at a high z order, so a pixel that stays empty was cut off by
    // the clip and not left unpainted.
    screen->addChild(engine::LayerColor::create(engine::Color4B(255, 0, 0, 255)), 200);
    EXPECT_FLOAT_EQ(screen->getClipHeight(), h() / 2 + 110);
    engine::Canvas canvas(320, static_cast<int>(h()));
    engine::RenderContext ctx(&canvas);
    screen->visit(ctx);
    // 350 on the 480 design and 394 on the 568 one. Rows count from 0 at the bottom, so with a
    // clip of 350 the last red row is 349 and row 350 is empty.
    const int clip = static_cast<int>(h() / 2 + 110);
    EXPECT_EQ(canvas.getPixel(10, clip - 1).a, 255);
    EXPECT_EQ(canvas.getPixel(10, clip).a, 0);
    EXPECT_EQ(canvas.getPixel(300, static_cast<int>(h()) - 1).a, 0);

    // A subclass's own clip height.
    screen->setClipHeight(100);
    // Needs a canvas of its own, since the first one still holds the red up to the old clip.
    engine::Canvas again(320, static_cast<int>(h()));
    engine::RenderContext ctx2(&again);
    screen->visit(ctx2);
    EXPECT_EQ(again.getPixel(10, 99).a, 255);
    EXPECT_EQ(again.getPixel(10, 100).a, 0);
}

// The tests compare the height with 568 and treat any other value as the short design, so a third
// height would need its own expected lines.
INSTANTIATE_TEST_SUITE_P(Designs, ScreenBasesTest, testing::Values(480.0f, 568.0f));

class BackLayerTest : public OfflineHubTest {
protected:
    void SetUp() override {
        OfflineHubTest::SetUp();
        startScene();
        startHub();
    }
};

TEST_F(BackLayerTest, TheCloseButtonRemovesTheScreenFromTheHub) {
    BackScreen* screen = BackScreen::create();
    MainMenuLayer::addLayer(screen, true);
    harness().step(0.1f);
    ASSERT_NE(screen->closeButton(), nullptr);
    EXPECT_EQ(screen->closeButton()->getBtnTouchWay(), kButtonTouchPress);
    ASSERT_TRUE(harness().tapNode(screen->closeButton()));
    // The screen was the one layer added, so nothing is on top once it is gone, and the head layer
    // must be showing.
    EXPECT_EQ(MainMenuLayer::getTopLayer(), nullptr);
    EXPECT_TRUE(GameHeadLayer::getInstance()->isVisible());
}

TEST_F(BackLayerTest, LayoutPanelAndTeamButton) {
    BackScreen* screen = BackScreen::create();
    ASSERT_NE(screen->panel(), nullptr);
    EXPECT_EQ(screen->panel()->getContentSize(), engine::Size(300, 302));
    EXPECT_EQ(screen->panel()->getPosition(), engine::Point(160, 240));
    screen->setBgVisible(false);
    EXPECT_FALSE(screen->panel()->isVisible());
    screen->setBgVisible(true);
    EXPECT_TRUE(screen->panel()->isVisible());
    // A subclass that drops its panel.
    screen->dropPanel();
    // There is no result to compare: the call must simply return when the panel is gone.
    screen->setBgVisible(false);

    TeamButtonLayer* team = nullptr;
    // The team button is found by its type among the children, as the screen offers no accessor
    // for it here.
    for (engine::Node* c : screen->getChildren())
        if (auto* t = dynamic_cast<TeamButtonLayer*>(c)) team = t;
    ASSERT_NE(team, nullptr);
    EXPECT_EQ(team->getPosition(), engine::Point(0, 110));
    EXPECT_EQ(team->getZOrder(), 1);

    // The flag is set before a second screen is created, because the first one already has its
    // button.
    GlobalData::Instance()->setshowTeamBtn(false);
    BackScreen* alone = BackScreen::create();
    for (engine::Node* c : alone->getChildren()) EXPECT_EQ(dynamic_cast<TeamButtonLayer*>(c), nullptr);
}

} // namespace
