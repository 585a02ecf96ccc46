/*
 * Turns an id and text arguments into one message and sends it.
 */
#include "store/StoreRequest.h"

#include <cstdio>

#include "engine/base/Values.h"
#include "socket/OutputMessage.h"

void StoreRequest::send(int id, std::initializer_list<std::string> args) {
    engine::Array* list = engine::Array::create();
    for (const std::string& a : args) list->addObject(engine::String::create(a));
    if (OutputMessage* msg = OutputMessage::CreateOutputMessage(id, true, list)) msg->Send();
}

// A negative value wraps: -1 becomes "4294967295", whose ten digits fit the buffer.
std::string StoreRequest::unsignedNumber(int value) {
    char text[16];
    std::snprintf(text, sizeof text, "%u", static_cast<unsigned>(value));
    return text;
}
