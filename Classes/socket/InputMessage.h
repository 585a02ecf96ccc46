#pragma once
// One message received from the game server.
//
// Ownership: CreateInputMessage returns an object with one reference that
// the caller owns (it is not auto-released). The link keeps that reference
// until dispatch is over and then releases it; a handler that keeps the
// message for later must retain it (and release it when done).

#include <json/json.h>

#include "engine/base/Ref.h"

class InputMessage : public engine::Ref {
public:
    static InputMessage* CreateInputMessage(int id, const Json::Value& value, int isCode, int uid);
    // The same, taking the value over instead of copying it.
    static InputMessage* CreateInputMessage(int id, Json::Value&& value, int isCode, int uid);

    int getMsgId() const { return m_msgId; }
    int getIsCode() const { return m_isCode; }
    int getUid() const { return m_uid; }

    // The parsed body; replies carry their payload under "m".
    Json::Value value;

    // Messages alive in the process (a leak check).
    static long liveCount();

    ~InputMessage() override;

private:
    InputMessage();
    int m_msgId = 0;
    int m_uid = 0;
    int m_isCode = 0;
};
