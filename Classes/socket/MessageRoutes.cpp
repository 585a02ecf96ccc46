/*
 * Walks two stored lists to add a target's handlers to the message registry and the notification
 * centre, and walks them again to take them off.
 */
#include "socket/MessageRoutes.h"

#include "engine/platform/NotificationCenter.h"
#include "socket/SocketDataAndLoad.h"

MessageRoutes::MessageRoutes(std::initializer_list<Message> messages, std::initializer_list<Notice> notices)
    : m_messages(messages), m_notices(notices) {}

void MessageRoutes::enter(engine::Ref* target) const {
    for (const Message& m : m_messages) SocketDataAndLoad::registerOnMsg(m.id, target, m.handler);
    engine::NotificationCenter* nc = engine::NotificationCenter::getInstance();
    for (const Notice& n : m_notices) nc->addObserver(target, n.handler, n.name, n.object);
}

void MessageRoutes::leave(engine::Ref* target) const {
    // Naming the target takes out its own entry even when another screen has since registered the
    // same id on top.
    for (const Message& m : m_messages) SocketDataAndLoad::unregisterOnMsg(m.id, target);
    engine::NotificationCenter* nc = engine::NotificationCenter::getInstance();
    for (const Notice& n : m_notices) nc->removeObserver(target, n.name);
}
