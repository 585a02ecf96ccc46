/*
 * Checks how OutputMessage builds, signs, logs and hands over a command, without a network. Each
 * expected frame is put together by hand with a reference MD5, and the fake server's parser then
 * reads the real one back. RecordingHooks takes the place of the link to show when locking and
 * sending happen. The fixture collects all log lines and, after each test, checks that the signing
 * key is in none of them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/GameSettings.h"
#include "base/GlobalData.h"
#include "engine/base/Log.h"
#include "engine/base/Values.h"
#include "socket/LinkHooks.h"
#include "socket/OutputMessage.h"
#include "support/FakeGameServer.h"
#include "support/RefMd5.h"

using testsupport::FakeGameServer;

namespace {

// Records calls in place of the link. It must be uninstalled with install(nullptr) before it goes
// out of scope, since the tests install a pointer to a local object.
struct RecordingHooks : LinkHooks {
    std::vector<std::pair<int, bool>> locks;
    std::vector<OutputMessage*> sent;
    void lockMsg(int id, bool show) override { locks.emplace_back(id, show); }
    void send(OutputMessage* msg) override {
        // Messages are autoreleased, so the recorder keeps its own reference until its destructor
        // gives it back. The pointers can then still be compared after a pool drain.
        msg->retain();
        sent.push_back(msg);
    }
    ~RecordingHooks() override {
        for (auto* m : sent) m->release();
    }
};

class OutputMessageTest : public ::testing::Test {
protected:
    void SetUp() override {
        key = FakeGameServer::packagedSigningKey();
        // The length is checked before the key is used: searching a log line for an empty key
        // would match at once and fail every test in TearDown().
        ASSERT_EQ(key.size(), 32u);
        GlobalData::setUserId(1024);
        engine::Log::setSink([this](const std::string& l) { logLines.push_back(l); });
    }
    void TearDown() override {
        // The sink holds this fixture's address, so it is removed before the fixture is destroyed.
        engine::Log::setSink(nullptr);
        for (const auto& l : logLines) EXPECT_EQ(l.find(key), std::string::npos) << "signing value logged";
    }
    static engine::Array* args(const std::vector<std::string>& items) {
        engine::Array* a = engine::Array::create();
        for (const auto& s : items) a->addObject(engine::String::create(s));
        return a;
    }
    std::string key;
    std::vector<std::string> logLines;
};

} // namespace

TEST_F(OutputMessageTest, FrameBytes) {
    struct Case {
        const char* name;
        int id;
        std::string user;
        bool nullArgs;
        std::vector<std::string> args;
        std::vector<std::string> framed;  // the arguments as they must travel
    };
    const Case cases[] = {
        {"null args", 11104, "1024", true, {}, {}},
        {"empty array", 11104, "1024", false, {}, {}},
        {"one", 10100, "1024", false, {"HTC One"}, {"HTC One"}},
        {"several", 20002, "1024", false, {"3", "1", "", "abc"}, {"3", "1", "", "abc"}},
        {"separators inside", 10103, "1024", false,
         {"hi\tthere", std::string("a\x01" "b\x02" "c\x03" "d\x04" "e", 9), std::string("x\0y", 3), "\t"},
         {"hithere", "abcde", "xy", ""}},
        {"chinese", 10103, "1024", false, {"主公，你好"}, {"主公，你好"}},
        {"empty user id", 10100, "", false, {"a"}, {"a"}},
        {"negative id", -1, "1024", false, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The text is set directly because one case needs an empty user id, which a number given
        // to setUserId() does not express.
        GlobalData::g_userId = c.user;
        OutputMessage* m = OutputMessage::CreateOutputMessage(c.id, false, c.nullArgs ? nullptr : args(c.args));
        ASSERT_NE(m, nullptr);
        ASSERT_FALSE(m->isRefused());

        // The id is written as unsigned, so -1 becomes "4294967295" in the frame while getMsgId()
        // still returns -1.
        std::string idText = std::to_string(static_cast<unsigned>(c.id));
        std::string joined, signedText = idText + c.user;
        for (std::size_t i = 0; i < c.framed.size(); ++i) {
            // Tabs stand only between arguments, so "3", "1", "", "abc" become "3\t1\t\tabc" and
            // the empty one keeps its place. The signed text takes the same arguments with no
            // separator at all.
            if (i) joined += '\t';
            joined += c.framed[i];
            signedText += c.framed[i];
        }
        // For id 11104 without arguments this gives 11104, 0x01, 1024, a tab, s, 0x02, 0x03, the
        // digest and 0x04. The key goes into the digest but not into the frame.
        std::string expected = idText + '\x01' + c.user + "\x09s\x02" + joined + '\x03' +
                               testsupport::refMd5Hex(signedText + key) + '\x04';
        EXPECT_EQ(std::string(m->getMsgCont(), m->getMegLenght()), expected);
        EXPECT_EQ(m->getMegLenght(), static_cast<int>(expected.size()));
        // The buffer ends with a NUL that getMegLenght() does not count, which is why senders add
        // one.
        EXPECT_EQ(m->getMsgCont()[m->getMegLenght()], '\0');
        EXPECT_EQ(m->getMsgId(), c.id);

        testsupport::ReceivedCommand cmd = FakeGameServer::parseFrame(m->getMsgCont(), key);
        EXPECT_TRUE(cmd.wellFormed);
        EXPECT_TRUE(cmd.signatureValid);
        EXPECT_EQ(cmd.userId, c.user);
        EXPECT_EQ(cmd.args, c.framed);  // as many arguments as given
    }
}

TEST_F(OutputMessageTest, Request20002FromUser1024) {
    OutputMessage* m = OutputMessage::CreateOutputMessage(20002, false, args({"3", "1"}));
    std::string digest = testsupport::refMd5Hex("20002" "1024" "3" "1" + key);
    // The literals are split because a hex escape takes every hex digit after it: "\x02" directly
    // followed by "3" would be read as one escape.
    std::string expected = std::string("20002\x01" "1024\x09s\x02" "3\x09" "1\x03") + digest + "\x04";
    ASSERT_EQ(std::string(m->getMsgCont(), m->getMegLenght() + 1), expected + std::string(1, '\0'));
    EXPECT_FALSE(FakeGameServer::parseFrame(m->getMsgCont(), std::string(32, '0')).signatureValid);
    // The log shows the frame, which carries only the digest.
    bool logged = false;
    for (const auto& l : logLines) logged |= l == "ScoketContent:" + expected;
    EXPECT_TRUE(logged);
}

TEST_F(OutputMessageTest, NonStringArgumentTravelsEmpty) {
    engine::Array* a = args({"1"});
    // A dictionary is not text, yet it must still fill its position, or the "2" after it would
    // arrive as the second argument.
    a->addObject(engine::Dictionary::create());
    a->addObject(engine::String::create("2"));
    OutputMessage* m = OutputMessage::CreateOutputMessage(30001, false, a);
    EXPECT_EQ(FakeGameServer::parseFrame(m->getMsgCont(), key).args, (std::vector<std::string>{"1", "", "2"}));
}

TEST_F(OutputMessageTest, LockAndSendGoThroughTheLink) {
    // No link yet: nothing to lock, Send() drops the message.
    OutputMessage::CreateOutputMessage(20002, true, nullptr)->Send();

    RecordingHooks hooks;
    LinkHooks::install(&hooks);
    OutputMessage* locked = OutputMessage::CreateOutputMessage(20002, true, nullptr);
    OutputMessage* unlocked = OutputMessage::CreateOutputMessage(11104, false, nullptr);
    // The lock is requested while the message is being built, with show set to false. The message
    // created without the lock flag adds no entry.
    EXPECT_EQ(hooks.locks, (std::vector<std::pair<int, bool>>{{20002, false}}));
    EXPECT_TRUE(hooks.sent.empty());  // building does not send
    locked->Send();
    unlocked->Send();
    EXPECT_EQ(hooks.sent, (std::vector<OutputMessage*>{locked, unlocked}));
    LinkHooks::install(nullptr);
}

TEST_F(OutputMessageTest, OverlongFrameIsRefusedWhole) {
    RecordingHooks hooks;
    LinkHooks::install(&hooks);
    GlobalData::g_userId = "1024";
    // "1" 0x01 "1024" 0x09 s 0x02 <arg> 0x03 <32> 0x04: 43 bytes around the argument.
    OutputMessage* fits = OutputMessage::CreateOutputMessage(1, true, args({std::string(9999 - 43, 'x')}));
    EXPECT_FALSE(fits->isRefused());
    EXPECT_EQ(fits->getMegLenght(), 9999);

    logLines.clear();
    // One byte more makes 10000. The message object still exists but holds an empty frame of
    // length 0, so a caller must ask isRefused() instead of testing for null.
    OutputMessage* tooLong = OutputMessage::CreateOutputMessage(1, true, args({std::string(9999 - 42, 'x')}));
    ASSERT_NE(tooLong, nullptr);
    EXPECT_TRUE(tooLong->isRefused());
    EXPECT_EQ(tooLong->getMegLenght(), 0);
    EXPECT_STREQ(tooLong->getMsgCont(), "");
    // The list was cleared just before, so this one line is the whole log of the refused command:
    // the reason, with no frame.
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_NE(logLines[0].find("refused"), std::string::npos);

    OutputMessage* huge = OutputMessage::CreateOutputMessage(2, true, args({std::string(100000, 'y')}));
    EXPECT_TRUE(huge->isRefused());
    huge->Send();
    tooLong->Send();
    fits->Send();
    // Send() on a refused message does nothing; only the fitting one reaches the link.
    EXPECT_EQ(hooks.sent, (std::vector<OutputMessage*>{fits}));
    EXPECT_EQ(hooks.locks.size(), 1u);  // refused commands take no lock
    LinkHooks::install(nullptr);
}

TEST_F(OutputMessageTest, AutoreleasedAndFreed) {
    // Objects left in the pool by earlier work are released first; otherwise the second drain
    // would lower the count below the starting value.
    engine::AutoreleasePool::getInstance()->drain();
    long before = engine::Ref::liveCount();
    OutputMessage* m = OutputMessage::CreateOutputMessage(20002, false, args({"1"}));
    EXPECT_TRUE(engine::AutoreleasePool::getInstance()->contains(m));
    engine::AutoreleasePool::getInstance()->drain();
    // The count covers the argument array and its string as well as the message, so a leaked
    // reference to one of them would show.
    EXPECT_EQ(engine::Ref::liveCount(), before);
}
