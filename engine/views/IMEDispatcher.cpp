#include "engine/views/IMEDispatcher.h"

#include <algorithm>

#include "engine/base/Ref.h"
#include "engine/views/IMEDelegate.h"

namespace engine {

IMEDispatcher* IMEDispatcher::getInstance() {
    // Lives for the process; delegates unregister at onExit.
    static IMEDispatcher* instance = new IMEDispatcher();
    return instance;
}

bool IMEDispatcher::isRegistered(const IMEDelegate* delegate) const {
    return std::any_of(m_entries.begin(), m_entries.end(),
                       [delegate](const Entry& e) { return e.delegate == delegate && !e.removed; });
}

std::size_t IMEDispatcher::delegateCount() const {
    return static_cast<std::size_t>(
        std::count_if(m_entries.begin(), m_entries.end(), [](const Entry& e) { return !e.removed; }));
}

void IMEDispatcher::doAdd(IMEDelegate* delegate) {
    if (isRegistered(delegate)) return;
    Ref* ref = dynamic_cast<Ref*>(delegate);
    if (ref) ref->retain();
    m_entries.push_back(Entry{delegate, ref, false});
}

void IMEDispatcher::doRemove(IMEDelegate* delegate) {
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

void IMEDispatcher::addDelegate(IMEDelegate* delegate) {
    if (!delegate) return;
    if (m_depth > 0) {
        Ref* ref = dynamic_cast<Ref*>(delegate);
        if (ref) ref->retain();
        m_pending.push_back(Pending{true, delegate, ref});
        return;
    }
    doAdd(delegate);
}

void IMEDispatcher::removeDelegate(IMEDelegate* delegate) {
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

void IMEDispatcher::removeAllDelegates() {
    if (m_depth > 0) {
        for (auto& e : m_entries) e.removed = true;
        m_pending.push_back(Pending{false, nullptr, nullptr});
        return;
    }
    doRemove(nullptr);
}

void IMEDispatcher::dispatchKeyboardWillShow(IMEKeyboardNotificationInfo& info) { dispatch(true, info); }

void IMEDispatcher::dispatchKeyboardWillHide(IMEKeyboardNotificationInfo& info) { dispatch(false, info); }

void IMEDispatcher::dispatch(bool show, IMEKeyboardNotificationInfo& info) {
    m_shown = show;
    m_rect = show ? info.end : Rect();
    ++m_depth;
    // Changes are queued while depth > 0; removals only mark entries.
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].removed) continue;
        Entry e = m_entries[i];
        if (e.ref) e.ref->retain();
        if (show) {
            e.delegate->keyboardWillShow(info);
        } else {
            e.delegate->keyboardWillHide(info);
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
}

} // namespace engine
