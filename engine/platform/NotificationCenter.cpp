/*
 * Keeps a list of observers and calls the matching ones when a name is posted. Each entry is
 * shared between the list and the snapshot of a running post, so its removed flag tells that post
 * to skip an observer already taken off the list. The instance is created on first use and ties
 * itself to node destruction until destroyInstance.
 */
#include "engine/platform/NotificationCenter.h"

#include "engine/base/Log.h"
#include "engine/base/RetainScope.h"
#include "engine/nodes/NodeDestructionHooks.h"

namespace engine {

namespace {
NotificationCenter* g_instance = nullptr;
}

NotificationCenter* NotificationCenter::getInstance() {
    if (!g_instance) {
        g_instance = new NotificationCenter();
        // The returned id is kept because destroyInstance needs it to unregister this callback.
        g_instance->m_destructionHook = NodeDestructionHooks::add([](Ref* node) {
            if (g_instance) g_instance->removeAllObservers(node);
        });
    }
    return g_instance;
}

void NotificationCenter::destroyInstance() {
    if (g_instance) {
        NodeDestructionHooks::remove(g_instance->m_destructionHook);
        // A handler may destroy the center during a post; the flags stop the remaining calls, and
        // the delivery loop reads only locals, not members.
        for (auto& o : g_instance->m_observers) o->removed = true;
    }
    delete g_instance;
    g_instance = nullptr;
}

void NotificationCenter::addObserver(Ref* target, SEL_CallFuncO selector, const std::string& name, Ref* object) {
    if (!target || !selector) {
        log("NotificationCenter: observer of \"%s\" without a target or selector ignored", name.c_str());
        return;
    }
    // The object filter is not part of the pair, so adding the same target and name with another
    // filter keeps the first one.
    if (isObserving(target, name)) return;
    m_observers.push_back(std::make_shared<Observer>(Observer{target, selector, name, object}));
}

void NotificationCenter::removeObserver(Ref* target, const std::string& name) {
    for (auto it = m_observers.begin(); it != m_observers.end(); ++it) {
        if ((*it)->target == target && (*it)->name == name) {
            (*it)->removed = true;
            // One erase is enough, since addObserver keeps each (target, name) pair unique.
            m_observers.erase(it);
            return;
        }
    }
}

int NotificationCenter::removeAllObservers(Ref* target) {
    int removed = 0;
    for (auto it = m_observers.begin(); it != m_observers.end();) {
        if ((*it)->target == target) {
            (*it)->removed = true;
            it = m_observers.erase(it);
            ++removed;
        } else {
            ++it;
        }
    }
    return removed;
}

bool NotificationCenter::isObserving(const Ref* target, const std::string& name) const {
    for (const auto& o : m_observers)
        if (o->target == target && o->name == name) return true;
    return false;
}

void NotificationCenter::postNotification(const std::string& name) { postNotification(name, nullptr); }

void NotificationCenter::postNotification(const std::string& name, Ref* object) {
    if (m_postObserver) {
        PostObserver hook = m_postObserver; // the hook may replace itself
        hook(name, object);
    }
    // Handlers may add or remove observers, which would invalidate iterators into m_observers; the
    // shared pointers also keep erased entries alive here.
    std::vector<std::shared_ptr<Observer>> snapshot;
    for (const auto& o : m_observers)
        if (o->name == name && (!o->object || o->object == object)) snapshot.push_back(o);
    if (snapshot.empty()) return;

    RetainScope keepObject(object);
    for (const auto& o : snapshot) {
        // Tested before the target is touched, because a removed observer's target may already be
        // gone.
        if (o->removed) continue;
        Ref* target = o->target;
        RetainScope keepTarget(target);
        (target->*(o->selector))(object);
    }
}

void NotificationCenter::setPostObserver(PostObserver hook) { m_postObserver = std::move(hook); }

} // namespace engine
