/*
 * Checks MD5 against the published digests of RFC 1321 and against a second implementation, used
 * as the reference for lengths 0 to 300. The first test runs the reference through the same
 * published inputs, so that the second can rely on it.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/MD5.h"
#include "support/RefMd5.h"

TEST(MD5, Rfc1321TestSuite) {
    struct Case { const char* input; const char* digest; };
    const Case cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MD5::hexDigest(std::string(c.input)), c.digest) << '"' << c.input << '"';
        EXPECT_EQ(testsupport::refMd5Hex(c.input), c.digest) << "reference: \"" << c.input << '"';
    }
}

// Lengths around the padding boundaries (55, 56, 63, 64, ...) and pieces
// that straddle blocks, against the independent implementation.
TEST(MD5, AnyLengthInAnyPiecesMatchesReference) {
    std::string data;
    // 131 is odd, so the steps pass through all 256 byte values before repeating: 7, 138, 13 and
    // so on, zero and the high bytes included.
    for (int i = 0; i < 300; ++i) data += static_cast<char>((i * 131 + 7) & 0xff);
    for (std::size_t len = 0; len <= data.size(); ++len) {
        std::string part = data.substr(0, len);
        std::string expected = testsupport::refMd5Hex(part);
        ASSERT_EQ(MD5::hexDigest(part), expected) << "length " << len;
        MD5 pieces;
        // The last piece is shorter: length 10 goes in as 7 and 3. Length 0 makes no update at
        // all, and 7 does not divide 64, so one piece covers bytes 63 to 69.
        for (std::size_t i = 0; i < len; i += 7) pieces.update(part.data() + i, std::min<std::size_t>(7, len - i));
        ASSERT_EQ(pieces.finishHex(), expected) << "pieces, length " << len;
    }
}
