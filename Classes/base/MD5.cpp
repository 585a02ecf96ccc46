/*
 * Turns a byte stream of any length into a 16-byte MD5 digest. Input is gathered into 64-byte
 * blocks; each full block is mixed into four 32-bit state words, and what is left over waits in
 * the buffer. Ending the message pads it through the same feeding code and then writes the state
 * out, so a new message needs a reset first.
 */
#include "base/MD5.h"

#include <cstring>

namespace {

const uint32_t kT[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391,
};

const int kShift[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

// n must lie in 1 to 31, as a shift by 32 is undefined; kShift holds 4 to 23.
inline uint32_t rotl(uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

} // namespace

MD5::MD5() { reset(); }

void MD5::reset() {
    m_state[0] = 0x67452301;
    m_state[1] = 0xefcdab89;
    m_state[2] = 0x98badcfe;
    m_state[3] = 0x10325476;
    m_bytes = 0;
}

void MD5::transform(const unsigned char block[64]) {
    uint32_t x[16];
    for (int i = 0; i < 16; ++i) {
        // Assembled byte by byte as little-endian, so the result depends neither on the machine's
        // byte order nor on the alignment of block, which may point straight into the caller's
        // data.
        x[i] = uint32_t(block[i * 4]) | (uint32_t(block[i * 4 + 1]) << 8) |
               (uint32_t(block[i * 4 + 2]) << 16) | (uint32_t(block[i * 4 + 3]) << 24);
    }
    uint32_t a = m_state[0], b = m_state[1], c = m_state[2], d = m_state[3];
    for (int i = 0; i < 64; ++i) {
        int round = i / 16;
        uint32_t f;
        int k;
        switch (round) {
        case 0: f = (b & c) | (~b & d); k = i; break;
        case 1: f = (d & b) | (~d & c); k = (5 * i + 1) % 16; break;
        case 2: f = b ^ c ^ d; k = (3 * i + 5) % 16; break;
        default: f = c ^ (b | ~d); k = (7 * i) % 16; break;
        }
        uint32_t next = b + rotl(a + f + x[k] + kT[i], kShift[round][i % 4]);
        a = d;
        d = c;
        c = b;
        b = next;
    }
    // Added to the old state instead of replacing it, which chains each block to those before.
    m_state[0] += a;
    m_state[1] += b;
    m_state[2] += c;
    m_state[3] += d;
}

void MD5::update(const void* data, std::size_t length) {
    const unsigned char* in = static_cast<const unsigned char*>(data);
    std::size_t used = static_cast<std::size_t>(m_bytes % 64);
    m_bytes += length;
    // With 10 bytes held and 100 arriving, 54 complete the buffer and the last 46 go to its front.
    if (used) {
        std::size_t take = 64 - used;
        if (take > length) take = length;
        std::memcpy(m_buffer + used, in, take);
        used += take;
        in += take;
        length -= take;
        if (used < 64) return;
        transform(m_buffer);
    }
    while (length >= 64) {
        transform(in);
        in += 64;
        length -= 64;
    }
    if (length) std::memcpy(m_buffer, in, length);
}

void MD5::finish(unsigned char digest[16]) {
    // Taken before padding, because update() counts the padding in m_bytes too.
    uint64_t bits = m_bytes * 8;
    static const unsigned char kPad[64] = {0x80};
    std::size_t used = static_cast<std::size_t>(m_bytes % 64);
    // Pads to 56 bytes modulo 64, leaving 8 for the length: 3 bytes used need 53; 60 used need 60,
    // which spills into a second block. The result is 1 to 64, so the 0x80 marker is always
    // written and kPad is long enough.
    std::size_t padLen = used < 56 ? 56 - used : 120 - used;
    update(kPad, padLen);
    unsigned char lengthBytes[8];
    for (int i = 0; i < 8; ++i) lengthBytes[i] = static_cast<unsigned char>(bits >> (8 * i));
    update(lengthBytes, 8);
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) digest[i * 4 + j] = static_cast<unsigned char>(m_state[i] >> (8 * j));
    }
}

std::string MD5::finishHex() {
    unsigned char digest[16];
    finish(digest);
    static const char kHex[] = "0123456789abcdef";
    std::string out(32, '0');
    for (int i = 0; i < 16; ++i) {
        out[i * 2] = kHex[digest[i] >> 4];
        out[i * 2 + 1] = kHex[digest[i] & 0x0f];
    }
    return out;
}

std::string MD5::hexDigest(const void* data, std::size_t length) {
    MD5 md5;
    md5.update(data, length);
    return md5.finishHex();
}
