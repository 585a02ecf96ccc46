/*
 * Checks how layers register for touches and keys as they enter and leave the running scene, and
 * what a LayerColor keeps of its creation values. A Harness supplies the scene and plays taps and
 * key presses. TouchLayers write the calls they receive as "name.event" into a shared list, so one
 * comparison checks both who was called and in which order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Touch.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/LayerColor.h"
#include "support/Harness.h"

using namespace engine;
using testsupport::Harness;

namespace {

using Events = std::vector<std::string>;

// Logs into a list that it does not own and that has to outlive it.
class TouchLayer : public Layer {
public:
    static TouchLayer* create(std::string name, Events* events) {
        auto* l = new TouchLayer();
        l->init();
        l->name = std::move(name);
        l->events = events;
        l->autorelease();
        return l;
    }
    // Returning true claims the touch, and without that claim no onTouchEnded would follow.
    bool onTouchBegan(Touch* t) override {
        events->push_back(name + ".began");
        return true;
    }
    void onTouchEnded(Touch*) override { events->push_back(name + ".ended"); }
    void onTouchesBegan(const std::vector<Touch*>& t) override { events->push_back(name + ".touches"); }
    void onKeyBack() override { events->push_back(name + ".back"); }
    void onKeyMenu() override { events->push_back(name + ".menu"); }

    std::string name;
    Events* events = nullptr;
};

TouchDispatcher* touches() { return Director::getInstance()->getTouchDispatcher(); }

} // namespace

TEST(Layer, RegistersAtEnterBeforeItsChildrenAndLeavesAtExit) {
    Harness h;
    Events ev;
    TouchLayer* outer = TouchLayer::create("outer", &ev);
    TouchLayer* inner = TouchLayer::create("inner", &ev);
    outer->setTouchEnabled(true);
    // Swallowing is on by default. Left on, the inner layer would claim the touch and the outer
    // one would not be asked.
    outer->setSwallowsTouches(false);
    inner->setTouchEnabled(true);
    inner->setSwallowsTouches(false);
    outer->addChild(inner);
    EXPECT_FALSE(touches()->isRegistered(outer));  // not running yet

    h.scene()->addChild(outer);
    // Same priority: the child registered later and is asked first.
    h.tap(Point(10, 10));
    EXPECT_EQ(ev, (Events{"inner.began", "outer.began", "inner.ended", "outer.ended"}));

    // The child exits along with its parent, so both registrations go.
    outer->removeFromParent();
    EXPECT_FALSE(touches()->isRegistered(outer));
    EXPECT_FALSE(touches()->isRegistered(inner));
}

TEST(Layer, DefaultRegistrationFollowsModePrioritySwallow) {
    Harness h;
    Events ev;
    TouchLayer* l = TouchLayer::create("l", &ev);
    EXPECT_FALSE(l->isTouchEnabled());
    EXPECT_EQ(l->getTouchMode(), TouchMode::OneByOne);
    EXPECT_EQ(l->getTouchPriority(), 0);
    EXPECT_TRUE(l->isSwallowsTouches());
    h.scene()->addChild(l);
    EXPECT_FALSE(touches()->isRegistered(l));

    l->setTouchEnabled(true);  // while running: at once
    auto reg = touches()->registrationOf(l);
    ASSERT_TRUE(reg);
    EXPECT_TRUE(reg->targeted);
    EXPECT_TRUE(reg->swallowsTouches);
    EXPECT_EQ(reg->priority, 0);

    // Changed while the layer is registered, so the new values have to reach the dispatcher
    // without a new enter.
    l->setTouchPriority(-128);
    l->setSwallowsTouches(false);
    reg = touches()->registrationOf(l);
    ASSERT_TRUE(reg);
    EXPECT_EQ(reg->priority, -128);
    EXPECT_FALSE(reg->swallowsTouches);

    l->setTouchMode(TouchMode::AllAtOnce);
    reg = touches()->registrationOf(l);
    ASSERT_TRUE(reg);
    EXPECT_FALSE(reg->targeted);
    // In this mode the tap arrives as a list through onTouchesBegan, and onTouchBegan is not
    // called. The layer does not log the end of such a touch, so one entry is expected.
    h.tap(Point(1, 1));
    EXPECT_EQ(ev, (Events{"l.touches"}));

    l->setTouchEnabled(false);
    EXPECT_FALSE(touches()->isRegistered(l));
}

TEST(Layer, CustomRegistrationIsUsedAtEveryEnter) {
    Harness h;
    struct Dialog : Layer {
        // Replaces the default registration, so -128 applies although the layer's own priority was
        // never set.
        void registerWithTouchDispatcher() override { touches()->addTargetedDelegate(this, -128, true); }
    };
    auto* d = new Dialog();
    d->init();
    d->setTouchEnabled(true);
    h.scene()->addChild(d);
    // The scene holds the dialog from here on, so the pointer stays usable.
    d->release();
    EXPECT_EQ(touches()->registrationOf(d)->priority, -128);
    // Called directly, the dialog stays in the tree and only its registration goes; onEnter then
    // runs the override again.
    d->onExit();
    EXPECT_FALSE(touches()->isRegistered(d));
    d->onEnter();
    EXPECT_EQ(touches()->registrationOf(d)->priority, -128);
}

TEST(Layer, KeypadGoesToEveryEnabledRunningLayer) {
    Harness h;
    Events ev;
    TouchLayer* a = TouchLayer::create("a", &ev);
    TouchLayer* b = TouchLayer::create("b", &ev);
    TouchLayer* c = TouchLayer::create("c", &ev);
    a->setKeypadEnabled(true);
    b->setKeypadEnabled(true);
    h.scene()->addChild(a);
    h.scene()->addChild(b);
    h.scene()->addChild(c);  // keypad off
    h.pressBack();
    h.pressMenu();
    EXPECT_EQ(ev, (Events{"a.back", "b.back", "a.menu", "b.menu"}));

    ev.clear();
    // Leaving the scene and switching the keypad on while running both count from the next key
    // press.
    b->removeFromParent();
    c->setKeypadEnabled(true);
    h.pressBack();
    EXPECT_EQ(ev, (Events{"a.back", "c.back"}));
}

TEST(LayerColor, KeepsColourOpacityAndSize) {
    Harness h;
    LayerColor* dim = LayerColor::create(Color4B(0, 0, 0, 100));
    ASSERT_NE(dim, nullptr);
    EXPECT_EQ(dim->getColor(), colors::black);
    EXPECT_EQ(dim->getOpacity(), 100);
    // Without a size it gets the same 320 by 480 as a plain Layer.
    EXPECT_EQ(dim->getContentSize(), Size(320, 480));
    LayerColor* bar = LayerColor::create(Color4B(10, 20, 30, 255), 50, 60);
    EXPECT_EQ(bar->getContentSize(), Size(50, 60));
    EXPECT_TRUE(bar->getColor4B() == Color4B(10, 20, 30, 255));
    EXPECT_EQ(bar->typeName(), "LayerColor");
}
