/*
 * Pairs a target with a member function and calls it on demand.
 */
#include "socket/Delegate_OnMessage.h"

#include "engine/base/RetainScope.h"

Delegate_OnMessage* Delegate_OnMessage::create(engine::Ref* target, SEL_OnMessage handler) {
    auto* d = new Delegate_OnMessage();
    d->m_target = target;
    d->m_handler = handler;
    d->autorelease();
    return d;
}

bool Delegate_OnMessage::invoke(InputMessage* msg) {
    if (!isValid()) return false;
    // Target and handler are copied to locals and both objects held, so the handler may drop its
    // own registration during the call.
    engine::Ref* target = m_target;
    SEL_OnMessage handler = m_handler;
    engine::RetainScope keep(this);
    engine::RetainScope keepTarget(target);
    (target->*handler)(msg);
    return true;
}
