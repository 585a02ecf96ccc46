// The link's receive path: from a complete compressed message waiting in the
// socket to the handler's call (ticks of the connection scene), against the
// bare work of the same body (InflateParse.h: inflate and parse, buffers kept
// as the link keeps them). Debug logging is off. Each iteration times both
// on the same message, one after the other in turns, so that both see the
// same load; writing the message into the socket is not timed. The iteration's time is
// the link's; "vs_bare" is the link's time over the bare work's (goal 1.1).
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include <json/json.h>

#include "Figures.h"
#include "InflateParse.h"
#include "LinkRig.h"
#include "engine/base/Log.h"
#include "socket/InputMessage.h"
#include "socket/SocketDataAndLoad.h"
#include "support/LinkSampleBody.h"
#include "support/TestWorld.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Handler : engine::Ref {
    long calls = 0;
    void onMsg(InputMessage* m) {
        ++calls;
        benchmark::DoNotOptimize(&m->value);
    }
};

void BM_LinkReceive(benchmark::State& state) {
    const testsupport::LinkSample& b = testsupport::linkSample(static_cast<std::size_t>(state.range(0)), true);
    testsupport::TestWorld world;
    engine::Log::setSink([](const std::string&) {});
    LinkRig rig;
    Handler handler;
    if (!rig.ok()) {
        state.SkipWithError("no connection");
        return;
    }
    SocketDataAndLoad::registerOnMsg(11102, &handler, msg_selector(Handler::onMsg));
    SocketDataAndLoad* link = SocketDataAndLoad::Instance();
    InflateParse bare;
    Clock::duration linkTime{}, bareTime{};
    auto timeBare = [&] {
        const Clock::time_point t0 = Clock::now();
        {
            // The value is freed inside the timing, as the link frees its message.
            Json::Value v;
            if (const char* failed = bare.run(b, v)) state.SkipWithError(failed);
            benchmark::DoNotOptimize(v);
        }
        bareTime += Clock::now() - t0;
    };
    bool bareFirst = false;  // the order alternates, so that neither always finds the caches warm
    for (auto _ : state) {
        if (!rig.put(b.message)) {
            state.SkipWithError("send");
            break;
        }
        if (bareFirst) timeBare();
        const long before = handler.calls;
        const Clock::time_point t0 = Clock::now();
        while (handler.calls == before) link->updateMsg(0);
        const Clock::duration spent = Clock::now() - t0;
        linkTime += spent;
        if (!bareFirst) timeBare();
        bareFirst = !bareFirst;
        state.SetIterationTime(std::chrono::duration<double>(spent).count());
    }
    SocketDataAndLoad::unregisterOnMsg(11102, &handler);
    if (bareTime.count() > 0)
        bench::figure(state, "vs_bare", std::chrono::duration<double>(linkTime) / std::chrono::duration<double>(bareTime), 1.1);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(b.text.size()));
}

} // namespace

BENCHMARK(BM_LinkReceive)->Arg(2 << 10)->Arg(20 << 10)->Arg(200 << 10)->ArgName("bytes")->UseManualTime();
