#pragma once
// A loopback game server for tests, written apart from the client's code: it
// parses and checks client frames with its own parser and MD5 (RefMd5) and
// builds replies with its own encoder. One client at a time (a new
// connection replaces the old one); all socket work runs on its own thread.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

class GameFixtures;

// One client frame as the server read it.
struct ReceivedCommand {
    std::string idText;
    long long id = -1;             // -1 when idText is not a decimal number
    std::string userId;
    std::vector<std::string> args;
    std::string signature;
    bool wellFormed = false;       // every separator in place, 32-digit signature
    bool signatureValid = false;
    std::string raw;               // the frame without its NUL
};

// One server message. Unset overrides take the true values.
struct ServerReply {
    int32_t msgId = 0;
    int64_t uid = 0;
    int32_t isCode = 0;
    int32_t reserved = 0;
    bool compress = false;         // the server deflates body itself
    int32_t trailing = 0;
    std::string body;              // JSON text before compression
    std::optional<int32_t> compressedFlag;
    std::optional<int32_t> bodyLength;
    std::optional<int32_t> uncompressedLength;
    std::optional<std::string> wireBody;  // bytes sent as the body, as they are
};

// A reply with just the id, the body and the isCode word set.
inline ServerReply reply(int32_t msgId, const std::string& body, int32_t isCode = 0) {
    ServerReply r;
    r.msgId = msgId;
    r.body = body;
    r.isCode = isCode;
    return r;
}

class FakeGameServer {
public:
    struct Options {
        int receiveBufferSize = 0;        // SO_RCVBUF of accepted sockets; 0: system default
        std::optional<std::string> signingKey;  // default: read from the packaged settings file
    };

    FakeGameServer();
    explicit FakeGameServer(Options options);
    ~FakeGameServer();
    FakeGameServer(const FakeGameServer&) = delete;
    FakeGameServer& operator=(const FakeGameServer&) = delete;

    uint16_t port() const { return m_port; }
    const std::string& signingKey() const { return m_key; }

    // ---- replies: queued in order, written by the server thread ----
    // pieces: sizes of the first pieces (the rest goes as one last piece);
    // gap: pause before each piece after the first.
    void send(const ServerReply& reply, const std::vector<std::size_t>& pieces = {},
              std::chrono::milliseconds gap = std::chrono::milliseconds(0));
    void sendRaw(const std::string& bytes, const std::vector<std::size_t>& pieces = {},
                 std::chrono::milliseconds gap = std::chrono::milliseconds(0));
    // After everything queued before: shutdown and close (the client reads 0).
    void closeClient();
    // After everything queued before: close with SO_LINGER 0 (the client gets a reset).
    void resetClient();
    // True once every queued piece and action has been carried out.
    bool waitIdle(std::chrono::milliseconds timeout);

    // ---- answering commands by itself ----
    // From now on every well-signed command that has a devserver fixture
    // (tools/devserver/fixtures/game/<id>.json, the variants laid over it in
    // order) is answered as the devserver answers it: the reply, then the
    // pushes, bodies over 1 KiB compressed, "$gamePort" this server's port.
    void answerFromFixtures(const std::vector<std::string>& variants = {});
    // A test's own answer to id (isCode 1: an error reply), in place of any
    // fixture; works with or without answerFromFixtures.
    void setAnswer(int32_t id, const std::string& body, int32_t isCode = 0);
    void clearAnswer(int32_t id);
    // Sends now what the fixture of id holds (reply and pushes), as if the
    // client had asked; false when there is no fixture.
    bool sendFixture(int32_t id, int64_t uid = 0);

    // ---- reading ----
    // While off, the server reads nothing, so the client's writes back up.
    void setReading(bool on);

    bool waitForConnection(std::chrono::milliseconds timeout, int count = 1);
    int connectionCount() const;
    bool clientConnected() const;
    // The next command not yet returned by this call, or nothing on time-out.
    std::optional<ReceivedCommand> waitForCommand(std::chrono::milliseconds timeout);
    std::vector<ReceivedCommand> commands() const;
    // Every byte received from the current client, in order.
    std::string receivedBytes() const;
    bool waitForBytes(std::size_t count, std::chrono::milliseconds timeout);

    // ---- helpers without a server ----
    static std::string encodeReply(const ServerReply& reply);
    static ReceivedCommand parseFrame(const std::string& frame, const std::string& key);
    // A loopback port with nothing listening: connects are refused.
    static uint16_t closedPort();
    // The commandSigningKey of the packaged settings file.
    static std::string packagedSigningKey();

private:
    struct Item {
        enum Kind { Bytes, Close, Reset } kind = Bytes;
        std::string bytes;
        std::chrono::steady_clock::time_point due;
    };

    void run();
    void enqueue(Item item, std::chrono::milliseconds gap);
    void enqueueLocked(Item item, std::chrono::milliseconds gap);
    void answerLocked(const ReceivedCommand& command);
    void dropClient(bool reset);
    void onBytes(const char* data, std::size_t n, bool answer = true);

    Options m_options;
    std::string m_key;
    int m_listenFd = -1;
    int m_wakePipe[2] = {-1, -1};
    uint16_t m_port = 0;
    std::thread m_thread;

    mutable std::mutex m_mutex;
    std::condition_variable m_cv;
    bool m_stop = false;
    bool m_reading = true;
    int m_clientFd = -1;
    int m_connections = 0;
    std::deque<Item> m_out;
    std::size_t m_headOffset = 0;   // bytes of the head item already written
    std::chrono::steady_clock::time_point m_lastDue;
    std::string m_received;
    std::size_t m_frameStart = 0;   // where the next frame begins in m_received
    std::vector<ReceivedCommand> m_commands;
    std::size_t m_commandCursor = 0;
    std::shared_ptr<GameFixtures> m_fixtures;  // answering from fixtures when set
    std::map<int32_t, ServerReply> m_answers;
};

} // namespace testsupport
