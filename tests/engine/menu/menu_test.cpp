// Menus and their items under real touches: what is claimed, what is
// selected while the finger moves, what the release activates.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/input/Touch.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/menu/Menu.h"
#include "engine/menu/MenuItemSprite.h"
#include "engine/nodes/Layer.h"
#include "support/Harness.h"

using namespace engine;
using testsupport::Harness;

namespace {

// Records the tag of each activated item in order, then runs an optional hook with which a test
// can act from inside the callback.
class Target : public Ref {
public:
    void onItem(Ref* sender) {
        activated.push_back(static_cast<Node*>(sender)->getTag());
        // The tag is stored before the hook runs, because a hook may copy the list and then give
        // up this object.
        if (then) then(sender);
    }
    std::vector<int> activated;
    std::function<void(Ref*)> then;
};

// Behind the menu: counts the touches the menu let through.
class Behind : public Ref, public TouchDelegate {
public:
    bool onTouchBegan(Touch*) override {
        ++began;
        return true;
    }
    int began = 0;
};

// A 40 x 40 item centred on (x, 100).
MenuItem* makeItem(Target* target, int tag, float x) {
    MenuItem* item = MenuItem::create(target, menu_selector(Target::onItem));
    item->setContentSize(Size(40, 40));
    item->setPosition(x, 100);
    item->setTag(tag);
    return item;
}

// Two items in one menu, with a second touch delegate behind it. The fixture owns the references
// to target and behind that come from new; the menu and its items are plain pointers to objects
// the scene holds.
class MenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        target = new Target();
        a = makeItem(target, 1, 100);
        b = makeItem(target, 2, 200);
        menu = Menu::createWithItems({a, b});
        h.scene()->addChild(menu);
        behind = new Behind();
        h.touchDispatcher()->addTargetedDelegate(behind, 0, true);
    }
    void TearDown() override {
        // The delegate leaves the dispatcher and the items leave the scene before the objects they
        // point to are released.
        h.touchDispatcher()->removeDelegate(behind);
        h.scene()->removeAllChildrenWithCleanup(true);
        behind->release();
        // Null when a test has already released the target itself.
        if (target) target->release();
    }

    Harness h;
    Target* target = nullptr;
    Behind* behind = nullptr;
    Menu* menu = nullptr;
    MenuItem* a = nullptr;
    MenuItem* b = nullptr;
    // A covers x 80..120 and B x 180..220, both at y 80..120, so the third point lies on neither.
    const Point onA{100, 100}, onB{200, 100}, off{150, 300};
};

} // namespace

TEST_F(MenuTest, TheReleaseActivatesTheItemUnderTheFinger) {
    struct Case {
        const char* name;
        Point from, to;
        std::function<void()> prepare;
        std::vector<int> activated;
        // Whether the menu takes the touch at the press; moves is the number of steps between
        // press and release, and 0 goes straight to the release.
        bool claimed;
        int moves = 4;
    };
    const auto none = [] {};
    // The press decides who owns the touch and the release decides what is activated, so a drag
    // that starts outside activates nothing even if it ends on A. The edge row uses A's corner,
    // 100 + 20 on both axes, which still counts as inside.
    const Case cases[] = {
        {"press and release on an item", onA, onA, none, {1}, true},
        {"press on A, release on B", onA, onB, none, {2}, true},
        {"press on A, release on B without a move", onA, onB, none, {2}, true, 0},
        {"press outside, release on an item", off, onA, none, {}, false},
        {"press on an item, release outside", onA, off, none, {}, true},
        {"on the item's edge", Point(120, 120), Point(120, 120), none, {1}, true},
        {"disabled item", onA, onA, [this] { a->setEnabled(false); }, {}, false},
        {"invisible item", onA, onA, [this] { a->setVisible(false); }, {}, false},
        {"disabled menu", onA, onA, [this] { menu->setEnabled(false); }, {}, false},
        {"invisible ancestor", onA, onA, [this] { h.scene()->setVisible(false); }, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows share one menu, so all that a row's prepare may have switched off is switched
        // on again before the next prepare runs.
        for (MenuItem* item : {a, b}) {
            item->setEnabled(true);
            item->setVisible(true);
        }
        menu->setEnabled(true);
        h.scene()->setVisible(true);
        target->activated.clear();
        behind->began = 0;
        c.prepare();
        h.drag(c.from, c.to, c.moves);
        EXPECT_EQ(target->activated, c.activated);
        EXPECT_EQ(behind->began, c.claimed ? 0 : 1);  // a claimed touch is swallowed
        EXPECT_FALSE(a->isSelected());
        EXPECT_FALSE(b->isSelected());
        EXPECT_EQ(menu->getSelectedItem(), nullptr);
    }
}

TEST_F(MenuTest, MovingSelectsTheItemUnderTheFinger) {
    const int finger = h.press(onA);
    EXPECT_TRUE(a->isSelected());
    EXPECT_EQ(menu->getSelectedItem(), a);
    // Leaving the item only clears the selection. The menu keeps the touch, which is why the same
    // finger can select B afterwards.
    h.move(finger, off);
    EXPECT_FALSE(a->isSelected());
    EXPECT_EQ(menu->getSelectedItem(), nullptr);
    h.move(finger, onB);
    EXPECT_TRUE(b->isSelected());
    // A disabled item is left as the finger stays on it.
    b->setEnabled(false);
    EXPECT_FALSE(b->isSelected());
    // Moving to the same point makes the menu look again at what lies under the finger; the
    // disabled B no longer counts, so the release has nothing to activate.
    h.move(finger, onB);
    EXPECT_EQ(menu->getSelectedItem(), nullptr);
    h.release(finger, onB);
    EXPECT_TRUE(target->activated.empty());

    // A second finger while one is down is not the menu's; a cancelled touch
    // activates nothing.
    const int first = h.press(onA);
    const int second = h.press(onA);
    // The first press was claimed by the menu, so this one count comes from the second finger.
    EXPECT_EQ(behind->began, 1);
    // This finger ends on A, yet it is not the one the menu follows, so A is not activated.
    h.release(second, onA);
    h.cancel(first);
    EXPECT_FALSE(a->isSelected());
    EXPECT_TRUE(target->activated.empty());
}

TEST_F(MenuTest, AMenuThatLeavesOrIsReRegisteredForgetsTheTouch) {
    // Re-registered mid-touch (input switched off and on): the old touch ends
    // nowhere and the next one is taken.
    h.press(onA);
    menu->unregisterWithTouchDispatcher();
    menu->registerWithTouchDispatcher();
    EXPECT_FALSE(a->isSelected());
    // The first finger was never released. Had the menu still been waiting for it, this press
    // would be passed over like a second finger and B would not be activated.
    h.tap(onB);
    EXPECT_EQ(target->activated, std::vector<int>{2});

    h.press(onA);
    // The extra reference keeps the menu alive between leaving the scene and being added again; it
    // is given back once the scene holds the menu.
    menu->retain();
    menu->removeFromParent();
    EXPECT_FALSE(a->isSelected());
    h.scene()->addChild(menu);
    menu->release();
    h.tap(onA);
    EXPECT_EQ(target->activated, (std::vector<int>{2, 1}));
}

TEST_F(MenuTest, ACallbackMayRemoveItsMenuAndDropItsTarget) {
    // An item over A, added last, wins where they overlap.
    MenuItem* top = makeItem(target, 3, 110);
    menu->addChild(top);
    // The target is gone when the tap returns, so its list is copied out to be checked afterwards.
    std::vector<int> activated;
    target->then = [&](Ref*) {
        activated = target->activated;
        menu->removeFromParent();
        // Setting the member to null along with the release keeps TearDown from releasing the
        // target a second time.
        std::exchange(target, nullptr)->release();
    };
    // Pending autoreleases are settled before counting, so that the difference measured below
    // comes from the tap alone.
    AutoreleasePool::getInstance()->drain();
    const long live = Ref::liveCount();
    // This is (110, 100), the centre of the third item, which covers x 90..130, and also a point
    // inside A.
    h.tap(onA + Point(10, 0));
    EXPECT_EQ(activated, std::vector<int>{3});
    EXPECT_EQ(h.scene()->getChildrenCount(), 0u);
    AutoreleasePool::getInstance()->drain();
    EXPECT_EQ(Ref::liveCount(), live - 5);  // the menu, its three items and the target
}

TEST(MenuItemSprite, ShowsTheImageForItsState) {
    Harness h;
    Node* normal = Node::create();
    normal->setContentSize(Size(30, 20));
    Node* selected = Node::create();
    Node* disabled = Node::create();
    MenuItemSprite* item = MenuItemSprite::create(normal, selected, disabled, nullptr, nullptr);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getContentSize(), Size(30, 20));
    EXPECT_EQ(normal->getParent(), item);
    // Visibility in the order normal, selected, disabled.
    const auto shown = [&] {
        std::vector<bool> v;
        for (Node* n : {normal, selected, disabled}) v.push_back(n->isVisible());
        return v;
    };
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, false}));
    item->selected();
    EXPECT_EQ(shown(), (std::vector<bool>{false, true, false}));
    // Disabling a selected item also ends its selection, so the disabled image replaces the
    // selected one.
    item->setEnabled(false);
    EXPECT_FALSE(item->isSelected());
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, true}));
    item->setEnabled(true);
    // Taking the image away also detaches the old node from the item, as the parent check below
    // shows.
    item->setSelectedImage(nullptr);
    item->selected();
    // Without a selected image the normal one stays.
    EXPECT_EQ(shown()[0], true);
    EXPECT_EQ(selected->getParent(), nullptr);

    // The normal image is required; a selected one does not make up for it.
    EXPECT_EQ(MenuItemSprite::create(nullptr, selected, nullptr, nullptr), nullptr);
}
