/*
 * Builds received messages and counts the live ones through the constructor and destructor.
 */
#include "socket/InputMessage.h"

#include <utility>

namespace {
long g_live = 0;
}

InputMessage::InputMessage() { ++g_live; }
InputMessage::~InputMessage() { --g_live; }
long InputMessage::liveCount() { return g_live; }

InputMessage* InputMessage::CreateInputMessage(int id, const Json::Value& value, int isCode, int uid) {
    // The explicit copy is a temporary, which selects the moving overload; passing value itself
    // would call this function again without end.
    return CreateInputMessage(id, Json::Value(value), isCode, uid);
}

InputMessage* InputMessage::CreateInputMessage(int id, Json::Value&& value, int isCode, int uid) {
    auto* msg = new InputMessage();
    msg->m_msgId = id;
    msg->value = std::move(value);
    msg->m_isCode = isCode;
    msg->m_uid = uid;
    return msg;
}
