/*
 * Computes MD5 over a padded copy of the input: each 64-byte block is mixed into four running
 * words, which are then printed as hex. The whole message is held in memory, and nothing is kept
 * between calls.
 */
#include "support/RefMd5.h"

#include <cmath>
#include <cstdio>
#include <cstdint>
#include <vector>

namespace testsupport {

std::string refMd5Hex(const std::string& bytes) {
    // Constants from the sine table as RFC 1321 defines them, computed here
    // rather than copied.
    uint32_t k[64];
    for (int i = 0; i < 64; ++i) k[i] = static_cast<uint32_t>(std::floor(std::fabs(std::sin(i + 1.0)) * 4294967296.0));
    static const int r[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                              5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                              4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                              6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};

    std::vector<unsigned char> msg(bytes.begin(), bytes.end());
    uint64_t bitLen = static_cast<uint64_t>(bytes.size()) * 8;
    // The 0x80 byte is added whatever the length: 55 bytes pad to one block of 64, but 56 bytes no
    // longer leave room for the length and pad to 128.
    msg.push_back(0x80);
    while (msg.size() % 64 != 56) msg.push_back(0);
    for (int i = 0; i < 8; ++i) msg.push_back(static_cast<unsigned char>(bitLen >> (8 * i)));

    uint32_t h[4] = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
    for (std::size_t off = 0; off < msg.size(); off += 64) {
        uint32_t w[16];
        for (int i = 0; i < 16; ++i) {
            w[i] = 0;
            // Builds each word low byte first by shifting, so the result does not depend on the
            // host's byte order.
            for (int b = 3; b >= 0; --b) w[i] = (w[i] << 8) | msg[off + i * 4 + b];
        }
        uint32_t a = h[0], b = h[1], c = h[2], d = h[3];
        for (int i = 0; i < 64; ++i) {
            uint32_t f;
            int g;
            if (i < 16) { f = d ^ (b & (c ^ d)); g = i; }
            else if (i < 32) { f = c ^ (d & (b ^ c)); g = (5 * i + 1) & 15; }
            else if (i < 48) { f = b ^ c ^ d; g = (3 * i + 5) & 15; }
            else { f = c ^ (b | ~d); g = (7 * i) & 15; }
            uint32_t tmp = d;
            d = c;
            c = b;
            uint32_t sum = a + f + k[i] + w[g];
            // Rotates left; the amounts run from 4 to 23, so neither shift reaches 32, which would
            // be undefined.
            b = b + ((sum << r[i]) | (sum >> (32 - r[i])));
            a = tmp;
        }
        h[0] += a; h[1] += b; h[2] += c; h[3] += d;
    }
    std::string out;
    char hex[3];
    for (uint32_t word : h) {
        for (int i = 0; i < 4; ++i) {
            // Low byte first again: a word of 0x67452301 prints as 01234567.
            std::snprintf(hex, sizeof hex, "%02x", (word >> (8 * i)) & 0xff);
            out += hex;
        }
    }
    return out;
}

} // namespace testsupport
