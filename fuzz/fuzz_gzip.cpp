// Fuzzes the gzip decoder: byte 0 picks the output buffer's size, the rest
// is the stream. The decoder's answer must agree with zlib's own reading
// of the same bytes: true exactly for a complete stream that inflates
// within the cap, and then to the same bytes.
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "legacy/gzip_decoder.h"

namespace {

// The stream read in one go: complete when it reached its end within the cap.
bool completeStream(const uint8_t* data, std::size_t size, std::string& out) {
    z_stream zs{};
    if (inflateInit2(&zs, 15 + 32) != Z_OK) return false;
    zs.next_in = const_cast<Bytef*>(data);
    zs.avail_in = static_cast<uInt>(size);
    std::string buffer(1 << 20, '\0');
    int rc = Z_OK;
    while (rc == Z_OK && out.size() <= gzip_decoder::kMaxOutput) {
        zs.next_out = reinterpret_cast<Bytef*>(buffer.data());
        zs.avail_out = static_cast<uInt>(buffer.size());
        rc = inflate(&zs, Z_NO_FLUSH);
        out.append(buffer.data(), buffer.size() - zs.avail_out);
    }
    inflateEnd(&zs);
    return rc == Z_STREAM_END && out.size() <= gzip_decoder::kMaxOutput;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const unsigned buffer = data[0] == 0 ? 16 * 1024 : data[0];
    gzip_decoder decoder(buffer);
    std::string out;
    const bool ok = decoder.ungzip(data + 1, static_cast<unsigned>(size - 1), out);
    std::string expected;
    const bool complete = size > 1 && completeStream(data + 1, size - 1, expected);
    if (out.size() > gzip_decoder::kMaxOutput || ok != complete || (ok && out != expected)) {
        std::fprintf(stderr, "fuzz_gzip: ok %d, complete %d, %zu vs %zu bytes\n", ok, complete, out.size(), expected.size());
        std::abort();
    }
    return 0;
}
