#pragma once
// A stand-in feature screen for tests of the stacks and the link, and
// messages handed to the link's dispatch without a server.

#include <string>

#include <json/json.h>

#include "base/GameLayer.h"
#include "base/JsonRead.h"
#include "socket/InputMessage.h"
#include "socket/SocketDataAndLoad.h"

namespace testsupport {

// A feature screen that counts what the stacks tell it, keeps a handler for
// one message id while it is in the scene and ticks a timer.
class ProbeScreen : public GameLayer {
public:
    static ProbeScreen* create(int msgId = 0, bool full = true) {
        auto* s = new ProbeScreen();
        s->m_msgId = msgId;
        s->m_full = full;
        if (!s->init()) {
            delete s;
            return nullptr;
        }
        s->autorelease();
        return s;
    }
    bool init() override {
        if (!GameLayer::init()) return false;
        schedule(schedule_selector(ProbeScreen::tick), 0.1f);
        return true;
    }
    void onEnter() override {
        GameLayer::onEnter();
        ++enters;
        if (m_msgId) SocketDataAndLoad::registerOnMsg(m_msgId, this, msg_selector(ProbeScreen::onMsg));
    }
    void onExit() override {
        ++exits;
        if (m_msgId) SocketDataAndLoad::unregisterOnMsg(m_msgId, this);
        GameLayer::onExit();
    }
    bool isFull() override { return m_full; }
    void onMsg(InputMessage*) { ++received; }
    void tick(float) { ++ticks; }
    std::string typeName() const override { return "ProbeScreen"; }

    int enters = 0;
    int exits = 0;
    int received = 0;
    int ticks = 0;

private:
    int m_msgId = 0;
    bool m_full = true;
};

// A message as the link would hand it to a handler; the caller releases it.
inline InputMessage* makeMessage(int id, const std::string& json) {
    Json::Value value;
    jsonParse(json, value);
    return InputMessage::CreateInputMessage(id, value, 0, 0);
}

// Dispatches a message to the newest handler of its id.
inline void deliverLocally(int id, const std::string& json) {
    InputMessage* msg = makeMessage(id, json);
    SocketDataAndLoad::onIntputMssage(msg);
    msg->release();
}

} // namespace testsupport
