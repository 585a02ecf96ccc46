#pragma once
// Sends the back and menu keys to every registered keypad delegate, in the
// order they registered. Adding or removing during a dispatch takes effect
// after it; a delegate removed during a dispatch is not called in it. A
// delegate that is a Ref is retained while registered. A repeated
// registration is ignored.

#include <vector>

namespace engine {

class KeypadDelegate;
class Ref;

enum class KeypadKey { Back, Menu };

class KeypadDispatcher {
public:
    KeypadDispatcher() = default;
    ~KeypadDispatcher();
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
    struct Entry {
        KeypadDelegate* delegate;
        Ref* ref;  // retained
        bool removed;
    };
    struct Pending {
        bool add;  // false: remove (null delegate: all)
        KeypadDelegate* delegate;
        Ref* ref;  // retained while queued
    };
    void doAdd(KeypadDelegate* delegate);
    void doRemove(KeypadDelegate* delegate);

    std::vector<Entry> m_entries;
    std::vector<Pending> m_pending;
    int m_depth = 0;
};

} // namespace engine
