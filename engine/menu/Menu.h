#pragma once
// A layer of menu items, as a finger expects them:
//  - the menu claims a touch (and swallows it) only when it begins on an
//    item that is enabled and visible, in a menu that is enabled and
//    visible with all its ancestors; any other touch passes on;
//  - while the finger moves the item under it is selected, and unselected
//    when the finger leaves it;
//  - the release activates the item under the finger; a release off every
//    item, or a cancelled touch, activates nothing.
// One touch at a time. Items are the menu's MenuItem children (the topmost
// wins where two overlap); other children are drawn but never touched.
//
// The menu sits at the origin of its parent and takes the window's size,
// like any layer; items are placed in its space. It registers as a targeted
// delegate at its touch priority (kDefaultTouchPriority unless set).

#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/menu/MenuItem.h"
#include "engine/nodes/Layer.h"

namespace engine {

class Menu : public Layer {
public:
    static constexpr int kDefaultTouchPriority = -128;

    static Menu* create();
    static Menu* createWithItem(MenuItem* item);
    static Menu* createWithItems(const std::vector<MenuItem*>& items);

    bool init() override;
    bool initWithItems(const std::vector<MenuItem*>& items);

    // A disabled menu takes no touch; disabling drops a touch in progress.
    void setEnabled(bool enabled);
    bool isEnabled() const { return m_enabled; }
    // The item under a finger now, or null.
    MenuItem* getSelectedItem() const { return m_selected; }

    void registerWithTouchDispatcher() override;
    bool onTouchBegan(Touch* touch) override;
    void onTouchMoved(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;
    void onTouchCancelled(Touch* touch) override;
    void onExit() override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup = true) override;

    std::string typeName() const override { return "Menu"; }

private:
    // The enabled, visible item at the touch, topmost first; null for none.
    MenuItem* itemForTouch(const Touch* touch) const;
    bool isShown() const;
    // Moves the selection to item (null: nothing selected).
    void select(MenuItem* item);
    // Forgets a touch in progress without activating anything.
    void dropTouch();

    bool m_enabled = true;
    bool m_tracking = false;
    RefPtr<MenuItem> m_selected;
};

} // namespace engine
