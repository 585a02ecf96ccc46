#pragma once
// Delivers the soft keyboard's will-show and will-hide events to every
// registered IMEDelegate, in the order they registered. The platform (or a
// test) calls the dispatch functions. Adding or removing during a dispatch
// takes effect after it; a delegate removed during a dispatch is not called
// in it. A repeated registration is ignored. A delegate that is a Ref is
// retained while registered.

#include <cstddef>

#include "engine/base/DelegateList.h"
#include "engine/views/IMEKeyboardNotificationInfo.h"

namespace engine {

class IMEDelegate;

class IMEDispatcher {
public:
    static IMEDispatcher* getInstance();

    void addDelegate(IMEDelegate* delegate);
    void removeDelegate(IMEDelegate* delegate);
    void removeAllDelegates();
    bool isRegistered(const IMEDelegate* delegate) const;
    std::size_t delegateCount() const;

    void dispatchKeyboardWillShow(IMEKeyboardNotificationInfo& info);
    void dispatchKeyboardWillHide(IMEKeyboardNotificationInfo& info);

    // The keyboard as of the last event.
    bool isKeyboardShown() const { return m_shown; }
    const Rect& getKeyboardRect() const { return m_rect; }

private:
    IMEDispatcher() = default;
    void dispatch(bool show, IMEKeyboardNotificationInfo& info);

    DelegateList<IMEDelegate> m_delegates;
    bool m_shown = false;
    Rect m_rect;
};

} // namespace engine
