#pragma once
// Takes the commands off the link: each one parsed by the fake server's own
// reader, with the lock flag it asked for.

#include <string>
#include <vector>

#include "socket/LinkHooks.h"
#include "socket/OutputMessage.h"
#include "support/FakeGameServer.h"

namespace testsupport {

struct RecordingHooks : LinkHooks {
    std::vector<ReceivedCommand> sent;
    std::vector<int> locks;
    void lockMsg(int id, bool) override { locks.push_back(id); }
    void send(OutputMessage* msg) override { sent.push_back(FakeGameServer::parseFrame(msg->getMsgCont(), key)); }
    std::string key = FakeGameServer::packagedSigningKey();
};

} // namespace testsupport
