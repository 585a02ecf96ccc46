/*
 * Ties a layer's touch and keypad registrations to its time in the running tree. The setters store
 * a flag or value, and touch the dispatchers only while the layer is running; otherwise onEnter
 * reads what was stored. onExit undoes the registrations before the node itself exits.
 */
#include "engine/nodes/Layer.h"

#include "engine/director/Director.h"
#include "engine/input/KeypadDispatcher.h"
#include "engine/input/TouchDispatcher.h"

namespace engine {

Layer::Layer() {
    m_ignoreAnchorPointForPosition = true;
    m_anchorPoint = Point(0.5f, 0.5f);
}

bool Layer::init() {
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

void Layer::onEnter() {
    if (m_touchEnabled) registerWithTouchDispatcher();
    if (m_keypadEnabled) Director::getInstance()->getKeypadDispatcher()->addDelegate(this);
    Node::onEnter();
}

void Layer::onExit() {
    // Uses the current flags, which match what is registered because the setters update both
    // together on a running layer.
    if (m_touchEnabled) unregisterWithTouchDispatcher();
    if (m_keypadEnabled) Director::getInstance()->getKeypadDispatcher()->removeDelegate(this);
    Node::onExit();
}

void Layer::registerWithTouchDispatcher() {
    TouchDispatcher* d = Director::getInstance()->getTouchDispatcher();
    if (m_touchMode == TouchMode::AllAtOnce) {
        d->addStandardDelegate(this, m_touchPriority);
    } else {
        d->addTargetedDelegate(this, m_touchPriority, m_swallowsTouches);
    }
}

void Layer::unregisterWithTouchDispatcher() { Director::getInstance()->getTouchDispatcher()->removeDelegate(this); }

// Removes and adds again, since mode, priority and swallow flag are handed over only at
// registration. A layer that is not running needs nothing: onEnter will use the new values.
void Layer::refreshTouchRegistration() {
    if (!m_touchEnabled || !m_running) return;
    unregisterWithTouchDispatcher();
    registerWithTouchDispatcher();
}

void Layer::setTouchEnabled(bool enabled) {
    // An unchanged value must stop here, or a running layer would be added to the dispatcher
    // twice.
    if (enabled == m_touchEnabled) return;
    m_touchEnabled = enabled;
    if (!m_running) return;
    if (enabled) {
        registerWithTouchDispatcher();
    } else {
        unregisterWithTouchDispatcher();
    }
}

void Layer::setTouchMode(TouchMode mode) {
    if (mode == m_touchMode) return;
    m_touchMode = mode;
    refreshTouchRegistration();
}

void Layer::setTouchPriority(int priority) {
    if (priority == m_touchPriority) return;
    m_touchPriority = priority;
    refreshTouchRegistration();
}

void Layer::setSwallowsTouches(bool swallows) {
    if (swallows == m_swallowsTouches) return;
    m_swallowsTouches = swallows;
    refreshTouchRegistration();
}

void Layer::setKeypadEnabled(bool enabled) {
    if (enabled == m_keypadEnabled) return;
    m_keypadEnabled = enabled;
    if (!m_running) return;
    KeypadDispatcher* k = Director::getInstance()->getKeypadDispatcher();
    if (enabled) {
        k->addDelegate(this);
    } else {
        k->removeDelegate(this);
    }
}

} // namespace engine
