#pragma once
// One registered message handler: a target and its member function taking
// the received message. The target is not retained by the delegate; the
// registry drops a node's entries when the node is destroyed, and any other
// target unregisters before it goes away.

#include "engine/base/Ref.h"

class InputMessage;

typedef void (engine::Ref::*SEL_OnMessage)(InputMessage*);
#define msg_selector(_S) static_cast<SEL_OnMessage>(&_S)

class Delegate_OnMessage : public engine::Ref {
public:
    // Auto-released.
    static Delegate_OnMessage* create(engine::Ref* target, SEL_OnMessage handler);

    engine::Ref* getTarget() const { return m_target; }
    SEL_OnMessage getHandler() const { return m_handler; }
    bool isValid() const { return m_target && m_handler; }

    // Calls the handler with msg, keeping the delegate and its target alive
    // for the call (a handler may unregister itself). False when target or
    // handler is null; nothing is called then.
    bool invoke(InputMessage* msg);

private:
    Delegate_OnMessage() = default;
    engine::Ref* m_target = nullptr;
    SEL_OnMessage m_handler = nullptr;
};
