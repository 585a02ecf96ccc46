/*
 * Wraps a message id and its text arguments in an OutputMessage and sends it at once.
 */
#include "activity/ActivityRequest.h"

#include "engine/base/Values.h"
#include "socket/OutputMessage.h"

// Without arguments the message gets an empty array, not null.
void ActivityRequest::send(int id, std::initializer_list<std::string> args) {
    engine::Array* list = engine::Array::create();
    for (const std::string& a : args) list->addObject(engine::String::create(a));
    OutputMessage::CreateOutputMessage(id, true, list)->Send();
}
