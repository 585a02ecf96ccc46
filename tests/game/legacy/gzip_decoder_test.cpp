// The gzip decoder: zlib and gzip streams through small and large buffers,
// and true only for a whole stream within the output cap.
#include "legacy/gzip_decoder.h"
#include "support/ZipWriter.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>

namespace {

// A zlib (windowBits 15) or gzip (31) stream of text.
std::string compress(const std::string& text, int windowBits) {
    return testsupport::deflateStream(text, windowBits, Z_DEFAULT_COMPRESSION);
}

bool ungzip(unsigned buffer, const std::string& data, std::string& out) {
    gzip_decoder decoder(buffer);
    return decoder.ungzip(reinterpret_cast<const unsigned char*>(data.data()), static_cast<unsigned>(data.size()), out);
}

std::string sample() {
    std::string s;
    for (int i = 0; i < 30000; ++i) s += "第" + std::to_string(i % 97) + "行 ";
    return s;
}

TEST(GzipDecoderTest, InflatesZlibAndGzipStreamsThroughAnyBuffer) {
    const std::string text = sample();
    for (int bits : {15, 31}) {
        for (unsigned buffer : {1u, 64u * 1024u}) {
            SCOPED_TRACE(std::to_string(bits) + " " + std::to_string(buffer));
            std::string out = "old";
            EXPECT_TRUE(ungzip(buffer, compress(text, bits), out));
            EXPECT_TRUE(out == text) << out.size() << " bytes";
            // Bytes after the stream's end do not count.
            EXPECT_TRUE(ungzip(buffer, compress("x", bits) + "trailing", out));
            EXPECT_EQ(out, "x");
        }
    }
}

TEST(GzipDecoderTest, OnlyAWholeStreamWithinTheCapIsTrue) {
    const std::string text = sample();
    const std::string gz = compress(text, 31);
    std::string out = "old";
    EXPECT_FALSE(ungzip(1024, "", out));
    EXPECT_EQ(out, "");
    EXPECT_FALSE(ungzip(1024, gz.substr(0, gz.size() / 2), out)) << "cut short";
    EXPECT_FALSE(out.empty()) << "what came before the cut stays";
    EXPECT_LT(out.size(), text.size());
    EXPECT_FALSE(ungzip(1024, gz.substr(0, gz.size() - 4), out)) << "the gzip trailer missing";
    EXPECT_FALSE(ungzip(1024, "this is neither zlib nor gzip", out));

    // 16 MiB of zeros inflate to the cap exactly; one byte more is refused.
    std::string atCap(gzip_decoder::kMaxOutput, '\0');
    EXPECT_TRUE(ungzip(64 * 1024, compress(atCap, 15), out));
    EXPECT_EQ(out.size(), gzip_decoder::kMaxOutput);
    atCap.push_back('\0');
    EXPECT_FALSE(ungzip(64 * 1024, compress(atCap, 15), out));
    EXPECT_LE(out.size(), gzip_decoder::kMaxOutput);
}

} // namespace
