#pragma once
// Sending one campaign request: the id and its text arguments, with the
// busy lock taken, as every campaign request is sent.

#include <initializer_list>
#include <string>

#include "engine/base/Values.h"
#include "socket/OutputMessage.h"

class CampaignRequest {
public:
    static void send(int id, std::initializer_list<std::string> args) {
        engine::Array* list = engine::Array::create();
        for (const std::string& a : args) list->addObject(engine::String::create(a));
        OutputMessage::CreateOutputMessage(id, true, list)->Send();
    }
};
