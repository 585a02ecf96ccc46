#pragma once
// Delivers the soft keyboard's will-show and will-hide events to every
// registered IMEDelegate, in the order they registered. The platform (or a
// test) calls the dispatch functions. Adding or removing during a dispatch
// takes effect after it; a delegate removed during a dispatch is not called
// in it. A repeated registration is ignored. A delegate that is a Ref is
// retained while registered.

#include <cstddef>
#include <vector>

#include "engine/views/IMEKeyboardNotificationInfo.h"

namespace engine {

class IMEDelegate;
class Ref;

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
    struct Entry {
        IMEDelegate* delegate;
        Ref* ref;  // retained
        bool removed;
    };
    struct Pending {
        bool add;  // false: remove (null delegate: all)
        IMEDelegate* delegate;
        Ref* ref;  // retained while queued
    };
    void doAdd(IMEDelegate* delegate);
    void doRemove(IMEDelegate* delegate);
    void dispatch(bool show, IMEKeyboardNotificationInfo& info);

    std::vector<Entry> m_entries;
    std::vector<Pending> m_pending;
    int m_depth = 0;
    bool m_shown = false;
    Rect m_rect;
};

} // namespace engine
