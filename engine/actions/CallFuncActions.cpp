/*
 * Runs a stored member function on a retained object when the action is updated. The base class's
 * update ignores the time and goes through the virtual execute(), so each variant only supplies
 * its own selector type and arguments. Each execute() copies what it needs into locals and holds
 * references to the objects involved before it makes the call.
 */
#include "engine/actions/CallFuncActions.h"

#include "engine/actions/ActionUtil.h"
#include "engine/base/RetainScope.h"
#include "engine/nodes/Node.h"

namespace engine {

using action_util::autoreleased;

// --- CallFunc -----------------------------------------------------------------

CallFunc* CallFunc::create(Ref* target, SEL_CallFunc selector) {
    // A null target or selector still yields an action; execute() does the check.
    auto* a = new CallFunc();
    a->setCallTarget(target);
    a->m_selector = selector;
    return autoreleased(a);
}

// The variants rely on this for the call target and release only what they add themselves.
CallFunc::~CallFunc() { safeRelease(m_callTarget); }

void CallFunc::setCallTarget(Ref* target) { assignRetained(m_callTarget, target); }

CallFunc* CallFunc::clone() const { return create(m_callTarget, m_selector); }

void CallFunc::update(float) { execute(); }

// The call uses local copies and reads no member afterwards, so the callback may change or drop
// what this action holds.
void CallFunc::execute() {
    Ref* callee = m_callTarget;
    SEL_CallFunc selector = m_selector;
    if (!callee || !selector) return;
    RetainScope keepCallee(callee);
    RetainScope keepNode(m_target);
    (callee->*selector)();
}

// --- CallFuncN ----------------------------------------------------------------

CallFuncN* CallFuncN::create(Ref* target, SEL_CallFuncN selector) {
    auto* a = new CallFuncN();
    a->setCallTarget(target);
    // This is the variant's own m_selector, with a different type; the private one in CallFunc
    // stays null and is unused here.
    a->m_selector = selector;
    return autoreleased(a);
}

CallFuncN* CallFuncN::clone() const { return create(m_callTarget, m_selector); }

// Unlike CallFunc, the node is also the argument; it is the one the action runs on at the time of
// the call.
void CallFuncN::execute() {
    Ref* callee = m_callTarget;
    SEL_CallFuncN selector = m_selector;
    Node* node = m_target;
    if (!callee || !selector) return;
    RetainScope keepCallee(callee);
    RetainScope keepNode(node);
    (callee->*selector)(node);
}

// --- CallFuncND ---------------------------------------------------------------

CallFuncND* CallFuncND::create(Ref* target, SEL_CallFuncND selector, void* data) {
    auto* a = new CallFuncND();
    a->setCallTarget(target);
    a->m_selector = selector;
    // Not owned: the caller must keep the data valid for as long as this action or a clone of it
    // may still make the call.
    a->m_data = data;
    return autoreleased(a);
}

CallFuncND* CallFuncND::clone() const { return create(m_callTarget, m_selector, m_data); }

void CallFuncND::execute() {
    Ref* callee = m_callTarget;
    SEL_CallFuncND selector = m_selector;
    Node* node = m_target;
    if (!callee || !selector) return;
    RetainScope keepCallee(callee);
    RetainScope keepNode(node);
    (callee->*selector)(node, m_data);
}

// --- CallFuncO ----------------------------------------------------------------

CallFuncO* CallFuncO::create(Ref* target, SEL_CallFuncO selector, Ref* object) {
    auto* a = new CallFuncO();
    a->setCallTarget(target);
    a->m_selector = selector;
    // Takes a reference that the destructor gives back.
    assignRetained(a->m_object, object);
    return autoreleased(a);
}

CallFuncO::~CallFuncO() { safeRelease(m_object); }

// The clone passes the same object, not a copy, and holds its own reference to it.
CallFuncO* CallFuncO::clone() const { return create(m_callTarget, m_selector, m_object); }

void CallFuncO::execute() {
    Ref* callee = m_callTarget;
    SEL_CallFuncO selector = m_selector;
    Ref* object = m_object;
    if (!callee || !selector) return;
    RetainScope keepCallee(callee);
    RetainScope keepNode(m_target);
    // The object is held separately because the callback may cause this action, and its reference,
    // to go away.
    RetainScope keepObject(object);
    (callee->*selector)(object);
}

} // namespace engine
