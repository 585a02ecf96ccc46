/*
 * Thin wrappers over the shared NotificationCenter: one post sends no object, the other wraps its
 * text in an engine::String, which text() unwraps for the receiver.
 */
#include "team/TeamNotices.h"

#include "engine/base/Values.h"
#include "engine/platform/NotificationCenter.h"

namespace TeamNotices {

void post(const char* name) { engine::NotificationCenter::getInstance()->postNotification(name); }

void post(const char* name, const char* text) {
    engine::NotificationCenter::getInstance()->postNotification(name, engine::String::create(text));
}

std::string text(engine::Ref* object) {
    auto* s = dynamic_cast<engine::String*>(object);
    return s ? s->getString() : std::string();
}

} // namespace TeamNotices
