// The link's receive path: from a complete compressed message waiting in the
// socket to the handler's call (ticks of the connection scene), against zlib
// inflate plus jsoncpp parse of the same body alone. Debug logging is off.
// Both are timed by hand around the work itself; writing the message into
// the socket is not timed. The figure is the ratio of their medians per size,
// from one run with repetitions interleaved, so that both see the same load:
//   benchmarks --benchmark_filter='BM_LinkReceive|BM_InflateParseAlone'
//     --benchmark_repetitions=15 --benchmark_enable_random_interleaving=true
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include <json/json.h>

#include "InflateParse.h"
#include "LinkRig.h"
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

// One connection, made once, with the handler of the sample's id.
struct Rig {
    LinkRig link;
    Handler handler;
    bool ok = false;

    Rig() {
        engine::Log::setSink([](const std::string&) {});
        engine::Log::setDebugEnabled(false);
        ok = link.ok();
        if (ok) SocketDataAndLoad::registerOnMsg(11102, &handler, msg_selector(Handler::onMsg));
    }
    bool put(const std::string& bytes) { return link.put(bytes); }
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
