/*
 * Keeps a menu entry's target, callback and state, and tests whether a point hits it. The menu
 * calls selected() and unselected() as the finger moves, then activate() on release.
 */
#include "engine/menu/MenuItem.h"

#include "engine/base/RetainScope.h"

namespace engine {

MenuItem* MenuItem::create(Ref* target, SEL_MenuHandler selector) {
    auto* item = new MenuItem();
    if (item->initWithTarget(target, selector)) {
        item->autorelease();
        return item;
    }
    delete item;
    return nullptr;
}

MenuItem::MenuItem() { m_anchorPoint = Point(0.5f, 0.5f); }

bool MenuItem::initWithTarget(Ref* target, SEL_MenuHandler selector) {
    if (!Node::init()) return false;
    setTarget(target, selector);
    return true;
}

void MenuItem::setTarget(Ref* target, SEL_MenuHandler selector) {
    m_target = target;
    m_selector = selector;
}

void MenuItem::activate() {
    if (!m_enabled || !m_target || !m_selector) return;
    // Works on copies, so a callback that calls setTarget() cannot change which object is held for
    // this call.
    Ref* target = m_target;
    SEL_MenuHandler selector = m_selector;
    RetainScope keepSelf(this);
    RetainScope keepTarget(target);
    (target->*selector)(this);
}

void MenuItem::selected() { m_selected = true; }

void MenuItem::unselected() { m_selected = false; }

void MenuItem::setEnabled(bool enabled) {
    // Goes through the virtual unselected(), so a subclass can react, and does so before the item
    // becomes disabled.
    if (!enabled && m_selected) unselected();
    m_enabled = enabled;
}

bool MenuItem::containsWorldPoint(const Point& world) const {
    const Size& s = getContentSize();
    return Rect(0, 0, s.width, s.height).containsPoint(convertToNodeSpace(world));
}

} // namespace engine
