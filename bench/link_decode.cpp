// Server-message decoding: the decoder from complete message bytes to a
// value, against zlib inflate plus jsoncpp parse of the same body alone.
// Debug logging is off, as in a release run.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include <json/json.h>
#include <zlib.h>

#include "engine/base/Log.h"
#include "socket/ServerMessageDecoder.h"
#include "support/FakeGameServer.h"
#include "support/LinkSampleBody.h"

namespace {

struct Fixture {
    std::string text;
    std::string message;   // header + body as the server sends it
    std::string deflated;  // the body on the wire when compressed
};

const Fixture& fixture(std::size_t size, bool compress) {
    static Fixture f[3][2];
    int i = size <= 2048 ? 0 : size <= 20480 ? 1 : 2;
    Fixture& x = f[i][compress];
    if (x.message.empty()) {
        engine::Log::setDebugEnabled(false);
        x.text = testsupport::linkSampleBody(size);
        testsupport::ServerReply r;
        r.msgId = 11102;
        r.body = x.text;
        r.compress = compress;
        x.message = testsupport::FakeGameServer::encodeReply(r);
        x.deflated = x.message.substr(ServerMessageDecoder::kHeaderSize);
    }
    return x;
}

void BM_Decoder(benchmark::State& state) {
    const Fixture& f = fixture(static_cast<std::size_t>(state.range(0)), state.range(1) != 0);
    ServerMessageDecoder decoder;
    for (auto _ : state) {
        std::size_t pos = 0;
        ServerMessageDecoder::Status st = ServerMessageDecoder::Status::NeedMore;
        while (pos < f.message.size()) {
            std::size_t used = 0;
            st = decoder.feed(f.message.data() + pos, f.message.size() - pos, &used);
            pos += used;
        }
        if (st != ServerMessageDecoder::Status::Message) state.SkipWithError("not decoded");
        Json::Value v = decoder.takeValue();
        benchmark::DoNotOptimize(v);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(f.text.size()));
}

void BM_InflateParse(benchmark::State& state) {
    const Fixture& f = fixture(static_cast<std::size_t>(state.range(0)), state.range(1) != 0);
    Json::CharReaderBuilder builder;
    builder["collectComments"] = false;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    const bool compressed = state.range(1) != 0;
    for (auto _ : state) {
        Json::Value v;
        if (compressed) {
            std::unique_ptr<char[]> text(new char[f.text.size()]);
            uLongf n = static_cast<uLongf>(f.text.size());
            if (uncompress(reinterpret_cast<Bytef*>(text.get()), &n, reinterpret_cast<const Bytef*>(f.deflated.data()),
                           static_cast<uLong>(f.deflated.size())) != Z_OK)
                state.SkipWithError("inflate");
            if (!reader->parse(text.get(), text.get() + n, &v, nullptr)) state.SkipWithError("parse");
        } else {
            if (!reader->parse(f.text.data(), f.text.data() + f.text.size(), &v, nullptr)) state.SkipWithError("parse");
        }
        benchmark::DoNotOptimize(v);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(f.text.size()));
}

void sizes(benchmark::internal::Benchmark* b) {
    for (int compressed : {1, 0})
        for (int size : {2 << 10, 20 << 10, 200 << 10}) b->Args({size, compressed});
    b->ArgNames({"bytes", "compressed"});
}

} // namespace

BENCHMARK(BM_Decoder)->Apply(sizes);
BENCHMARK(BM_InflateParse)->Apply(sizes);
