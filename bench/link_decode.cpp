// Server-message decoding: the decoder from complete message bytes to a
// value, against zlib inflate plus jsoncpp parse of the same body alone.
// Debug logging is off, as in a release run.
#include <benchmark/benchmark.h>

#include <string>

#include <json/json.h>

#include "InflateParse.h"
#include "engine/base/JsonParser.h"
#include "engine/base/Log.h"
#include "socket/ServerMessageDecoder.h"
#include "support/LinkSampleBody.h"

namespace {

using testsupport::LinkSample;

// Both benchmarks fetch their sample here, so debug logging is off before either of them starts
// timing. The sample is handed on by reference, which keeps the copying of a large body out of the
// setup.
const LinkSample& fixture(std::size_t size, bool compress) {
    engine::Log::setDebugEnabled(false);
    return testsupport::linkSample(size, compress);
}

void BM_Decoder(benchmark::State& state) {
    const LinkSample& f = fixture(static_cast<std::size_t>(state.range(0)), state.range(1) != 0);
    // One decoder serves all iterations, so whatever it keeps between messages is reused rather
    // than set up anew each time.
    ServerMessageDecoder decoder;
    for (auto _ : state) {
        std::size_t pos = 0;
        ServerMessageDecoder::Status st = ServerMessageDecoder::Status::NeedMore;
        // feed may stop before the end of what it was given, so pos moves on by the count it
        // reports. The loop ends only when the whole message is consumed, and st then holds the
        // result of the last call.
        while (pos < f.message.size()) {
            std::size_t used = 0;
            st = decoder.feed(f.message.data() + pos, f.message.size() - pos, &used);
            pos += used;
        }
        if (st != ServerMessageDecoder::Status::Message) state.SkipWithError("not decoded");
        Json::Value v = decoder.takeValue();
        benchmark::DoNotOptimize(v);
    }
    // Counts the bytes of the decoded text, not of the message, so compressed and plain runs of
    // one size give comparable rates.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(f.text.size()));
}

void BM_InflateParse(benchmark::State& state) {
    const LinkSample& f = fixture(static_cast<std::size_t>(state.range(0)), state.range(1) != 0);
    engine::JsonParser parser;
    InflateParse bare;
    const bool compressed = state.range(1) != 0;
    for (auto _ : state) {
        // A fresh value per iteration puts its destruction inside the timing, as in the decoder's
        // loop.
        Json::Value v;
        if (compressed) {
            // run returns null on success and otherwise the text of the failure.
            if (const char* failed = bare.run(f, v)) state.SkipWithError(failed);
        } else {
            if (!parser.parse(f.text, v)) state.SkipWithError("parse");
        }
        benchmark::DoNotOptimize(v);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(f.text.size()));
}

void sizes(benchmark::internal::Benchmark* b) {
    // Gives six runs: 2048, 20480 and 204800 bytes, first compressed, then plain. The size becomes
    // range(0) and the flag range(1).
    for (int compressed : {1, 0})
        for (int size : {2 << 10, 20 << 10, 200 << 10}) b->Args({size, compressed});
    b->ArgNames({"bytes", "compressed"});
}

} // namespace

BENCHMARK(BM_Decoder)->Apply(sizes);
BENCHMARK(BM_InflateParse)->Apply(sizes);
