#pragma once
// A screen that opens the piece under test: it records the widget callbacks
// and the replies it is given, and counts its own destruction.

#include <functional>
#include <string>
#include <vector>

#include "base/GameLayer.h"
#include "socket/InputMessage.h"

namespace testsupport {

class Opener : public GameLayer {
public:
    static Opener* create() {
        auto* o = new Opener();
        o->init();
        o->autorelease();
        return o;
    }
    void onEvent(engine::Ref* sender, unsigned int event) {
        senders.push_back(sender);
        events.push_back(event);
        if (onPress) onPress(sender);
    }
    void onReply(InputMessage* msg) {
        replies.push_back(msg->getMsgId());
        if (onMessage) onMessage(msg);
    }
    ~Opener() override { ++destroyed(); }
    static int& destroyed() {
        static int n = 0;
        return n;
    }
    std::string typeName() const override { return "Opener"; }

    std::vector<engine::Ref*> senders;
    std::vector<unsigned int> events;
    std::vector<int> replies;
    std::function<void(engine::Ref*)> onPress;
    std::function<void(InputMessage*)> onMessage;
};

} // namespace testsupport
