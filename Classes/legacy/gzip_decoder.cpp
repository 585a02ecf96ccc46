#include "legacy/gzip_decoder.h"

#include <zlib.h>

#include <algorithm>

gzip_decoder::gzip_decoder(unsigned bufferSize)
    : m_bufferSize(std::max(bufferSize, 1u)), m_buffer(new unsigned char[m_bufferSize]) {}

gzip_decoder::~gzip_decoder() { delete[] m_buffer; }

bool gzip_decoder::ungzip(const unsigned char* data, unsigned length, std::string& out) {
    out.clear();
    // No bytes are no whole stream: false, as for any stream cut short.
    if (!data || length == 0) return false;
    z_stream zs{};
    zs.next_in = const_cast<Bytef*>(data);
    zs.avail_in = length;
    // 15 + 32: a zlib or a gzip header, whichever the stream has.
    if (inflateInit2(&zs, 15 + 32) != Z_OK) return false;
    bool ok = false;
    // Until the stream ends: a full buffer may leave output pending after
    // the last input byte went in. Z_BUF_ERROR: no input left, no end.
    for (;;) {
        zs.next_out = m_buffer;
        zs.avail_out = m_bufferSize;
        const int rc = inflate(&zs, Z_SYNC_FLUSH);
        const std::size_t produced = m_bufferSize - zs.avail_out;
        if (produced > kMaxOutput - out.size()) break;
        out.append(reinterpret_cast<const char*>(m_buffer), produced);
        if (rc == Z_STREAM_END) {
            ok = true;
            break;
        }
        if (rc != Z_OK) break;
    }
    return inflateEnd(&zs) == Z_OK && ok;
}
