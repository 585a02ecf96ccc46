#pragma once
// One entry of a Menu: a node that calls a member function of its target
// with itself when the menu activates it. The anchor starts at the centre.
//
// The target is not retained (it usually owns the menu); it and the item
// are held for the length of each call, so the callback may remove the
// item, its menu or the target itself.

#include <string>

#include "engine/base/Selectors.h"
#include "engine/nodes/Node.h"

namespace engine {

class MenuItem : public Node {
public:
    static MenuItem* create(Ref* target, SEL_MenuHandler selector);

    MenuItem();
    bool initWithTarget(Ref* target, SEL_MenuHandler selector);
    void setTarget(Ref* target, SEL_MenuHandler selector);

    // Calls the target when the item is enabled.
    virtual void activate();
    // The finger is on the item, or has left it.
    virtual void selected();
    virtual void unselected();
    bool isSelected() const { return m_selected; }
    // A disabled item takes no touch; disabling unselects it.
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }

    // Whether a point in world space lies in the item's content box (edges
    // included), whatever the transforms above it.
    bool containsWorldPoint(const Point& world) const;

    std::string typeName() const override { return "MenuItem"; }

protected:
    Ref* m_target = nullptr;
    SEL_MenuHandler m_selector = nullptr;
    bool m_selected = false;
    bool m_enabled = true;
};

} // namespace engine
