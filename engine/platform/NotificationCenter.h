#pragma once
// Named notifications, delivered synchronously.
//
// An observer is (target, selector, name, object filter). A post calls every
// observer of that name in the order they were added; the list is copied when
// the post starts, so observers added during a post hear only later posts, and
// an observer removed during a post (by itself or by another) is skipped if
// its turn has not come yet. An observer with an object filter hears only
// posts carrying that very object; one without a filter hears every post of
// its name. Adding a (target, name) pair that is already registered does
// nothing.
//
// Targets are NOT retained while registered. A node's observers go when the
// node is destroyed (NodeDestructionHooks), as a safety net behind its own
// removal in onExit; any other target must remove its observers before it
// is destroyed.
// During each call the target is retained, so a handler may release or
// remove its own target; the posted object is retained for the whole post.
//
// Use on the rendering thread only.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Selectors.h"

namespace engine {

class NotificationCenter {
public:
    static NotificationCenter* getInstance();
    // Forgets every observer and the post hook (tests).
    static void destroyInstance();

    void addObserver(Ref* target, SEL_CallFuncO selector, const std::string& name, Ref* object = nullptr);
    void removeObserver(Ref* target, const std::string& name);
    // Returns the number of observers removed.
    int removeAllObservers(Ref* target);
    bool isObserving(const Ref* target, const std::string& name) const;

    // The selector receives the posted object (null for none).
    void postNotification(const std::string& name);
    void postNotification(const std::string& name, Ref* object);

    // Called at the start of every post with its name and object (tests
    // record posts with it); null removes it.
    using PostObserver = std::function<void(const std::string& name, Ref* object)>;
    void setPostObserver(PostObserver hook);

private:
    NotificationCenter() = default;
    struct Observer {
        Ref* target;
        SEL_CallFuncO selector;
        std::string name;
        Ref* object;
        bool removed = false;
    };
    std::vector<std::shared_ptr<Observer>> m_observers;
    PostObserver m_postObserver;
    int m_destructionHook = 0;
};

} // namespace engine
