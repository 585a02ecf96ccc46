/*
 * Keeps the keyboard's last known state and passes show and hide events to the registered
 * delegates. Both public dispatch calls meet in one private function, which updates the state
 * first and then walks the list.
 */
#include "engine/views/IMEDispatcher.h"

#include "engine/views/IMEDelegate.h"

namespace engine {

IMEDispatcher* IMEDispatcher::getInstance() {
    // Lives for the process; delegates unregister at onExit.
    static IMEDispatcher* instance = new IMEDispatcher();
    return instance;
}

bool IMEDispatcher::isRegistered(const IMEDelegate* delegate) const { return m_delegates.contains(delegate); }

std::size_t IMEDispatcher::delegateCount() const { return m_delegates.size(); }

void IMEDispatcher::addDelegate(IMEDelegate* delegate) { m_delegates.add(delegate); }

void IMEDispatcher::removeDelegate(IMEDelegate* delegate) { m_delegates.remove(delegate); }

void IMEDispatcher::removeAllDelegates() { m_delegates.removeAll(); }

void IMEDispatcher::dispatchKeyboardWillShow(IMEKeyboardNotificationInfo& info) { dispatch(true, info); }

void IMEDispatcher::dispatchKeyboardWillHide(IMEKeyboardNotificationInfo& info) { dispatch(false, info); }

void IMEDispatcher::dispatch(bool show, IMEKeyboardNotificationInfo& info) {
    // The state is set before the calls, so a delegate that asks isKeyboardShown gets the new
    // answer. Hiding stores an empty rectangle, whatever info.end holds.
    m_shown = show;
    m_rect = show ? info.end : Rect();
    m_delegates.forEach([show, &info](IMEDelegate* d) {
        if (show) {
            d->keyboardWillShow(info);
        } else {
            d->keyboardWillHide(info);
        }
    });
}

} // namespace engine
