// The picture button: it fires on the first contact inside its picture
// above the bottom 30 points, plays the click sound, ignores visibility and
// never takes the touch from the delegates behind it.
#include "legacy/ClickPicButton.h"

#include "engine/director/Director.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/nodes/Layer.h"
#include "engine/render/PlaceholderFactory.h"
#include "game/legacy/LegacyScreenTest.h"

namespace {

using engine::Point;

// A layer behind the button that claims every touch and counts its phases.
class TouchProbe : public engine::Layer {
public:
    ENGINE_CREATE_FUNC(TouchProbe)
    bool onTouchBegan(engine::Touch*) override {
        ++began;
        return true;
    }
    void onTouchEnded(engine::Touch*) override { ++ended; }
    int began = 0;
    int ended = 0;
};

class ClickPicButtonTest : public legacytest::LegacyTest {
protected:
    void SetUp() override {
        setImageSize("daqiao.jpg", engine::Size(100, 120));
        setImageSize("b_guanyu.jpg", engine::Size(60, 200));
        LegacyTest::SetUp();
        screen = testsupport::Opener::create();
        probe = TouchProbe::create();
        probe->setTouchPriority(0);
        probe->setTouchEnabled(true);
        screen->addChild(probe);
        button = ClickPicButton::create("daqiao.jpg", false, screen, event_selector(testsupport::Opener::onEvent));
        ASSERT_NE(button, nullptr);
        // Bottom-left corner at (100, 100): the picture spans 100-200 x 100-220.
        button->setAnchorPoint(Point(0, 0));
        button->setPosition(100, 100);
        screen->addChild(button);
        open(screen);
    }
    testsupport::Opener* screen = nullptr;
    TouchProbe* probe = nullptr;
    ClickPicButton* button = nullptr;
};

TEST_F(ClickPicButtonTest, FiresOnContactAboveTheBottomBandAndLetsTheTouchGoOn) {
    EXPECT_EQ(priorityOf(button), -127);
    struct Case {
        const char* what;
        Point at;
        bool enabled;
        bool visible;
        bool fires;
    };
    const Case cases[] = {
        {"inside", Point(150, 200), true, true, true},
        {"just above the band", Point(150, 130), true, true, true},
        {"bottom 30 points", Point(150, 129), true, true, false},
        {"outside", Point(250, 200), true, true, false},
        {"disabled", Point(150, 200), false, true, false},
        {"hidden", Point(150, 200), true, false, true},
    };
    for (const Case& c : cases) {
        screen->senders.clear();
        screen->events.clear();
        const std::size_t sounds = effects("Music/BUTTON.ogg");
        probe->began = probe->ended = 0;
        button->setBtnIsWork(c.enabled);
        button->setVisible(c.visible);
        const int id = harness().press(c.at);
        // It fires on the press, before any release.
        EXPECT_EQ(screen->senders.size(), c.fires ? 1u : 0u) << c.what;
        harness().release(id, c.at);
        if (c.fires) {
            EXPECT_EQ(screen->senders[0], button) << c.what;
            EXPECT_EQ(screen->events[0], ClickPicButton::kEvent) << c.what;
        }
        EXPECT_EQ(effects("Music/BUTTON.ogg") - sounds, c.fires ? 1u : 0u) << c.what;
        // The touch still reaches the delegate behind, begin and end.
        EXPECT_EQ(probe->began, 1) << c.what;
        EXPECT_EQ(probe->ended, 1) << c.what;
    }
}

TEST_F(ClickPicButtonTest, ANewPictureMovesTheHitBoxAndTheButtonLeavesTheDispatcherWithTheScene) {
    button->showPicture("b_guanyu.jpg");
    EXPECT_EQ(button->getImageName(), "b_guanyu.jpg");
    EXPECT_EQ(button->getContentSize(), engine::Size(60, 200));
    harness().tap(Point(180, 200));  // inside the old picture only
    EXPECT_TRUE(screen->senders.empty());
    harness().tap(Point(130, 290));  // above the old picture, inside the new one
    EXPECT_EQ(screen->senders.size(), 1u);
    // A picture that cannot be loaded keeps the current one.
    engine::PlaceholderFactory::setEnabled(false);
    button->showPicture("nothing-here.jpg");
    EXPECT_EQ(button->getImageName(), "b_guanyu.jpg");

    EXPECT_EQ(ClickPicButton::create("nothing-here.jpg", false, nullptr, nullptr), nullptr);
    button->removeFromParentAndCleanup(true);
    EXPECT_FALSE(isRegistered(button));
}

} // namespace
