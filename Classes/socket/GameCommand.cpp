/*
 * Turns a command id and its arguments into a queued OutputMessage; the list form feeds the vector
 * form, which feeds the array form.
 */
#include "socket/GameCommand.h"

#include <cstdio>

#include "engine/base/Values.h"
#include "socket/OutputMessage.h"

std::string GameCommand::unsignedArg(int value) {
    // An unsigned int needs at most 10 digits, so 16 bytes suffice; -1 comes out as "4294967295".
    char text[16];
    std::snprintf(text, sizeof text, "%u", static_cast<unsigned>(value));
    return text;
}

engine::Array* GameCommand::args(const std::vector<std::string>& texts) {
    engine::Array* out = engine::Array::createWithCapacity(texts.size());
    for (const std::string& t : texts) out->addObject(engine::String::create(t));
    return out;
}

void GameCommand::send(int id, std::initializer_list<std::string> list, bool lock) {
    send(id, std::vector<std::string>(list), lock);
}

void GameCommand::send(int id, const std::vector<std::string>& texts, bool lock) {
    // An empty list goes on as null, the array form's mark for no arguments.
    send(id, texts.empty() ? nullptr : args(texts), lock);
}

void GameCommand::send(int id, engine::Array* list, bool lock) {
    OutputMessage::CreateOutputMessage(id, lock, list)->Send();
}
