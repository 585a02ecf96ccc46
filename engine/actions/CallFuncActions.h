#pragma once
// Instant actions that call a member function of a target object. The action
// retains the target (and CallFuncO its object) for as long as it exists, so
// the target is alive whenever the call is due; during the call the target
// and the node running the action are retained as well, so the callback may
// remove either. A null target or selector makes the call a no-op.

#include "engine/actions/Action.h"
#include "engine/base/Selectors.h"

namespace engine {

class CallFunc : public ActionInstant {
public:
    static CallFunc* create(Ref* target, SEL_CallFunc selector);
    ~CallFunc() override;
    CallFunc* clone() const override;
    // A copy: a reversed timeline makes the same call when it passes it.
    CallFunc* reverse() const override { return clone(); }
    void update(float t) override;
    // Makes the call now.
    virtual void execute();
    Ref* getTargetCallback() const { return m_callTarget; }

protected:
    CallFunc() = default;
    void setCallTarget(Ref* target);
    Ref* m_callTarget = nullptr;  // retained

private:
    SEL_CallFunc m_selector = nullptr;
};

// Calls selector(node running the action).
class CallFuncN : public CallFunc {
public:
    static CallFuncN* create(Ref* target, SEL_CallFuncN selector);
    CallFuncN* clone() const override;
    CallFuncN* reverse() const override { return clone(); }
    void execute() override;

protected:
    CallFuncN() = default;

private:
    SEL_CallFuncN m_selector = nullptr;
};

// Calls selector(node, data); the data pointer is passed as it is.
class CallFuncND : public CallFunc {
public:
    static CallFuncND* create(Ref* target, SEL_CallFuncND selector, void* data);
    CallFuncND* clone() const override;
    CallFuncND* reverse() const override { return clone(); }
    void execute() override;

protected:
    CallFuncND() = default;

private:
    SEL_CallFuncND m_selector = nullptr;
    void* m_data = nullptr;
};

// Calls selector(object); the object is retained with the action.
class CallFuncO : public CallFunc {
public:
    static CallFuncO* create(Ref* target, SEL_CallFuncO selector, Ref* object);
    ~CallFuncO() override;
    CallFuncO* clone() const override;
    CallFuncO* reverse() const override { return clone(); }
    void execute() override;
    Ref* getObject() const { return m_object; }

protected:
    CallFuncO() = default;

private:
    SEL_CallFuncO m_selector = nullptr;
    Ref* m_object = nullptr;  // retained
};

} // namespace engine
