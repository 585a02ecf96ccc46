/*
 * Runs a one-client TCP server on a loopback port for tests. Test threads only append timed items
 * to m_out and read results; the server thread in run does the accepting, reading and writing.
 * Incoming bytes go through onBytes to parseFrame, and a well-signed command may put an answer on
 * the same queue. m_mutex guards the shared state and is released only around the poll and a short
 * sleep. A byte in the wake pipe makes the poll notice new work, and m_cv tells waiting tests that
 * something has changed.
 */
#include "support/FakeGameServer.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sstream>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

#include <json/json.h>
#include <zlib.h>

#include "support/GameFixtures.h"
#include "support/RefMd5.h"

namespace testsupport {

namespace {

using Clock = std::chrono::steady_clock;

void setNonBlocking(int fd) { ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL, 0) | O_NONBLOCK); }

// Most significant byte first: 258 in 4 bytes gives 00 00 01 02.
void putBE(std::string& out, uint64_t v, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) out += static_cast<char>((v >> (8 * i)) & 0xff);
}

std::string deflateText(const std::string& text) {
    // compress2 takes size as the room available and sets it to the bytes written, so the buffer
    // starts at the worst case and is cut afterwards.
    uLongf size = compressBound(static_cast<uLong>(text.size()));
    std::string out(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(text.data()),
                  static_cast<uLong>(text.size()), Z_DEFAULT_COMPRESSION) != Z_OK)
        throw std::runtime_error("compress2 failed");
    out.resize(size);
    return out;
}

} // namespace

FakeGameServer::FakeGameServer() : FakeGameServer(Options()) {}

FakeGameServer::FakeGameServer(Options options) : m_options(std::move(options)) {
    m_key = m_options.signingKey ? *m_options.signingKey : packagedSigningKey();
    if (::pipe(m_wakePipe) != 0) throw std::runtime_error("pipe failed");
    setNonBlocking(m_wakePipe[0]);
    setNonBlocking(m_wakePipe[1]);

    m_listenFd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (m_listenFd < 0) throw std::runtime_error("socket failed");
    int one = 1;
    ::setsockopt(m_listenFd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    // Set on the listening socket before listen, since accepted sockets take their buffer size
    // from it.
    if (m_options.receiveBufferSize > 0) {
        ::setsockopt(m_listenFd, SOL_SOCKET, SO_RCVBUF, &m_options.receiveBufferSize,
                     sizeof m_options.receiveBufferSize);
    }
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port, which getsockname then reports, so servers in
    // parallel test runs do not collide.
    sa.sin_port = 0;
    if (::bind(m_listenFd, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0 || ::listen(m_listenFd, 8) != 0)
        throw std::runtime_error("bind/listen failed");
    socklen_t len = sizeof sa;
    ::getsockname(m_listenFd, reinterpret_cast<sockaddr*>(&sa), &len);
    m_port = ntohs(sa.sin_port);
    setNonBlocking(m_listenFd);
    m_lastDue = Clock::now();
    // Started last, because run uses the sockets, the pipe and the key at once.
    m_thread = std::thread([this] { run(); });
}

FakeGameServer::~FakeGameServer() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    // Wakes the poll so the join need not wait for its time-out. The descriptors are closed only
    // after the join, when the thread can no longer use them.
    char c = 1;
    (void)!::write(m_wakePipe[1], &c, 1);
    if (m_thread.joinable()) m_thread.join();
    if (m_clientFd >= 0) ::close(m_clientFd);
    ::close(m_listenFd);
    ::close(m_wakePipe[0]);
    ::close(m_wakePipe[1]);
}

void FakeGameServer::enqueue(Item item, std::chrono::milliseconds gap) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        enqueueLocked(std::move(item), gap);
    }
    char c = 1;
    (void)!::write(m_wakePipe[1], &c, 1);
}

// Called with the mutex held.
void FakeGameServer::enqueueLocked(Item item, std::chrono::milliseconds gap) {
    auto now = Clock::now();
    // Counts from the previous item's due time if that is still ahead: with the last item due at
    // 100 ms, a call at 40 ms with a gap of 10 gives 110. Due times therefore never decrease, and
    // run needs to look only at the head.
    item.due = std::max(now, m_lastDue) + gap;
    m_lastDue = item.due;
    m_out.push_back(std::move(item));
}

void FakeGameServer::answerFromFixtures(const std::vector<std::string>& variants) {
    // Loaded before the lock is taken, so the server thread is not held up meanwhile. A later call
    // replaces the whole set, variants included.
    auto fixtures = std::make_shared<GameFixtures>(variants);
    fixtures->setGameAddress("127.0.0.1", m_port);
    std::lock_guard<std::mutex> lock(m_mutex);
    m_fixtures = std::move(fixtures);
}

void FakeGameServer::setAnswer(int32_t id, const std::string& body, int32_t isCode) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_answers[id] = reply(id, body, isCode);
}

void FakeGameServer::clearAnswer(int32_t id) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_answers.erase(id);
}

bool FakeGameServer::sendFixture(int32_t id, int64_t uid) {
    // Takes a shared copy and lets go of the mutex, because send locks it again for each message.
    // The copy stays valid even if answerFromFixtures swaps the set meanwhile.
    std::shared_ptr<GameFixtures> fixtures;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        fixtures = m_fixtures;
    }
    if (!fixtures) {
        fixtures = std::make_shared<GameFixtures>();
        fixtures->setGameAddress("127.0.0.1", m_port);
    }
    const std::vector<ServerReply> messages = fixtures->messages(id, uid);
    for (const ServerReply& m : messages) send(m);
    return fixtures->find(id) != nullptr;
}

// Called with the mutex held, on the server thread: the answer goes behind
// whatever is queued already.
void FakeGameServer::answerLocked(const ReceivedCommand& command) {
    if (!command.signatureValid || command.id < 0 || command.id > INT32_MAX) return;
    const auto id = static_cast<int32_t>(command.id);
    int64_t uid = 0;
    // At most 18 digits, which fit in 64 bits, so stoll cannot overflow. Other user ids are
    // answered with uid 0.
    if (!command.userId.empty() && command.userId.size() < 19 &&
        command.userId.find_first_not_of("0123456789") == std::string::npos)
        uid = std::stoll(command.userId);
    std::vector<ServerReply> messages;
    // A test's own answer wins over the fixture, and its stored uid is replaced with that of the
    // asking client.
    auto own = m_answers.find(id);
    if (own != m_answers.end()) {
        messages.push_back(own->second);
        messages.back().uid = uid;
    } else if (m_fixtures) {
        messages = m_fixtures->messages(id, uid, command.args);
    }
    // Uses the locked form, as the mutex is already held. No wake byte is needed: this is the
    // server thread, which looks at the queue again before its next poll.
    for (const ServerReply& m : messages)
        enqueueLocked(Item{Item::Bytes, encodeReply(m), {}}, std::chrono::milliseconds(0));
}

void FakeGameServer::sendRaw(const std::string& bytes, const std::vector<std::size_t>& pieces,
                             std::chrono::milliseconds gap) {
    std::size_t pos = 0;
    bool first = true;
    for (std::size_t size : pieces) {
        if (pos >= bytes.size()) break;
        // The last listed piece is cut to what is left. Ten bytes with pieces 3 and 4 go out as 3,
        // 4 and a final 3.
        size = std::min(size, bytes.size() - pos);
        enqueue(Item{Item::Bytes, bytes.substr(pos, size), {}}, first ? std::chrono::milliseconds(0) : gap);
        first = false;
        pos += size;
    }
    if (pos < bytes.size() || bytes.empty())
        enqueue(Item{Item::Bytes, bytes.substr(pos), {}}, first ? std::chrono::milliseconds(0) : gap);
}

void FakeGameServer::send(const ServerReply& reply, const std::vector<std::size_t>& pieces,
                          std::chrono::milliseconds gap) {
    sendRaw(encodeReply(reply), pieces, gap);
}

void FakeGameServer::closeClient() { enqueue(Item{Item::Close, {}, {}}, std::chrono::milliseconds(0)); }
void FakeGameServer::resetClient() { enqueue(Item{Item::Reset, {}, {}}, std::chrono::milliseconds(0)); }

bool FakeGameServer::waitIdle(std::chrono::milliseconds timeout) {
    std::unique_lock<std::mutex> lock(m_mutex);
    // Items leave the queue once fully written, or together with their close or reset under one
    // lock, so an empty queue means the work has been done.
    return m_cv.wait_for(lock, timeout, [this] { return m_out.empty(); });
}

void FakeGameServer::setReading(bool on) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_reading = on;
    }
    char c = 1;
    (void)!::write(m_wakePipe[1], &c, 1);
}

bool FakeGameServer::waitForConnection(std::chrono::milliseconds timeout, int count) {
    std::unique_lock<std::mutex> lock(m_mutex);
    // Counts connections since the server started, so a count of 2 waits for the first reconnect
    // even if the first client is gone.
    return m_cv.wait_for(lock, timeout, [&] { return m_connections >= count; });
}

int FakeGameServer::connectionCount() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_connections;
}

bool FakeGameServer::clientConnected() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_clientFd >= 0;
}

std::optional<ReceivedCommand> FakeGameServer::waitForCommand(std::chrono::milliseconds timeout) {
    std::unique_lock<std::mutex> lock(m_mutex);
    // The cursor moves only here; commands() returns the full list without using any up. Commands
    // stay listed across connections.
    if (!m_cv.wait_for(lock, timeout, [this] { return m_commandCursor < m_commands.size(); })) return std::nullopt;
    return m_commands[m_commandCursor++];
}

std::vector<ReceivedCommand> FakeGameServer::commands() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_commands;
}

std::string FakeGameServer::receivedBytes() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_received;
}

bool FakeGameServer::waitForBytes(std::size_t count, std::chrono::milliseconds timeout) {
    std::unique_lock<std::mutex> lock(m_mutex);
    // Counts the current connection only, since a new one empties m_received.
    return m_cv.wait_for(lock, timeout, [&] { return m_received.size() >= count; });
}

// Called with the mutex held.
void FakeGameServer::onBytes(const char* data, std::size_t n, bool answer) {
    // Only the new bytes are searched for a NUL, as earlier ones were scanned before. A frame may
    // arrive in several reads: m_frameStart keeps its beginning until the NUL comes, then moves
    // just past it.
    std::size_t scanFrom = m_received.size();
    m_received.append(data, n);
    for (std::size_t i = scanFrom; i < m_received.size(); ++i) {
        if (m_received[i] != '\0') continue;
        m_commands.push_back(parseFrame(m_received.substr(m_frameStart, i - m_frameStart), m_key));
        m_frameStart = i + 1;
        if (answer) answerLocked(m_commands.back());
    }
}

// Called with the mutex held.
void FakeGameServer::dropClient(bool reset) {
    if (m_clientFd < 0) return;
    if (reset) {
        linger lg{1, 0};
        ::setsockopt(m_clientFd, SOL_SOCKET, SO_LINGER, &lg, sizeof lg);
    } else {
        // Unread input would turn the close into a reset: take it first.
        char buf[65536];
        // The socket is non-blocking, so recv ends the loop with an error once nothing is waiting.
        for (;;) {
            ssize_t n = ::recv(m_clientFd, buf, sizeof buf, 0);
            if (n <= 0) break;
            // No answers: they would reach the next connection.
            onBytes(buf, static_cast<std::size_t>(n), false);
        }
        ::shutdown(m_clientFd, SHUT_WR);
    }
    ::close(m_clientFd);
    m_clientFd = -1;
    // A half-written reply belonged to that connection.
    if (m_headOffset > 0 && !m_out.empty()) m_out.pop_front();
    m_headOffset = 0;
    m_cv.notify_all();
}

void FakeGameServer::run() {
    std::unique_lock<std::mutex> lock(m_mutex);
    while (!m_stop) {
        auto now = Clock::now();
        // Actions that are due run at once.
        while (!m_out.empty() && m_out.front().kind != Item::Bytes && m_out.front().due <= now) {
            bool reset = m_out.front().kind == Item::Reset;
            m_out.pop_front();
            m_headOffset = 0;
            dropClient(reset);
            m_cv.notify_all();
        }
        // POLLOUT is asked for only when bytes are due; an idle socket is nearly always writable
        // and would make the poll return at once, over and over.
        bool wantWrite = m_clientFd >= 0 && !m_out.empty() && m_out.front().kind == Item::Bytes &&
                         m_out.front().due <= now;
        int timeoutMs = 50;
        if (!m_out.empty() && m_out.front().due > now) {
            // The cast drops the fraction, so 1 is added to avoid waking too early: 2.7 ms left
            // gives 3.
            auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(m_out.front().due - now).count() + 1;
            timeoutMs = static_cast<int>(std::min<long long>(wait, 50));
        }
        pollfd fds[3];
        int nfds = 0;
        fds[nfds++] = {m_wakePipe[0], POLLIN, 0};
        fds[nfds++] = {m_listenFd, POLLIN, 0};
        int clientIndex = -1;
        if (m_clientFd >= 0) {
            short ev = 0;
            if (m_reading) ev |= POLLIN;
            if (wantWrite) ev |= POLLOUT;
            clientIndex = nfds;
            fds[nfds++] = {m_clientFd, ev, 0};
        }
        // Remembers the setting the poll was built with, as setReading may change it while the
        // mutex is released.
        bool reading = m_reading;
        lock.unlock();
        ::poll(fds, static_cast<nfds_t>(nfds), timeoutMs);
        lock.lock();
        if (m_stop) break;

        if (fds[0].revents & POLLIN) {
            char buf[64];
            // Empties the pipe, or the next poll would return at once. The read end is
            // non-blocking, so the loop stops when no byte is left.
            while (::read(m_wakePipe[0], buf, sizeof buf) > 0) {
            }
        }
        if (fds[1].revents & POLLIN) {
            int fd = ::accept(m_listenFd, nullptr, nullptr);
            if (fd >= 0) {
                if (m_clientFd >= 0) dropClient(false);
                setNonBlocking(fd);
                int one = 1;
                ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
                m_clientFd = fd;
                m_received.clear();
                m_frameStart = 0;
                ++m_connections;
                m_cv.notify_all();
                // The poll results belong to the replaced socket, so start over with the new one.
                continue;
            }
        }
        if (clientIndex < 0 || m_clientFd < 0) continue;
        short rev = fds[clientIndex].revents;
        // Hang-up and error also lead to recv, which tells the end of the stream or a real error
        // from remaining data.
        if (reading && (rev & (POLLIN | POLLHUP | POLLERR))) {
            char buf[65536];
            ssize_t n = ::recv(m_clientFd, buf, sizeof buf, 0);
            if (n > 0) {
                onBytes(buf, static_cast<std::size_t>(n));
                m_cv.notify_all();
            } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
                ::close(m_clientFd);
                m_clientFd = -1;
                m_headOffset = 0;
                m_cv.notify_all();
                continue;
            }
        } else if (!reading && (rev & (POLLHUP | POLLERR))) {
            // Nothing to do until reading resumes; do not spin.
            lock.unlock();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            lock.lock();
            continue;
        }
        if ((rev & POLLOUT) && m_clientFd >= 0 && !m_out.empty() && m_out.front().kind == Item::Bytes) {
            Item& head = m_out.front();
            // May write only part: of 100 bytes, 60 taken leaves m_headOffset at 60 and the other
            // 40 for a later round. MSG_NOSIGNAL turns a write to a closed connection into an
            // error instead of a SIGPIPE that would end the test process.
            ssize_t n = ::send(m_clientFd, head.bytes.data() + m_headOffset, head.bytes.size() - m_headOffset,
                               MSG_NOSIGNAL);
            if (n > 0) {
                m_headOffset += static_cast<std::size_t>(n);
                if (m_headOffset >= head.bytes.size()) {
                    m_out.pop_front();
                    m_headOffset = 0;
                    m_cv.notify_all();
                }
            } else if (n < 0 && errno != EAGAIN && errno != EINTR) {
                ::close(m_clientFd);
                m_clientFd = -1;
                m_headOffset = 0;
                m_cv.notify_all();
            }
        }
    }
}

std::string FakeGameServer::encodeReply(const ServerReply& r) {
    // A given wireBody is sent untouched, whatever compress says. The eight header fields take 36
    // bytes; the length overrides change only the header, so a test can announce a length that
    // differs from the bytes that follow.
    std::string wire = r.wireBody ? *r.wireBody : (r.compress ? deflateText(r.body) : r.body);
    std::string out;
    putBE(out, static_cast<uint32_t>(r.msgId), 4);
    putBE(out, static_cast<uint64_t>(r.uid), 8);
    putBE(out, static_cast<uint32_t>(r.isCode), 4);
    putBE(out, static_cast<uint32_t>(r.reserved), 4);
    putBE(out, static_cast<uint32_t>(r.compressedFlag ? *r.compressedFlag : (r.compress ? 1 : 0)), 4);
    putBE(out, static_cast<uint32_t>(r.bodyLength ? *r.bodyLength : static_cast<int32_t>(wire.size())), 4);
    putBE(out, static_cast<uint32_t>(r.uncompressedLength ? *r.uncompressedLength : static_cast<int32_t>(r.body.size())),
          4);
    putBE(out, static_cast<uint32_t>(r.trailing), 4);
    return out + wire;
}

ReceivedCommand FakeGameServer::parseFrame(const std::string& frame, const std::string& key) {
    ReceivedCommand c;
    c.raw = frame;
    std::size_t soh = frame.find('\x01');
    // A missing separator ends parsing early, with the fields read so far kept and both flags
    // still false.
    if (soh == std::string::npos) return c;
    c.idText = frame.substr(0, soh);
    if (!c.idText.empty() && c.idText.size() <= 10 &&
        c.idText.find_first_not_of("0123456789") == std::string::npos)
        c.id = std::stoll(c.idText);
    static const std::string kUserEnd("\x09s\x02", 3);
    std::size_t userEnd = frame.find(kUserEnd, soh + 1);
    if (userEnd == std::string::npos) return c;
    c.userId = frame.substr(soh + 1, userEnd - soh - 1);
    std::size_t argsStart = userEnd + kUserEnd.size();
    std::size_t etx = frame.find('\x03', argsStart);
    if (etx == std::string::npos) return c;
    std::string argText = frame.substr(argsStart, etx - argsStart);
    // Empty text means no arguments at all, while an empty part between tabs counts as one: "a",
    // tab, tab, "b" gives three arguments.
    if (!argText.empty()) {
        std::size_t from = 0;
        for (;;) {
            std::size_t tab = argText.find('\x09', from);
            c.args.push_back(argText.substr(from, tab == std::string::npos ? std::string::npos : tab - from));
            if (tab == std::string::npos) break;
            from = tab + 1;
        }
    }
    c.signature = frame.substr(etx + 1, 32);
    // The exact length rules out a short signature as well as extra bytes after the end mark.
    c.wellFormed = frame.size() == etx + 1 + 32 + 1 && frame.back() == '\x04' &&
                   c.signature.find_first_not_of("0123456789abcdef") == std::string::npos;
    // The digest covers the bare fields in order, then the key: id 12, user 7 and arguments a and
    // b are hashed as 127ab plus the key. With an empty key no signature counts as valid.
    std::string signedText = c.idText + c.userId;
    for (const std::string& a : c.args) signedText += a;
    signedText += key;
    c.signatureValid = c.wellFormed && !key.empty() && refMd5Hex(signedText) == c.signature;
    return c;
}

uint16_t FakeGameServer::closedPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa);
    socklen_t len = sizeof sa;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&sa), &len);
    ::close(fd);
    // The port was bound but never listened on, and its socket is already closed.
    return ntohs(sa.sin_port);
}

std::string FakeGameServer::packagedSigningKey() {
    std::ifstream in(std::string(GAME_RESOURCES_DIR) + "/config/game_settings.json");
    std::stringstream ss;
    ss << in.rdbuf();
    Json::Value root;
    Json::CharReaderBuilder builder;
    std::string errs;
    std::istringstream text(ss.str());
    // A missing or unreadable file also ends here with an empty key, and then answerLocked answers
    // nothing.
    if (!Json::parseFromStream(builder, text, &root, &errs) || !root.isObject()) return std::string();
    return root.get("commandSigningKey", "").asString();
}

} // namespace testsupport
