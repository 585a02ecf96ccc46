#include "engine/input/KeypadDispatcher.h"

#include <algorithm>

#include "engine/base/Ref.h"
#include "engine/input/KeypadDelegate.h"

namespace engine {

KeypadDispatcher::~KeypadDispatcher() {
    for (auto& p : m_pending) {
        if (p.ref) p.ref->release();
    }
    for (auto& e : m_entries) {
        if (e.ref) e.ref->release();
    }
}

bool KeypadDispatcher::isRegistered(const KeypadDelegate* delegate) const {
    return std::any_of(m_entries.begin(), m_entries.end(),
                       [delegate](const Entry& e) { return e.delegate == delegate && !e.removed; });
}

std::size_t KeypadDispatcher::delegateCount() const {
    return static_cast<std::size_t>(
        std::count_if(m_entries.begin(), m_entries.end(), [](const Entry& e) { return !e.removed; }));
}

void KeypadDispatcher::doAdd(KeypadDelegate* delegate) {
    if (isRegistered(delegate)) return;
    Ref* ref = dynamic_cast<Ref*>(delegate);
    if (ref) ref->retain();
    m_entries.push_back(Entry{delegate, ref, false});
}

void KeypadDispatcher::doRemove(KeypadDelegate* delegate) {
    std::vector<Ref*> gone;
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (!delegate || it->delegate == delegate) {
            if (it->ref) gone.push_back(it->ref);
            it = m_entries.erase(it);
        } else {
            ++it;
        }
    }
    for (Ref* r : gone) r->release();
}

void KeypadDispatcher::addDelegate(KeypadDelegate* delegate) {
    if (!delegate) return;
    if (m_depth > 0) {
        Ref* ref = dynamic_cast<Ref*>(delegate);
        if (ref) ref->retain();
        m_pending.push_back(Pending{true, delegate, ref});
        return;
    }
    doAdd(delegate);
}

void KeypadDispatcher::removeDelegate(KeypadDelegate* delegate) {
    if (!delegate) return;
    if (m_depth > 0) {
        for (auto& e : m_entries) {
            if (e.delegate == delegate) e.removed = true;
        }
        m_pending.push_back(Pending{false, delegate, nullptr});
        return;
    }
    doRemove(delegate);
}

void KeypadDispatcher::removeAllDelegates() {
    if (m_depth > 0) {
        for (auto& e : m_entries) e.removed = true;
        m_pending.push_back(Pending{false, nullptr, nullptr});
        return;
    }
    doRemove(nullptr);
}

bool KeypadDispatcher::dispatchKey(KeypadKey key) {
    if (m_entries.empty()) return false;
    ++m_depth;
    // The list does not change shape while depth > 0 (changes are queued);
    // removals only mark entries.
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].removed) continue;
        Entry e = m_entries[i];
        if (e.ref) e.ref->retain();
        if (key == KeypadKey::Back) {
            e.delegate->onKeyBack();
        } else {
            e.delegate->onKeyMenu();
        }
        if (e.ref) e.ref->release();
    }
    if (--m_depth == 0) {
        while (!m_pending.empty()) {
            std::vector<Pending> ops;
            ops.swap(m_pending);
            for (auto& p : ops) {
                if (p.add) {
                    doAdd(p.delegate);
                } else {
                    doRemove(p.delegate);
                }
                if (p.ref) p.ref->release();
            }
        }
    }
    return true;
}

} // namespace engine
