// The link's receive path: from a complete compressed message waiting in the
// socket to the handler's call (ticks of the connection scene), against zlib
// inflate plus jsoncpp parse of the same body alone. Debug logging is off.
// Both are timed by hand around the work itself; writing the message into
// the socket is not timed.
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include <json/json.h>

#include "InflateParse.h"
#include "engine/base/JsonParser.h"
#include "engine/base/Log.h"
#include "socket/InputMessage.h"
#include "socket/SocketDataAndLoad.h"
#include "support/LinkSampleBody.h"

namespace {

using Clock = std::chrono::steady_clock;

using testsupport::LinkSample;

const LinkSample& body(std::size_t size) { return testsupport::linkSample(size, true); }

struct Handler : engine::Ref {
    long calls = 0;
    void onMsg(InputMessage* m) {
        ++calls;
        benchmark::DoNotOptimize(&m->value);
    }
};

// One connection, made once: a plain listener, the scene connected to it and
// the accepted server end.
struct Rig {
    int serverFd = -1;
    int clientFd = -1;
    Handler handler;
    bool ok = false;

    Rig() {
        engine::Log::setSink([](const std::string&) {});
        engine::Log::setDebugEnabled(false);
        int listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in sa{};
        sa.sin_family = AF_INET;
        sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::bind(listener, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0 || ::listen(listener, 1) != 0) return;
        socklen_t len = sizeof sa;
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&sa), &len);
        const uint16_t port = ntohs(sa.sin_port);

        SocketDataAndLoad* link = SocketDataAndLoad::Instance();
        link->connect("127.0.0.1", port);
        serverFd = ::accept(listener, nullptr, nullptr);
        ::close(listener);
        for (int i = 0; i < 1000 && !link->isConnected(); ++i) {
            link->updateMsg(0);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        if (serverFd < 0 || !link->isConnected()) return;
        int big = 4 << 20;
        ::setsockopt(serverFd, SOL_SOCKET, SO_SNDBUF, &big, sizeof big);
        // The client end, to see when a message has fully arrived.
        for (int fd = 0; fd < 4096; ++fd) {
            sockaddr_in peer{};
            socklen_t plen = sizeof peer;
            if (fd != serverFd && ::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &plen) == 0 &&
                peer.sin_family == AF_INET && ntohs(peer.sin_port) == port) {
                clientFd = fd;
                break;
            }
        }
        ::setsockopt(clientFd, SOL_SOCKET, SO_RCVBUF, &big, sizeof big);
        SocketDataAndLoad::registerOnMsg(11102, &handler, msg_selector(Handler::onMsg));
        ok = clientFd >= 0;
    }

    // Writes the message and waits until all of it is readable by the client.
    bool put(const std::string& bytes) {
        std::size_t sent = 0;
        while (sent < bytes.size()) {
            ssize_t n = ::send(serverFd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return false;
            sent += static_cast<std::size_t>(n);
        }
        for (int i = 0; i < 100000; ++i) {
            int avail = 0;
            if (::ioctl(clientFd, FIONREAD, &avail) == 0 && avail >= static_cast<int>(bytes.size())) return true;
            std::this_thread::yield();
        }
        return false;
    }
};

Rig& rig() {
    static Rig r;
    return r;
}

void BM_LinkReceive(benchmark::State& state) {
    const LinkSample& b = body(static_cast<std::size_t>(state.range(0)));
    Rig& r = rig();
    if (!r.ok) {
        state.SkipWithError("no connection");
        return;
    }
    SocketDataAndLoad* link = SocketDataAndLoad::Instance();
    for (auto _ : state) {
        if (!r.put(b.message)) {
            state.SkipWithError("send");
            break;
        }
        const long before = r.handler.calls;
        auto t0 = Clock::now();
        while (r.handler.calls == before) link->updateMsg(0);
        auto t1 = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(b.text.size()));
}

void BM_InflateParseAlone(benchmark::State& state) {
    const LinkSample& b = body(static_cast<std::size_t>(state.range(0)));
    engine::JsonParser parser;
    for (auto _ : state) {
        auto t0 = Clock::now();
        {
            // The value is freed inside the timing, as the link frees its message.
            Json::Value v;
            if (const char* failed = inflateAndParse(b, parser, v)) state.SkipWithError(failed);
            benchmark::DoNotOptimize(v);
        }
        auto t1 = Clock::now();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(b.text.size()));
}

void sizes(benchmark::internal::Benchmark* b) {
    for (int size : {2 << 10, 20 << 10, 200 << 10}) b->Arg(size);
    b->ArgName("bytes")->UseManualTime();
}

} // namespace

// Side by side per size: the link, then the bare work.
BENCHMARK(BM_LinkReceive)->Apply(sizes);
BENCHMARK(BM_InflateParseAlone)->Apply(sizes);
