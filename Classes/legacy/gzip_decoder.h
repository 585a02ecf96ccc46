#pragma once
// Inflates a zlib or a gzip stream (zlib tells them apart by the header)
// through a fixed output buffer into a byte string. Nothing calls it: the
// link inflates its bodies in one call.

#include <cstddef>
#include <string>

class gzip_decoder {
public:
    // The output is refused past this size, as the link refuses a body.
    static constexpr std::size_t kMaxOutput = 16u * 1024u * 1024u;

    // bufferSize: the bytes of output each inflate call may produce (at
    // least 1 is used).
    explicit gzip_decoder(unsigned bufferSize);
    ~gzip_decoder();
    gzip_decoder(const gzip_decoder&) = delete;
    gzip_decoder& operator=(const gzip_decoder&) = delete;

    // True when data holds a whole stream, which out then holds inflated
    // (bytes after the stream's end are ignored). False for data that is
    // not a stream, a stream cut short (empty data included) or one that
    // inflates to more than kMaxOutput; out then holds what was inflated
    // before the failure. out is cleared first.
    bool ungzip(const unsigned char* data, unsigned length, std::string& out);

private:
    unsigned m_bufferSize;
    unsigned char* m_buffer;
};
