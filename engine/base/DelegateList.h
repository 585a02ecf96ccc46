#pragma once
// The registration list behind a dispatcher that calls its delegates in the
// order they registered. Adding or removing during a dispatch (forEach)
// takes effect after it; a delegate removed during a dispatch is not called
// in it. A delegate that is a Ref is retained while registered and around
// each call. A repeated registration is ignored.

#include <algorithm>
#include <cstddef>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

template <class Delegate>
class DelegateList {
public:
    DelegateList() = default;
    ~DelegateList() {
        for (auto& p : m_pending) {
            if (p.ref) p.ref->release();
        }
        for (auto& e : m_entries) {
            if (e.ref) e.ref->release();
        }
    }
    DelegateList(const DelegateList&) = delete;
    DelegateList& operator=(const DelegateList&) = delete;

    void add(Delegate* delegate) {
        if (!delegate) return;
        if (m_depth > 0) {
            Ref* ref = dynamic_cast<Ref*>(delegate);
            if (ref) ref->retain();
            m_pending.push_back(Pending{true, delegate, ref});
            return;
        }
        doAdd(delegate);
    }

    void remove(Delegate* delegate) {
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

    void removeAll() {
        if (m_depth > 0) {
            for (auto& e : m_entries) e.removed = true;
            m_pending.push_back(Pending{false, nullptr, nullptr});
            return;
        }
        doRemove(nullptr);
    }

    bool contains(const Delegate* delegate) const {
        return std::any_of(m_entries.begin(), m_entries.end(),
                           [delegate](const Entry& e) { return e.delegate == delegate && !e.removed; });
    }

    std::size_t size() const {
        return static_cast<std::size_t>(
            std::count_if(m_entries.begin(), m_entries.end(), [](const Entry& e) { return !e.removed; }));
    }

    // Nothing held; entries removed during a running dispatch still count
    // until it ends.
    bool empty() const { return m_entries.empty(); }

    // Calls fn(delegate) for each delegate in registration order, then applies
    // the changes queued meanwhile (when this is the outermost dispatch).
    template <class Fn>
    void forEach(Fn&& fn) {
        ++m_depth;
        // The list does not change shape while depth > 0 (changes are queued);
        // removals only mark entries.
        for (std::size_t i = 0; i < m_entries.size(); ++i) {
            if (m_entries[i].removed) continue;
            Entry e = m_entries[i];
            if (e.ref) e.ref->retain();
            fn(e.delegate);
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
    }

private:
    struct Entry {
        Delegate* delegate;
        Ref* ref;  // retained
        bool removed;
    };
    struct Pending {
        bool add;  // false: remove (null delegate: all)
        Delegate* delegate;
        Ref* ref;  // retained while queued
    };

    void doAdd(Delegate* delegate) {
        if (contains(delegate)) return;
        Ref* ref = dynamic_cast<Ref*>(delegate);
        if (ref) ref->retain();
        m_entries.push_back(Entry{delegate, ref, false});
    }

    void doRemove(Delegate* delegate) {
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

    std::vector<Entry> m_entries;
    std::vector<Pending> m_pending;
    int m_depth = 0;
};

} // namespace engine
