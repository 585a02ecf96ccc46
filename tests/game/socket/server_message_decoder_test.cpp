/*
 * Feeds encoded server replies to ServerMessageDecoder and checks the messages, errors and wait
 * states that come out. A reply is a 36-byte header followed by a body, plain or compressed, whose
 * length the header gives. Bytes enter either through feed(), which reports how many it used, or
 * through receiveBuffer() and commit(), one phase at a time. Bad content costs one message and the
 * stream goes on, while an unusable length breaks the decoder until reset().
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "socket/ServerMessageDecoder.h"
#include "support/FakeGameServer.h"

using testsupport::FakeGameServer;
using testsupport::reply;
using testsupport::ServerReply;
using Status = ServerMessageDecoder::Status;

namespace {

// A snapshot of one finished message or failure, taken at once because the decoder moves on to the
// next header. The value is filled only for Message.
struct Outcome {
    Status status;
    ServerMessageDecoder::Header header;
    Json::Value value;
    std::string reason;
};

// Feeds bytes in pieces of the given sizes (the rest in one piece) and
// collects every non-NeedMore status but HeaderReady.
std::vector<Outcome> decode(ServerMessageDecoder& d, const std::string& bytes, std::vector<std::size_t> pieces = {}) {
    std::vector<Outcome> out;
    std::size_t pos = 0;
    // The full size is added as a last piece and cut down by the min below, so it covers whatever
    // the listed pieces left over.
    pieces.push_back(bytes.size());
    for (std::size_t size : pieces) {
        std::size_t end = std::min(bytes.size(), pos + size);
        // One feed() call may stop early, at the end of a header or of a message. The loop
        // therefore goes on from pos + used until the piece is used up.
        while (pos < end) {
            std::size_t used = 0;
            Status s = d.feed(bytes.data() + pos, end - pos, &used);
            pos += used;
            if (s == Status::Message || s == Status::BadData || s == Status::Fatal) {
                out.push_back({s, d.header(), s == Status::Message ? d.takeValue() : Json::Value(), d.reason()});
            }
            // A broken decoder uses no bytes, so staying in the loop would never end.
            if (s == Status::Fatal) return out;
        }
    }
    return out;
}

// Collects log lines for one scope. The destructor removes the sink, which points into this
// object, and turns debug off again so that later tests start without it.
struct LogCapture {
    std::vector<std::string> lines;
    LogCapture() { engine::Log::setSink([this](const std::string& l) { lines.push_back(l); }); }
    ~LogCapture() {
        engine::Log::setSink(nullptr);
        engine::Log::setDebugEnabled(false);
    }
    bool hasPrefix(const std::string& p) const {
        for (const auto& l : lines)
            if (l.rfind(p, 0) == 0) return true;
        return false;
    }
};

} // namespace

TEST(ServerMessageDecoder, HeaderFieldsAndBody) {
    ServerReply r = reply(20002, R"({"m":{"status":1,"name":"关羽"}})");
    r.uid = 0x1234567890abcdefLL;
    r.isCode = 3;
    r.reserved = 77;
    r.trailing = 1;
    ServerMessageDecoder d;
    auto out = decode(d, FakeGameServer::encodeReply(r));
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].status, Status::Message);
    EXPECT_EQ(out[0].header.msgId, 20002);
    // Only the low half of the 64-bit uid is kept: 0x90abcdef, which as a signed int is
    // -1867788817.
    EXPECT_EQ(out[0].header.uid, static_cast<int>(0x90abcdefu));  // low 32 bits
    EXPECT_EQ(out[0].header.isCode, 3);
    EXPECT_EQ(out[0].header.reserved, 77);
    EXPECT_EQ(out[0].header.trailing, 1);
    EXPECT_EQ(out[0].value["m"]["name"].asString(), "关羽");
    EXPECT_FALSE(d.inBody());
    // After a complete message the decoder waits for the next 36-byte header, with no reset in
    // between.
    EXPECT_EQ(d.bytesWanted(), 36u);
}

// Every split of one message into two pieces, and byte by byte, for a plain
// and a compressed body, followed by a second message in the same stream.
TEST(ServerMessageDecoder, AnySplitGivesTheSameMessages) {
    for (bool compress : {false, true}) {
        ServerReply first = reply(11102, R"({"m":{"playerLevel":12,"prompts":"1,3"}})");
        first.compress = compress;
        std::string bytes = FakeGameServer::encodeReply(first) + FakeGameServer::encodeReply(reply(11103, "[1,2]"));
        // Cuts at 0 and at bytes.size() are included, so the stream is also fed in a single piece.
        // Other cuts fall inside a header, inside a body or exactly on a boundary.
        for (std::size_t cut = 0; cut <= bytes.size(); ++cut) {
            ServerMessageDecoder d;
            auto out = decode(d, bytes, {cut});
            ASSERT_EQ(out.size(), 2u) << "cut " << cut;
            EXPECT_EQ(out[0].status, Status::Message);
            EXPECT_EQ(out[0].value["m"]["playerLevel"].asInt(), 12);
            EXPECT_EQ(out[1].header.msgId, 11103);
            EXPECT_EQ(out[1].value[1].asInt(), 2);
        }
        ServerMessageDecoder d;
        // A list of ones feeds the stream byte by byte, the hardest case for state kept between
        // calls.
        auto out = decode(d, bytes, std::vector<std::size_t>(bytes.size(), 1));
        ASSERT_EQ(out.size(), 2u);
        EXPECT_EQ(out[0].value["m"]["prompts"].asString(), "1,3");
    }
}

TEST(ServerMessageDecoder, PhasesForTheTick) {
    std::string bytes = FakeGameServer::encodeReply(reply(5, R"({"m":1})"));
    ServerMessageDecoder d;
    // Receive straight into the decoder, one phase at a time.
    ASSERT_EQ(d.bytesWanted(), 36u);
    // 20 of the 36 header bytes are in, so the decoder then asks for 16, and receiveBuffer()
    // points behind the bytes already stored.
    std::memcpy(d.receiveBuffer(), bytes.data(), 20);
    EXPECT_EQ(d.commit(20), Status::NeedMore);
    EXPECT_EQ(d.bytesWanted(), 16u);
    std::memcpy(d.receiveBuffer(), bytes.data() + 20, 16);
    // HeaderReady is returned once the header is complete and a body follows. From here
    // bytesWanted() counts body bytes only.
    EXPECT_EQ(d.commit(16), Status::HeaderReady);
    EXPECT_TRUE(d.inBody());
    EXPECT_EQ(d.bytesWanted(), bytes.size() - 36);
    std::memcpy(d.receiveBuffer(), bytes.data() + 36, bytes.size() - 36);
    EXPECT_EQ(d.commit(bytes.size() - 36), Status::Message);
    EXPECT_EQ(d.takeValue()["m"].asInt(), 1);
}

TEST(ServerMessageDecoder, Cases) {
    const int kMax = ServerMessageDecoder::kMaxLength;
    // Both helpers take the reply by value and return the changed copy, so each case can be
    // written as one expression.
    auto compressed = [](ServerReply r) { r.compress = true; return r; };
    auto with = [](ServerReply r, auto f) { f(r); return r; };
    struct Case {
        const char* name;
        ServerReply reply;
        Status expected;
    };
    // BadData cases have lengths that still show where the next message starts. "short inflation"
    // yields 7 bytes where 100 were announced, and "longer than announced" 11 where 5 were. Fatal
    // cases have a negative length or one above the limit. The uncompressed length counts only for
    // compressed bodies, so -1 passes on a plain one.
    const Case cases[] = {
        {"compressed", compressed(reply(1, R"({"m":{"a":[1,2,3]}})")), Status::Message},
        {"comments", reply(1, "// note\n{\"m\": /* inline */ {\"a\": 1}}"), Status::Message},
        {"zero-length body", reply(1, ""), Status::Message},
        {"zero-length compressed body", compressed(reply(1, "")), Status::Message},  // server deflates "" to 8 bytes
        {"empty compressed wire body", with(compressed(reply(1, "")), [](ServerReply& r) { r.wireBody = ""; }),
         Status::Message},
        {"empty wire body, length announced",
         with(compressed(reply(1, "{}")), [](ServerReply& r) { r.wireBody = ""; }), Status::BadData},
        {"bad JSON", reply(1, "{\"m\": "), Status::BadData},
        {"trailing garbage after JSON", reply(1, "{\"m\":1} xyz"), Status::Message},
        {"bad zlib", with(compressed(reply(1, "{}")), [](ServerReply& r) { r.wireBody = "not zlib at all"; }),
         Status::BadData},
        {"short inflation", with(compressed(reply(1, "{\"m\":1}")), [](ServerReply& r) { r.uncompressedLength = 100; }),
         Status::BadData},
        {"longer than announced",
         with(compressed(reply(1, "{\"m\":12345}")), [](ServerReply& r) { r.uncompressedLength = 5; }),
         Status::BadData},
        {"cut zlib stream", with(compressed(reply(1, "{\"m\":12345}")),
                                 [](ServerReply& r) {
                                     // The reply is encoded once to get its real compressed body,
                                     // found after the 36-byte header. Dropping the last 4 bytes
                                     // removes the zlib checksum, so the stream never reaches its
                                     // end.
                                     std::string full = FakeGameServer::encodeReply(r).substr(36);
                                     r.wireBody = full.substr(0, full.size() - 4);
                                 }),
         Status::BadData},
        {"too deep", reply(1, std::string(5000, '[') + std::string(5000, ']')), Status::BadData},
        {"m is a number", reply(1, R"({"m":5})"), Status::Message},
        {"m is an array", reply(1, R"({"m":[{"message":1}]})"), Status::Message},
        {"m is text", reply(1, R"({"m":"元宝不足"})"), Status::Message},
        {"top level array", reply(1, "[1,2]"), Status::Message},
        {"top level number", reply(1, "42"), Status::Message},
        {"negative uncompressed length, plain", with(reply(1, "{}"), [](ServerReply& r) { r.uncompressedLength = -1; }),
         Status::Message},
        {"negative body length", with(reply(1, "{}"), [](ServerReply& r) { r.bodyLength = -1; }), Status::Fatal},
        {"body over 16 MiB", with(reply(1, "{}"), [&](ServerReply& r) { r.bodyLength = kMax + 1; }), Status::Fatal},
        {"uncompressed over 16 MiB",
         with(compressed(reply(1, "{}")), [&](ServerReply& r) { r.uncompressedLength = kMax + 1; }), Status::Fatal},
        {"negative uncompressed length",
         with(compressed(reply(1, "{}")), [](ServerReply& r) { r.uncompressedLength = -7; }), Status::Fatal},
    };
    // A valid reply follows each case; whether it decodes shows if the decoder still knows where a
    // message begins.
    std::string follower = FakeGameServer::encodeReply(reply(99, R"({"m":{"ok":true}})"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ServerMessageDecoder d;
        std::vector<Outcome> out;
        EXPECT_NO_THROW(out = decode(d, FakeGameServer::encodeReply(c.reply) + follower));
        ASSERT_FALSE(out.empty());
        EXPECT_EQ(out[0].status, c.expected);
        if (c.expected == Status::Fatal) {
            EXPECT_TRUE(d.isBroken());
            EXPECT_FALSE(out[0].reason.empty());
            // It starts at 1 so that the 0 expected afterwards proves feed() wrote it.
            std::size_t used = 1;
            EXPECT_EQ(d.feed(follower.data(), follower.size(), &used), Status::Fatal);
            EXPECT_EQ(used, 0u);
            // A Fatal state lasts through further feeding, even of valid bytes. After reset() the
            // same follower decodes.
            d.reset();
            out = decode(d, follower);
            ASSERT_EQ(out.size(), 1u);
        } else {
            if (c.expected == Status::BadData) {
                EXPECT_FALSE(out[0].reason.empty());
            }
            ASSERT_EQ(out.size(), 2u);  // the stream goes on
        }
        // On either path the last outcome is the follower: the second of two after Message or
        // BadData, the only one after a reset.
        EXPECT_EQ(out.back().header.msgId, 99);
        EXPECT_TRUE(out.back().value["m"]["ok"].asBool());
    }
}

TEST(ServerMessageDecoder, ZeroLengthBodyCompletesWithTheHeader) {
    std::string bytes = FakeGameServer::encodeReply(reply(12006, ""));
    ASSERT_EQ(bytes.size(), 36u);
    ServerMessageDecoder d;
    std::size_t used = 0;
    // With no body to wait for, the header's last byte completes the message and HeaderReady is
    // skipped. A caller must be ready for Message at that point, here with a null value.
    EXPECT_EQ(d.feed(bytes.data(), bytes.size(), &used), Status::Message);
    EXPECT_EQ(used, 36u);
    EXPECT_EQ(d.header().msgId, 12006);
    EXPECT_TRUE(d.takeValue().isNull());
}

TEST(ServerMessageDecoder, LargestBodyIsAccepted) {
    ServerReply r = reply(1, "{}");
    r.bodyLength = ServerMessageDecoder::kMaxLength;
    // Only the header is fed, so the announced 16 MiB need not exist. Exactly kMaxLength is
    // accepted, while one more is Fatal in the cases above.
    std::string header = FakeGameServer::encodeReply(r).substr(0, 36);
    ServerMessageDecoder d;
    std::size_t used = 0;
    EXPECT_EQ(d.feed(header.data(), header.size(), &used), Status::HeaderReady);
    EXPECT_EQ(d.bytesWanted(), static_cast<std::size_t>(ServerMessageDecoder::kMaxLength));
}

TEST(ServerMessageDecoder, DebugLinesOnlyWhenDebugIsOn) {
    ServerReply r = reply(1, R"({"m":{"a":1}})");
    r.compress = true;
    std::string bytes = FakeGameServer::encodeReply(r);
    {
        LogCapture log;
        ServerMessageDecoder d;
        ASSERT_EQ(decode(d, bytes).at(0).status, Status::Message);
        // With debug off, decoding a compressed message logs nothing at all, not even a shorter
        // line.
        EXPECT_TRUE(log.lines.empty());
    }
    {
        LogCapture log;
        engine::Log::setDebugEnabled(true);
        ServerMessageDecoder d;
        ASSERT_EQ(decode(d, bytes).at(0).status, Status::Message);
        // Debug adds two lines for a compressed body: the inflated text as received, and a second
        // one beginning with JsonText.
        EXPECT_TRUE(log.hasPrefix("gzipConten:{\"m\":{\"a\":1}}"));
        EXPECT_TRUE(log.hasPrefix("JsonText:{"));
    }
}

TEST(ServerMessageDecoder, LargeAndSmallBodiesInTurn) {
    std::string big = "{\"m\":[";
    // Numbers are appended until the text reaches 400 << 10 = 409600 bytes, much more than the
    // small body that follows it.
    for (int i = 0; big.size() < (400 << 10); ++i) {
        if (i) big += ',';
        big += std::to_string(i);
    }
    big += "]}";
    ServerReply a = reply(1, big);
    a.compress = true;
    ServerReply b = reply(2, R"({"m":[7]})");
    ServerReply c = reply(3, big);
    std::string bytes = FakeGameServer::encodeReply(a) + FakeGameServer::encodeReply(b) + FakeGameServer::encodeReply(c) +
                        FakeGameServer::encodeReply(b);
    ServerMessageDecoder d;
    // Pieces of 1000, 50000 and 7 bytes and then the rest put the cuts at places unrelated to
    // message boundaries.
    auto out = decode(d, bytes, {1000, 50000, 7});
    ASSERT_EQ(out.size(), 4u);
    for (const Outcome& o : out) EXPECT_EQ(o.status, Status::Message);
    // The first and third replies carry the same text, one compressed and one plain, so their
    // arrays must be equally long.
    EXPECT_EQ(out[0].value["m"].size(), out[2].value["m"].size());
    // The small body comes right after a large one both times. Reading 7 shows that no text of the
    // larger message was left in front of it.
    EXPECT_EQ(out[1].value["m"][0].asInt(), 7);
    EXPECT_EQ(out[3].value["m"][0].asInt(), 7);
}
