// The dormant gzip decoder through its 16 KiB output buffer against one
// zlib uncompress of the same 4 MiB body into a buffer of the known size:
// the decoder's figure is read as a ratio to uncompress's. Both write into
// output kept from the run before, as a caller that decodes again would
// keep it: fresh megabytes would cost page faults that depend on what the
// process allocated and freed before, not on the decoding.
//
// Counters: vsUncompress = the decoder's time over the fastest of a few
// uncompress runs, both timed in this run (goal 1.2).
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include <zlib.h>

#include "Figures.h"
#include "legacy/gzip_decoder.h"

namespace {

struct Body {
    std::string text;
    std::string deflated;
};

// JSON-like text, as a compressed server body would hold.
const Body& body() {
    static const Body b = [] {
        Body out;
        for (int i = 0; out.text.size() < 4u * 1024u * 1024u; ++i) {
            out.text += R"({"id":)" + std::to_string(i) + R"(,"name":"武将)" + std::to_string(i % 97) +
                        R"(","quality":)" + std::to_string(i % 7 + 1) + R"(,"level":)" + std::to_string(i % 80) + "},";
        }
        uLongf n = compressBound(static_cast<uLong>(out.text.size()));
        out.deflated.resize(n);
        compress(reinterpret_cast<Bytef*>(out.deflated.data()), &n, reinterpret_cast<const Bytef*>(out.text.data()),
                 static_cast<uLong>(out.text.size()));
        out.deflated.resize(n);
        return out;
    }();
    return b;
}

bool uncompressOnce(const Body& b, std::string& out) {
    out.resize(b.text.size());
    uLongf n = static_cast<uLongf>(out.size());
    const bool ok = uncompress(reinterpret_cast<Bytef*>(out.data()), &n,
                               reinterpret_cast<const Bytef*>(b.deflated.data()),
                               static_cast<uLong>(b.deflated.size())) == Z_OK;
    benchmark::DoNotOptimize(out);
    return ok;
}

// The fastest of a few uncompress runs, in nanoseconds.
double uncompressNs(const Body& b) {
    std::string out;
    uncompressOnce(b, out);
    double best = 0;
    for (int i = 0; i < 5; ++i) {
        const auto start = std::chrono::steady_clock::now();
        uncompressOnce(b, out);
        const double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
        if (i == 0 || ns < best) best = ns;
    }
    return best;
}

void BM_Ungzip16K(benchmark::State& state) {
    const Body& b = body();
    gzip_decoder decoder(16 * 1024);
    const double reference = uncompressNs(b);
    std::string out;
    decoder.ungzip(reinterpret_cast<const unsigned char*>(b.deflated.data()), static_cast<unsigned>(b.deflated.size()),
                   out);
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        if (!decoder.ungzip(reinterpret_cast<const unsigned char*>(b.deflated.data()),
                            static_cast<unsigned>(b.deflated.size()), out) ||
            out.size() != b.text.size())
            state.SkipWithError("not inflated");
        benchmark::DoNotOptimize(out);
    }
    const double ns = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    if (state.iterations() > 0 && reference > 0)
        bench::figure(state, "vsUncompress", ns / static_cast<double>(state.iterations()) / reference, 1.2);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(b.text.size()));
}

void BM_Uncompress(benchmark::State& state) {
    const Body& b = body();
    std::string out;
    for (auto _ : state) {
        if (!uncompressOnce(b, out)) state.SkipWithError("not inflated");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(b.text.size()));
}

} // namespace

BENCHMARK(BM_Uncompress)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ungzip16K)->Unit(benchmark::kMillisecond);
