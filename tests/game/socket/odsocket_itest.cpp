/*
 * Runs ODSocket over real loopback connections to a FakeGameServer: connecting, sending into a
 * full peer, and telling an orderly close from a reset. The socket does not block, so
 * connectAndWait() and recvUntilEnd() poll it with short sleeps and a five second deadline. Most
 * tests first wait for the server to see the connection, because its side must exist before it can
 * send, close or reset. One test joins the socket to ServerMessageDecoder, and the last checks
 * name lookup alone.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "socket/ODSocket.h"
#include "socket/ServerMessageDecoder.h"
#include "support/FakeGameServer.h"

using namespace std::chrono_literals;
using testsupport::FakeGameServer;
using testsupport::ServerReply;

namespace {

// Creates the socket and polls the connect until it is no longer in progress.
int connectAndWait(ODSocket& s, uint16_t port, int* firstResult = nullptr) {
    EXPECT_TRUE(s.Create(ODSocket::kIPv4, ODSocket::kStream, 0));
    int rc = s.Connect("127.0.0.1", port);
    if (firstResult) *firstResult = rc;
    auto deadline = std::chrono::steady_clock::now() + 5s;
    while ((rc == EALREADY || rc == EINPROGRESS) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(1ms);
        rc = s.Connect("127.0.0.1", port);
    }
    return rc;
}

// Receives until the call returns 0 or -1 (not would-block), keeping data.
int recvUntilEnd(ODSocket& s, std::string* data, int* err) {
    char buf[4096];
    auto deadline = std::chrono::steady_clock::now() + 5s;
    for (;;) {
        int n = s.Recv(buf, sizeof buf);
        if (n > 0) {
            data->append(buf, n);
            continue;
        }
        *err = n < 0 ? s.GetError() : 0;
        // Would-block only means nothing has arrived yet, so it is retried. Past the deadline it
        // is returned as -1 with that code in err, which keeps a silent peer from hanging the
        // test.
        if (n < 0 && (*err == EAGAIN || *err == EWOULDBLOCK) && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(1ms);
            continue;
        }
        return n;
    }
}

} // namespace

TEST(ODSocketIntegration, ConnectInProgressThenConnected) {
    FakeGameServer server;
    ODSocket s;
    int first = 0;
    EXPECT_EQ(connectAndWait(s, server.port(), &first), 106);
    // A loopback connect may finish within the first call or still be pending, so both results are
    // accepted.
    EXPECT_TRUE(first == EINPROGRESS || first == 106) << first;
    EXPECT_EQ(s.Connect("127.0.0.1", server.port()), 106);  // asked again: still connected
    EXPECT_TRUE(server.waitForConnection(2s));
    EXPECT_EQ(ODSocket::Init(), 0);
    EXPECT_EQ(ODSocket::Clean(), 0);
}

TEST(ODSocketIntegration, RefusedAndBadAddresses) {
    ODSocket s;
    EXPECT_EQ(connectAndWait(s, FakeGameServer::closedPort()), ECONNREFUSED);
    // Create() is called again on the same object after the refused attempt, so the address checks
    // below run on an open socket.
    ASSERT_TRUE(s.Create(ODSocket::kIPv4, ODSocket::kStream, 0));
    EXPECT_EQ(s.Connect("", 80), EINVAL);             // what a failed host lookup leaves
    EXPECT_EQ(s.Connect("game.example", 80), EINVAL);
    EXPECT_EQ(s.Connect(nullptr, 80), EINVAL);
    s.Close();
    EXPECT_FALSE(s.isOpen());
    // After Close() even a valid address gives EBADF, whereas the bad addresses above gave EINVAL
    // on an open socket.
    EXPECT_EQ(s.Connect("127.0.0.1", 80), EBADF);
}

TEST(ODSocketIntegration, PartialWritesLoseNoBytes) {
    FakeGameServer::Options opt;
    opt.receiveBufferSize = 4096;
    FakeGameServer server(opt);
    // With the server not reading and a small receive buffer, the bytes pile up until SendSome()
    // can take only part of a chunk.
    server.setReading(false);
    ODSocket s;
    ASSERT_EQ(connectAndWait(s, server.port()), 106);
    ASSERT_TRUE(server.waitForConnection(2s));

    std::string data(24 << 20, '\0');
    // Values run from 1 to 255; i = 9 gives 1 + 279 % 255 = 25. The i / 4093 term shifts the
    // pattern every 4093 bytes, so a lost or swapped block does not hide behind a plain 255-byte
    // repeat.
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(1 + (i * 31 + i / 4093) % 255);
    const int kChunk = 64 << 10;
    std::size_t off = 0;
    bool sawPartial = false;
    while (off < data.size() && !sawPartial) {
        int want = static_cast<int>(std::min<std::size_t>(kChunk, data.size() - off));
        int n = s.SendSome(data.data() + off, want);
        ASSERT_GE(n, 0) << s.GetError();
        off += n;
        // A short count is no error, and 0 counts as short too. Only n bytes were taken, so off
        // moves by n and the next call resumes there.
        sawPartial = n < want;
    }
    ASSERT_TRUE(sawPartial) << "the peer never backed up";
    ASSERT_LT(off, data.size());
    EXPECT_EQ(s.SendSome(data.data() + off, kChunk), 0);  // still full

    server.setReading(true);
    auto deadline = std::chrono::steady_clock::now() + 20s;
    while (off < data.size() && std::chrono::steady_clock::now() < deadline) {
        int want = static_cast<int>(std::min<std::size_t>(kChunk, data.size() - off));
        int n = s.SendSome(data.data() + off, want);
        ASSERT_GE(n, 0) << s.GetError();
        off += n;
        if (n < want) std::this_thread::sleep_for(1ms);
    }
    ASSERT_EQ(off, data.size());
    ASSERT_TRUE(server.waitForBytes(data.size(), 20s));
    // Comparing inside EXPECT_TRUE makes a failure print the short message instead of two strings
    // of 24 MiB.
    EXPECT_TRUE(server.receivedBytes() == data) << "bytes lost or out of order";
}

TEST(ODSocketIntegration, OrderlyCloseReadsZero) {
    FakeGameServer server;
    ODSocket s;
    ASSERT_EQ(connectAndWait(s, server.port()), 106);
    ASSERT_TRUE(server.waitForConnection(2s));
    server.sendRaw("bye");
    server.closeClient();
    std::string data;
    int err = -1;
    // The three bytes sent before the close are delivered first; only then does Recv() return 0.
    EXPECT_EQ(recvUntilEnd(s, &data, &err), 0);
    EXPECT_EQ(data, "bye");
}

TEST(ODSocketIntegration, ResetIsAnErrorAndWritesRaiseNoSignal) {
    FakeGameServer server;
    ODSocket s;
    ASSERT_EQ(connectAndWait(s, server.port()), 106);
    ASSERT_TRUE(server.waitForConnection(2s));
    server.resetClient();
    std::string data;
    int err = 0;
    EXPECT_EQ(recvUntilEnd(s, &data, &err), -1);
    EXPECT_EQ(err, ECONNRESET);
    // Writing to the dead connection fails instead of killing the process.
    EXPECT_EQ(s.Send("x", 1), -1);
    // The reset was already reported by the receive above, so the next write finds a closed
    // connection and gets EPIPE instead of ECONNRESET.
    EXPECT_EQ(s.GetError(), EPIPE);
    EXPECT_EQ(s.SendSome("x", 1), -1);
}

// The decoder fed the way the link's tick reads: straight into its buffer,
// at most what the current phase lacks.
TEST(ODSocketIntegration, MessageInDelayedPiecesIsAssembled) {
    FakeGameServer server;
    ODSocket s;
    ASSERT_EQ(connectAndWait(s, server.port()), 106);
    ASSERT_TRUE(server.waitForConnection(2s));
    ServerReply r;
    r.msgId = 11102;
    r.compress = true;
    r.body = R"({"m":{"playerName":"刘备","playerLevel":30}})";
    // The first three sizes add up to the 36-byte header (10 + 20 + 6), and the fourth puts 3 body
    // bytes on their own. The pauses let the receiving loop see the pieces separately.
    server.send(r, {10, 20, 6, 3}, 15ms);

    ServerMessageDecoder d;
    int receives = 0;
    auto deadline = std::chrono::steady_clock::now() + 5s;
    ServerMessageDecoder::Status st = ServerMessageDecoder::Status::NeedMore;
    while (st != ServerMessageDecoder::Status::Message && std::chrono::steady_clock::now() < deadline) {
        int n = s.Recv(d.receiveBuffer(), static_cast<int>(d.bytesWanted()));
        if (n <= 0) {
            // Only would-block is allowed here. A return of 0 would mean the server closed in the
            // middle of the message.
            ASSERT_TRUE(n < 0 && s.GetError() == EAGAIN);
            std::this_thread::sleep_for(2ms);
            continue;
        }
        ++receives;
        st = d.commit(n);
        ASSERT_NE(st, ServerMessageDecoder::Status::BadData);
    }
    ASSERT_EQ(st, ServerMessageDecoder::Status::Message);
    EXPECT_GE(receives, 4);
    EXPECT_EQ(d.header().msgId, 11102);
    EXPECT_EQ(d.takeValue()["m"]["playerName"].asString(), "刘备");
}

TEST(ODSocketLookup, NamesResolveToTheirFirstIPv4Address) {
    EXPECT_EQ(ODSocket::ResolveIPv4("127.0.0.1"), "127.0.0.1");
    EXPECT_EQ(ODSocket::ResolveIPv4("localhost"), "127.0.0.1");
    // (Names that miss would wait on a name server; this machine may have none.)
    EXPECT_EQ(ODSocket::ResolveIPv4(""), "");
    // Both a null and an empty name give an empty string, which Connect() answers with EINVAL in
    // the address test above.
    EXPECT_EQ(ODSocket::ResolveIPv4(nullptr), "");
}
