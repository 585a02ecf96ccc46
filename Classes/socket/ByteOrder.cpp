/*
 * Decodes big-endian integers from raw message bytes at offsets that need not be aligned.
 */
#include "socket/ByteOrder.h"

#include <cstring>

int getInt32(const char* buffer, int offset) {
    // Unsigned bytes keep values from 0x80 up from sign-extending over the higher bytes; FF FF FF
    // FE gives -2.
    const unsigned char* p = reinterpret_cast<const unsigned char*>(buffer) + offset;
    uint32_t v = (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
    return static_cast<int>(v);
}

uint64_t htonl64(uint64_t value) {
    uint32_t high = static_cast<uint32_t>(value >> 32);
    uint32_t low = static_cast<uint32_t>(value);
    return (uint64_t(__builtin_bswap32(low)) << 32) | __builtin_bswap32(high);
}

int getInt64(const char* buffer, int offset) {
    uint64_t raw;
    std::memcpy(&raw, buffer + offset, sizeof raw);
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    raw = htonl64(raw);
#endif
    // The upper half is dropped: 00 00 00 01 00 00 00 05 gives 5.
    return static_cast<int>(static_cast<uint32_t>(raw));
}
