/*
 * Checks big-endian integer reads at given offsets, negative values included, and the 64-bit byte
 * swap. The 64-bit read keeps just the low half, and swapping twice restores the original value.
 */
#include <gtest/gtest.h>

#include "socket/ByteOrder.h"

TEST(ByteOrder, BigEndianReads) {
    const unsigned char bytes[] = {0x00, 0x00, 0x4e, 0x22, 0xff, 0xff, 0xff, 0xfe, 0x01, 0x02,
                                   0x03, 0x04, 0x85, 0x06, 0x07, 0x08};
    const char* b = reinterpret_cast<const char*>(bytes);
    EXPECT_EQ(getInt32(b, 0), 20002);
    EXPECT_EQ(getInt32(b, 4), -2);
    EXPECT_EQ(getInt64(b, 8), static_cast<int>(0x85060708u));  // low 32 bits only
    EXPECT_EQ(getInt64(b, 0), static_cast<int>(0xfffffffeu));
    EXPECT_EQ(htonl64(0x0102030405060708ull), 0x0807060504030201ull);
    EXPECT_EQ(htonl64(htonl64(0x1122334455667788ull)), 0x1122334455667788ull);
}
