/*
 * Checks how GameLayer switches input for a whole subtree and how creating one clears overlays
 * from the main layer. Switching the flag walks the descendants, takes layers out of the touch and
 * keypad dispatchers or puts them back at their own priorities, and stops early where the flag
 * already has the wanted value. The tests count registrations and plant manual ones as markers, so
 * a marker that survives proves that a walk did not pass. The main layer is reached through a
 * provider function that reads g_main.
 */
#include <gtest/gtest.h>

#include <vector>

#include "WidgetTestSupport.h"
#include "base/GameLayer.h"
#include "base/GlobalData.h"
#include "engine/input/KeypadDispatcher.h"
#include "engine/views/ScrollView.h"

using widgettest::WidgetTest;

namespace {

// Counts its touch registrations.
class CountingLayer : public GameLayer {
public:
    static CountingLayer* create(int priority) {
        auto* l = new CountingLayer();
        l->init();
        l->autorelease();
        // Set before touch is enabled, so a registration made from then on carries this priority.
        l->setTouchPriority(priority);
        l->setTouchEnabled(true);
        l->setKeypadEnabled(true);
        return l;
    }
    void registerWithTouchDispatcher() override {
        ++registrations;
        // The base call does the real registration; without it the layer would count but never be
        // touched.
        GameLayer::registerWithTouchDispatcher();
    }
    int registrations = 0;
};

// The provider is a plain function pointer and cannot capture anything, so the node it returns has
// to live outside the fixture.
engine::Node* g_main = nullptr;
engine::Node* mainLayer() { return g_main; }

class GameLayerTest : public WidgetTest {
protected:
    void TearDown() override {
        // The provider stays installed after a test, so it must return null before the scene and
        // its nodes go away.
        g_main = nullptr;
        WidgetTest::TearDown();
    }
    engine::KeypadDispatcher* keys() const { return h.keypadDispatcher(); }
};

TEST_F(GameLayerTest, SwitchingInputWalksTheSubtreeOnce) {
    CountingLayer* screen = CountingLayer::create(-127);
    engine::Node* plain = engine::Node::create();
    engine::Layer* inner = engine::Layer::create();
    inner->setTouchPriority(-50);
    inner->setTouchEnabled(true);
    inner->setKeypadEnabled(true);
    // The plain node puts a non-layer between two layers, so the walk has to descend through it to
    // reach inner.
    plain->addChild(inner);
    screen->addChild(plain);
    CountingLayer* page = CountingLayer::create(-90);
    screen->addChild(page);
    engine::ScrollView* list = engine::ScrollView::create(engine::Size(100, 100));
    screen->addChild(list);
    BaseButton* button = BaseButton::create("btn.png", true);
    screen->addChild(button);
    h.scene()->addChild(screen);
    ASSERT_EQ(screen->registrations, 1);

    screen->setGameLayerTouch(false);
    EXPECT_FALSE(screen->getGameLayerTouch());
    EXPECT_FALSE(page->getGameLayerTouch());
    // The element type is spelled out because the four pointers have different types and none
    // could be deduced.
    for (engine::TouchDelegate* d : std::initializer_list<engine::TouchDelegate*>{screen, inner, page, list})
        EXPECT_FALSE(registered(d));
    EXPECT_FALSE(keys()->isRegistered(screen));
    EXPECT_FALSE(keys()->isRegistered(inner));
    // Buttons are not layers: they keep their registration.
    EXPECT_TRUE(registered(button));

    // A second switch with the same value does not walk.
    inner->registerWithTouchDispatcher();
    screen->setGameLayerTouch(false);
    EXPECT_TRUE(registered(inner));
    // Removes the marker, so that switching on starts with inner unregistered.
    inner->unregisterWithTouchDispatcher();

    screen->setGameLayerTouch(true);
    screen->setGameLayerTouch(true);
    // One registration from entering the scene and one from the first switch on; the repeated call
    // adds none.
    EXPECT_EQ(screen->registrations, 2);
    EXPECT_EQ(page->registrations, 2);
    EXPECT_EQ(priorityOf(screen), -127);
    EXPECT_EQ(priorityOf(inner), -50);
    EXPECT_EQ(priorityOf(page), -90);
    EXPECT_TRUE(registered(list));
    EXPECT_FALSE(touches()->registrationOf(list)->targeted);
    EXPECT_TRUE(keys()->isRegistered(inner));
    EXPECT_TRUE(keys()->isRegistered(page));

    // A child already off is left as it is by the walk that switches off.
    page->setGameLayerTouch(false);
    page->registerWithTouchDispatcher();
    screen->setGameLayerTouch(false);
    EXPECT_TRUE(registered(page));
    page->unregisterWithTouchDispatcher();

    // Entering the scene sets the flag again; a screen off the scene is not registered by a switch.
    screen->retain();
    screen->removeFromParentAndCleanup(false);
    screen->setGameLayerTouch(true);
    EXPECT_FALSE(registered(screen));
    // Switched off before entering, so the true flag seen below can only come from entering the
    // scene.
    screen->setGameLayerTouch(false);
    h.scene()->addChild(screen);
    screen->release();
    EXPECT_TRUE(screen->getGameLayerTouch());
    EXPECT_TRUE(registered(screen));
    EXPECT_TRUE(screen->isFull());
}

TEST_F(GameLayerTest, ANewLayerEndsTheGuideOverlaysUnlessAGuideKeepsThem) {
    // No main layer yet: nothing to do.
    GameLayer* early = new GameLayer();
    early->release();

    engine::Node* main = engine::Node::create();
    h.scene()->addChild(main);
    g_main = main;
    GameLayer::setMainLayerProvider(&mainLayer);
    main->addChild(engine::Node::create(), 0, 9455);
    main->addChild(engine::Node::create(), 0, 9477);

    // While the flag is on, a new layer leaves both tagged overlays in place; the same
    // construction with the flag off removes them.
    GlobalData::Instance()->setIsbowGuide(true);
    GameLayer* kept = new GameLayer();
    EXPECT_NE(main->getChildByTag(9455), nullptr);
    EXPECT_NE(main->getChildByTag(9477), nullptr);
    kept->release();

    GlobalData::Instance()->setIsbowGuide(false);
    GameLayer* ending = new GameLayer();
    EXPECT_EQ(main->getChildByTag(9455), nullptr);
    EXPECT_EQ(main->getChildByTag(9477), nullptr);
    ending->release();
}

} // namespace
