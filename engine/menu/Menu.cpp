/*
 * Turns one touch at a time into selection and activation of menu items. onTouchBegan() claims a
 * touch that lands on a usable item, moves shift the selection through select(), and the end of
 * the touch activates the item under it. m_tracking marks a claimed touch and m_selected holds the
 * item under it; dropTouch() clears both on cancel, exit, disabling or a new registration.
 */
#include "engine/menu/Menu.h"

#include <utility>

#include "engine/director/Director.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchDispatcher.h"

namespace engine {

Menu* Menu::create() { return createWithItems({}); }

Menu* Menu::createWithItem(MenuItem* item) { return createWithItems({item}); }

Menu* Menu::createWithItems(const std::vector<MenuItem*>& items) {
    auto* menu = new Menu();
    if (menu->initWithItems(items)) {
        menu->autorelease();
        return menu;
    }
    delete menu;
    return nullptr;
}

bool Menu::init() { return initWithItems({}); }

bool Menu::initWithItems(const std::vector<MenuItem*>& items) {
    if (!Layer::init()) return false;
    m_touchPriority = kDefaultTouchPriority;
    m_swallowsTouches = true;
    m_touchEnabled = true;
    for (MenuItem* item : items) {
        if (item) addChild(item);
    }
    return true;
}

void Menu::setEnabled(bool enabled) {
    m_enabled = enabled;
    if (!enabled) dropTouch();
}

void Menu::registerWithTouchDispatcher() {
    // A fresh registration has no touch of the old one.
    dropTouch();
    Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, m_touchPriority, m_swallowsTouches);
}

bool Menu::isShown() const {
    for (const Node* n = this; n; n = n->getParent()) {
        if (!n->isVisible()) return false;
    }
    return true;
}

MenuItem* Menu::itemForTouch(const Touch* touch) const {
    const Point world = touch->getLocation();
    // Goes from the last child to the first, so that the item on top is found before those it
    // covers.
    for (auto it = m_children.rbegin(); it != m_children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (item && item->isVisible() && item->isEnabled() && item->containsWorldPoint(world)) return item;
    }
    return nullptr;
}

void Menu::select(MenuItem* item) {
    if (item == m_selected) return;
    // The old item is held and the member already updated before the callbacks run, so
    // getSelectedItem() gives the new item inside unselected() and selected().
    RefPtr<MenuItem> old = std::move(m_selected);
    m_selected = item;
    if (old) old->unselected();
    if (item) item->selected();
}

void Menu::dropTouch() {
    m_tracking = false;
    select(nullptr);
}

bool Menu::onTouchBegan(Touch* touch) {
    // A second finger is refused while one is tracked.
    if (m_tracking || !m_enabled || !isShown()) return false;
    MenuItem* item = itemForTouch(touch);
    if (!item) return false;
    m_tracking = true;
    select(item);
    return true;
}

void Menu::onTouchMoved(Touch* touch) {
    if (!m_tracking) return;
    select(isShown() ? itemForTouch(touch) : nullptr);
}

void Menu::onTouchEnded(Touch* touch) {
    if (!m_tracking) return;
    // Tests the release point afresh, as it may differ from the last move.
    select(isShown() ? itemForTouch(touch) : nullptr);
    m_tracking = false;
    // The touch state is finished and the item held locally before activate(), whose callback may
    // remove the item or the menu. No member is used after that call.
    RefPtr<MenuItem> chosen = std::move(m_selected);
    if (!chosen) return;
    chosen->unselected();
    chosen->activate();
}

void Menu::onTouchCancelled(Touch*) { dropTouch(); }

void Menu::onExit() {
    dropTouch();
    Layer::onExit();
}

void Menu::removeChild(Node* child, bool cleanup) {
    // Unselects before the removal, while the item is still a child.
    if (child && child == m_selected) select(nullptr);
    Layer::removeChild(child, cleanup);
}

void Menu::removeAllChildrenWithCleanup(bool cleanup) {
    select(nullptr);
    Layer::removeAllChildrenWithCleanup(cleanup);
}

} // namespace engine
