#include "engine/actions/ActionManager.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/base/RetainScope.h"
#include "engine/nodes/Node.h"

namespace engine {

// Targets step in the order they first got an action, their actions in the
// order they were added. While update() runs, removals only null the slots
// (the slot's reference is dropped at once, the step holds its own); empty
// slots and empty targets are swept at the end of update(), which is also
// when a target's reference is dropped. Actions added during update() first
// step in the next update(), so a call action that starts more call actions
// cannot spin within one frame.
struct ActionManager::Impl {
    struct Element {
        Node* target;                  // retained
        std::vector<Action*> actions;  // retained; null once removed
        bool paused = false;
    };

    std::vector<Element*> elements;
    std::unordered_map<const Node*, Element*> byTarget;
    bool updating = false;

    Element* find(const Node* target) const {
        auto it = byTarget.find(target);
        return it == byTarget.end() ? nullptr : it->second;
    }

    static bool hasActions(const Element* e) {
        return std::any_of(e->actions.begin(), e->actions.end(), [](Action* a) { return a != nullptr; });
    }

    // Takes the actions out of their slots; the caller stops and releases
    // them once the tables are consistent again.
    static void detachAll(Element* e, std::vector<Action*>& out) {
        for (Action*& a : e->actions) {
            if (a) out.push_back(a);
            a = nullptr;
        }
    }

    // Drops the element from the tables; the caller releases the target.
    void erase(Element* e) {
        byTarget.erase(e->target);
        elements.erase(std::find(elements.begin(), elements.end(), e));
    }

    // Stops and releases detached actions, then releases targets. Stopping
    // may run code that calls back into the manager; the tables are already
    // consistent when that happens.
    static void finish(std::vector<Action*>& actions, std::vector<Node*>& targets) {
        for (Action* a : actions) {
            if (a->getTarget()) a->stop();
        }
        for (Action* a : actions) a->release();
        for (Node* t : targets) t->release();
    }

    void sweep(std::vector<Node*>& targetsToRelease) {
        for (std::size_t i = 0; i < elements.size();) {
            Element* e = elements[i];
            e->actions.erase(std::remove(e->actions.begin(), e->actions.end(), nullptr), e->actions.end());
            if (e->actions.empty()) {
                byTarget.erase(e->target);
                elements.erase(elements.begin() + static_cast<std::ptrdiff_t>(i));
                targetsToRelease.push_back(e->target);
                delete e;
            } else {
                ++i;
            }
        }
    }
};

ActionManager* ActionManager::create() {
    auto* m = new ActionManager();
    m->autorelease();
    return m;
}

ActionManager::ActionManager() : m_impl(new Impl()) {}

ActionManager::~ActionManager() {
    removeAllActions();
    delete m_impl;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) {
        log("ActionManager: ignoring an action without %s", action ? "target" : "action");
        return;
    }
    if (Impl::Element* owner = m_impl->find(action->getOriginalTarget())) {
        if (std::find(owner->actions.begin(), owner->actions.end(), action) != owner->actions.end()) {
            log("ActionManager: the action is already running");
            return;
        }
    }
    Impl::Element* e = m_impl->find(target);
    if (!e) {
        e = new Impl::Element{target, {}, paused};
        target->retain();
        m_impl->elements.push_back(e);
        m_impl->byTarget.emplace(target, e);
    } else if (!Impl::hasActions(e)) {
        // Emptied earlier in this update: it starts over like a new target.
        e->paused = paused;
    }
    action->retain();
    e->actions.push_back(action);
    action->startWithTarget(target);
}

void ActionManager::removeAllActions() {
    std::vector<Action*> actions;
    std::vector<Node*> targets;
    if (m_impl->updating) {
        for (Impl::Element* e : m_impl->elements) Impl::detachAll(e, actions);
    } else {
        for (Impl::Element* e : m_impl->elements) {
            Impl::detachAll(e, actions);
            targets.push_back(e->target);
            delete e;
        }
        m_impl->elements.clear();
        m_impl->byTarget.clear();
    }
    Impl::finish(actions, targets);
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Impl::Element* e = m_impl->find(target);
    if (!e) return;
    std::vector<Action*> actions;
    std::vector<Node*> targets;
    Impl::detachAll(e, actions);
    if (!m_impl->updating) {
        m_impl->erase(e);
        targets.push_back(e->target);
        delete e;
    }
    Impl::finish(actions, targets);
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    Impl::Element* e = m_impl->find(action->getOriginalTarget());
    if (!e) return;
    auto it = std::find(e->actions.begin(), e->actions.end(), action);
    if (it == e->actions.end()) return;
    std::vector<Action*> actions{action};
    std::vector<Node*> targets;
    if (m_impl->updating) {
        *it = nullptr;
    } else {
        e->actions.erase(it);
        if (e->actions.empty()) {
            m_impl->erase(e);
            targets.push_back(e->target);
            delete e;
        }
    }
    Impl::finish(actions, targets);
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    if (tag == kActionTagInvalid) return;
    Impl::Element* e = m_impl->find(target);
    if (!e) return;
    for (Action* a : e->actions) {
        if (a && a->getTag() == tag) {
            removeAction(a);
            return;
        }
    }
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    if (tag == kActionTagInvalid) return nullptr;
    Impl::Element* e = m_impl->find(target);
    if (!e) return nullptr;
    for (Action* a : e->actions) {
        if (a && a->getTag() == tag) return a;
    }
    return nullptr;
}

unsigned int ActionManager::numberOfRunningActionsInTarget(const Node* target) const {
    Impl::Element* e = m_impl->find(target);
    if (!e) return 0;
    return static_cast<unsigned int>(
        std::count_if(e->actions.begin(), e->actions.end(), [](Action* a) { return a != nullptr; }));
}

void ActionManager::pauseTarget(Node* target) {
    if (Impl::Element* e = m_impl->find(target)) e->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Impl::Element* e = m_impl->find(target)) e->paused = false;
}

bool ActionManager::isTargetPaused(const Node* target) const {
    Impl::Element* e = m_impl->find(target);
    return e && e->paused;
}

void ActionManager::update(float dt) {
    if (m_impl->updating) {
        log("ActionManager: update called from inside an action");
        return;
    }
    // A callback may drop the last outside reference to the manager.
    RetainScope keepSelf(this);
    m_impl->updating = true;
    const std::size_t elementCount = m_impl->elements.size();
    for (std::size_t i = 0; i < elementCount; ++i) {
        Impl::Element* e = m_impl->elements[i];
        const std::size_t actionCount = e->actions.size();
        for (std::size_t j = 0; j < actionCount && !e->paused; ++j) {
            Action* a = e->actions[j];
            if (!a) continue;
            RetainScope keepAction(a);
            a->step(dt);
            // Still in its slot (not removed during its step) and done.
            if (e->actions[j] == a && a->isDone()) {
                e->actions[j] = nullptr;
                if (a->getTarget()) a->stop();
                a->release();
            }
        }
    }
    m_impl->updating = false;
    std::vector<Node*> targets;
    m_impl->sweep(targets);
    for (Node* t : targets) t->release();
}

} // namespace engine
