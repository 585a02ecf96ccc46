/*
 * Keeps the registered keypad delegates in a DelegateList and calls the matching method on them
 * for a key. The list carries the registration rules; this class only picks the method and tells
 * whether there was anyone to call.
 */
#include "engine/input/KeypadDispatcher.h"

#include "engine/input/KeypadDelegate.h"

namespace engine {

bool KeypadDispatcher::isRegistered(const KeypadDelegate* delegate) const { return m_delegates.contains(delegate); }

std::size_t KeypadDispatcher::delegateCount() const { return m_delegates.size(); }

void KeypadDispatcher::addDelegate(KeypadDelegate* delegate) { m_delegates.add(delegate); }

void KeypadDispatcher::removeDelegate(KeypadDelegate* delegate) { m_delegates.remove(delegate); }

void KeypadDispatcher::removeAllDelegates() { m_delegates.removeAll(); }

bool KeypadDispatcher::dispatchKey(KeypadKey key) {
    if (m_delegates.empty()) return false;
    m_delegates.forEach([key](KeypadDelegate* d) {
        // Every key other than Back goes to onKeyMenu, so a new KeypadKey value needs its own
        // branch here.
        if (key == KeypadKey::Back) {
            d->onKeyBack();
        } else {
            d->onKeyMenu();
        }
    });
    // Tells that delegates were registered, not that one of them acted on the key.
    return true;
}

} // namespace engine
