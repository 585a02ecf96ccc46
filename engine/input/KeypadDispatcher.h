#pragma once
// Sends the back and menu keys to every registered keypad delegate, in the
// order they registered. Adding or removing during a dispatch takes effect
// after it; a delegate removed during a dispatch is not called in it. A
// delegate that is a Ref is retained while registered. A repeated
// registration is ignored.

#include <cstddef>

#include "engine/base/DelegateList.h"

namespace engine {

class KeypadDelegate;

enum class KeypadKey { Back, Menu };

class KeypadDispatcher {
public:
    KeypadDispatcher() = default;
    KeypadDispatcher(const KeypadDispatcher&) = delete;
    KeypadDispatcher& operator=(const KeypadDispatcher&) = delete;

    void addDelegate(KeypadDelegate* delegate);
    void removeDelegate(KeypadDelegate* delegate);
    void removeAllDelegates();
    bool isRegistered(const KeypadDelegate* delegate) const;
    std::size_t delegateCount() const;

    // False when no delegate was registered.
    bool dispatchKey(KeypadKey key);

private:
    DelegateList<KeypadDelegate> m_delegates;
};

} // namespace engine
