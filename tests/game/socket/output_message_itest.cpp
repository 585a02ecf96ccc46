/*
 * Sends real OutputMessage frames through an ODSocket and checks what the FakeGameServer parsed:
 * id, user id, arguments, form and signature. All commands are written before any is read back, so
 * the server must also split them correctly and keep their order.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "base/GlobalData.h"
#include "engine/base/Log.h"
#include "engine/base/Values.h"
#include "socket/ODSocket.h"
#include "socket/OutputMessage.h"
#include "support/FakeGameServer.h"

using namespace std::chrono_literals;
using testsupport::FakeGameServer;

TEST(OutputMessageIntegration, ServerGetsTheArgumentsWithAValidSignature) {
    engine::Log::setSink([](const std::string&) {});
    // A negative id travels as its unsigned 32-bit value: 4294967296 - 1024 = 4294966272, the text
    // expected below.
    GlobalData::setUserId(-1024);

    FakeGameServer server;
    ODSocket s;
    ASSERT_TRUE(s.Create(ODSocket::kIPv4, ODSocket::kStream, 0));
    int rc = s.Connect("127.0.0.1", server.port());
    for (int i = 0; i < 5000 && (rc == EINPROGRESS || rc == EALREADY); ++i) {
        std::this_thread::sleep_for(1ms);
        rc = s.Connect("127.0.0.1", server.port());
    }
    ASSERT_EQ(rc, 106);

    // args is what the caller passes and expected is what must arrive. They differ only in the
    // third command, where the tab and the 0x01 byte are dropped because the frame uses both as
    // separators.
    struct Sent { int id; std::vector<std::string> args, expected; };
    const std::vector<Sent> sent = {
        {10100, {"HTC One", "4.4.2"}, {"HTC One", "4.4.2"}},
        {11104, {}, {}},
        {10103, {"主公\t你好\x01", "6"}, {"主公你好", "6"}},
        {20002, {"3", "1"}, {"3", "1"}},
    };
    for (const Sent& c : sent) {
        engine::Array* args = engine::Array::create();
        for (const auto& a : c.args) args->addObject(engine::String::create(a));
        OutputMessage* m = OutputMessage::CreateOutputMessage(c.id, false, args);
        // One byte more than the length is sent, so the closing NUL goes out with each frame.
        ASSERT_EQ(s.Send(m->getMsgCont(), m->getMegLenght() + 1), m->getMegLenght() + 1);
    }
    for (const Sent& c : sent) {
        auto cmd = server.waitForCommand(3s);
        ASSERT_TRUE(cmd.has_value());
        EXPECT_EQ(cmd->id, c.id);
        EXPECT_EQ(cmd->userId, "4294966272");
        EXPECT_EQ(cmd->args, c.expected);
        EXPECT_TRUE(cmd->wellFormed);
        EXPECT_TRUE(cmd->signatureValid) << cmd->id;
    }
    // Four commands went out, so a fifth would mean a frame was split in the wrong place.
    EXPECT_FALSE(server.waitForCommand(50ms).has_value());

}
