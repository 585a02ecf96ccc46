#pragma once
// A full-window node that can take touches and keys. Its position is its
// bottom-left corner (it ignores the anchor for position) and its content
// size is the window size.
//
// Touch: with touch enabled, the layer registers at onEnter - before its
// children enter, so children of equal priority are asked before it - and
// is removed at onExit. The default registration (registerWithTouchDispatcher)
// is a targeted delegate at the layer's priority and swallow flag in
// TouchMode::OneByOne, or a standard delegate at its priority in
// TouchMode::AllAtOnce; subclasses override it to register their own way.
// Handlers are TouchDelegate's: onTouchBegan / Moved / Ended / Cancelled
// (targeted) and onTouchesBegan / Moved / Ended / Cancelled (standard).
// Defaults: touch off, one by one, priority 0, swallowing; onTouchBegan
// claims nothing.
//
// Keypad: with keypad enabled, the layer is a keypad delegate while it is
// running (onKeyBack, onKeyMenu).

#include "engine/input/KeypadDelegate.h"
#include "engine/input/TouchDelegate.h"
#include "engine/nodes/Node.h"

namespace engine {

enum class TouchMode { OneByOne, AllAtOnce };

class Layer : public Node, public TouchDelegate, public KeypadDelegate {
public:
    ENGINE_CREATE_FUNC(Layer)
    Layer();
    bool init() override;

    void onEnter() override;
    void onExit() override;

    // The layer's touch registration; called at onEnter when touch is
    // enabled and whenever a touch setting changes while it is running.
    virtual void registerWithTouchDispatcher();
    // Removes the layer from the touch dispatcher.
    void unregisterWithTouchDispatcher();

    // Changes take effect at once on a running layer.
    virtual void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return m_touchEnabled; }
    void setTouchMode(TouchMode mode);
    TouchMode getTouchMode() const { return m_touchMode; }
    void setTouchPriority(int priority);
    int getTouchPriority() const { return m_touchPriority; }
    void setSwallowsTouches(bool swallows);
    bool isSwallowsTouches() const { return m_swallowsTouches; }

    virtual void setKeypadEnabled(bool enabled);
    bool isKeypadEnabled() const { return m_keypadEnabled; }

    std::string typeName() const override { return "Layer"; }

protected:
    // Re-registers a running, touch-enabled layer after a setting changed.
    void refreshTouchRegistration();

    bool m_touchEnabled = false;
    TouchMode m_touchMode = TouchMode::OneByOne;
    int m_touchPriority = 0;
    bool m_swallowsTouches = true;
    bool m_keypadEnabled = false;
};

} // namespace engine
