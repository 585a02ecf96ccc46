/*
 * Exercises the engine's Image class: PNG and JPEG decoding into straight-alpha RGBA, PNG
 * encoding, format detection, and the refusal of bad input. The round-trip path runs from
 * sampleImage through encoded and decode, then pixelsOf flattens both pictures so samePixels can
 * compare them. Other cases feed hand-built rows through the rendertest writers, which gives known
 * file contents without relying on the engine's own encoder. Failure cases expect both a false
 * return and a log line, so each LogCapture must be alive before the call it observes.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "engine/render/Image.h"
#include "RenderTestSupport.h"
#include "support/TempDir.h"

using namespace engine;

class ImageCodec : public rendertest::DrainingTest {};
using rendertest::LogCapture;
using rendertest::PngFields;

namespace {

// EXPECT rather than ASSERT, because a fatal gtest assertion can only be used in a function
// returning void. A failed decode is therefore recorded and the image is still returned, so
// callers also check its size or pixels.
Image decode(const std::vector<uint8_t>& bytes) {
    Image img;
    EXPECT_TRUE(img.initWithImageData(bytes.data(), bytes.size()));
    return img;
}

std::vector<Color4B> pixelsOf(const Image& img) {
    std::vector<Color4B> out;
    for (int y = 0; y < img.getHeight(); ++y)
        for (int x = 0; x < img.getWidth(); ++x) out.push_back(img.getPixel(x, y));
    return out;
}

// Yields one result for the whole picture instead of a failure per pixel. The lists carry no row
// width, so a 2 x 3 and a 3 x 2 picture could compare equal; width and height need checks of their
// own.
bool samePixels(const std::vector<Color4B>& a, const std::vector<Color4B>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!(a[i] == b[i])) return false;
    return true;
}

// Each channel follows a different formula, so swapped channels or axes show up. Products past 255
// wrap in the casts. Pixel (0, 0) is (0, 0, 255, 0): its blue has to survive a round trip even
// though its alpha is zero.
Image sampleImage(int w, int h) {
    Image img;
    img.initWithSize(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            img.setPixel(x, y, Color4B(static_cast<uint8_t>(x * 40), static_cast<uint8_t>(y * 60),
                                       static_cast<uint8_t>(255 - x * y), static_cast<uint8_t>((x + y) * 37 % 256)));
    return img;
}

std::vector<uint8_t> encoded(const Image& img) {
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(img.encodePng(bytes));
    return bytes;
}

} // namespace

TEST_F(ImageCodec, PngRoundTripKeepsEveryPixelInMemoryAndOnDisk) {
    Image src = sampleImage(7, 5);
    Image back = decode(encoded(src));
    EXPECT_EQ(back.getWidth(), 7);
    EXPECT_EQ(back.getHeight(), 5);
    EXPECT_TRUE(samePixels(pixelsOf(back), pixelsOf(src)));

    testsupport::TempDir dir;
    ASSERT_TRUE(src.saveToPng(dir.file("x.png")));
    Image fromFile;
    ASSERT_TRUE(fromFile.initWithImageFile(dir.file("x.png")));
    EXPECT_TRUE(samePixels(pixelsOf(fromFile), pixelsOf(src)));
    // A successful save must leave no temporary file beside the finished one.
    EXPECT_FALSE(std::ifstream(dir.file("x.png.tmp")).good());
}

TEST_F(ImageCodec, EveryPngColourTypeBecomesStraightRgba) {
    struct Case {
        const char* name;
        PngFields fields;
        std::vector<Color4B> expected;
    };
    // Builds a one-row picture. The row holds raw PNG sample bytes, so below 8 bits several pixels
    // share a byte, and at 16 bits each sample takes two bytes, high byte first.
    auto make = [](int w, int type, int depth, std::vector<uint8_t> row) {
        PngFields s;
        s.width = w;
        s.height = 1;
        s.colorType = type;
        s.bitDepth = depth;
        s.rows = {std::move(row)};
        return s;
    };
    std::vector<Case> cases;
    cases.push_back({"grey 8", make(3, PNG_COLOR_TYPE_GRAY, 8, {0, 128, 255}),
                     {{0, 0, 0, 255}, {128, 128, 128, 255}, {255, 255, 255, 255}}});
    // 0xA0 is 1010 0000 in binary; the three leading bits 1, 0, 1 give white, black, white, and
    // the remaining five are padding.
    cases.push_back({"grey 1", make(3, PNG_COLOR_TYPE_GRAY, 1, {0xA0}),
                     {{255, 255, 255, 255}, {0, 0, 0, 255}, {255, 255, 255, 255}}});
    cases.push_back({"grey+alpha 8", make(2, PNG_COLOR_TYPE_GRAY_ALPHA, 8, {50, 100, 200, 0}),
                     {{50, 50, 50, 100}, {200, 200, 200, 0}}});
    {
        PngFields s = make(3, PNG_COLOR_TYPE_PALETTE, 8, {0, 1, 2});
        s.palette = {{10, 20, 30}, {200, 100, 0}, {1, 2, 3}};
        s.paletteAlpha = {128, 0};  // entries past the list stay opaque
        cases.push_back({"palette 8 + tRNS", s, {{10, 20, 30, 128}, {200, 100, 0, 0}, {1, 2, 3, 255}}});
    }
    {
        // The high four bits come first: 0x10 selects entry 1, then entry 0.
        PngFields s = make(2, PNG_COLOR_TYPE_PALETTE, 4, {0x10});
        s.palette = {{9, 9, 9}, {250, 0, 5}};
        cases.push_back({"palette 4", s, {{250, 0, 5, 255}, {9, 9, 9, 255}}});
    }
    {
        // Only the pixel equal to the key (4, 5, 6) turns transparent, and it keeps its colour
        // values.
        PngFields s = make(2, PNG_COLOR_TYPE_RGB, 8, {1, 2, 3, 4, 5, 6});
        s.hasTransparentColor = true;
        s.transparentColor.red = 4;
        s.transparentColor.green = 5;
        s.transparentColor.blue = 6;
        cases.push_back({"rgb 8 + colour key", s, {{1, 2, 3, 255}, {4, 5, 6, 0}}});
    }
    // 16-bit samples come down to 8 bits: 0x1234 becomes 0x12, which is 18, and 0xFFFF becomes
    // 255.
    cases.push_back({"rgb 16", make(1, PNG_COLOR_TYPE_RGB, 16, {0x12, 0x34, 0xFF, 0xFF, 0x00, 0x00}),
                     {{18, 255, 0, 255}}});
    cases.push_back({"rgba 16", make(1, PNG_COLOR_TYPE_RGBA, 16, {0x80, 0x80, 0, 0, 0xFF, 0xFF, 0x40, 0x00}),
                     {{128, 0, 255, 64}}});
    cases.push_back({"grey 16", make(1, PNG_COLOR_TYPE_GRAY, 16, {0xC0, 0xC0}), {{192, 192, 192, 255}}});
    {
        Image src = sampleImage(9, 9);
        PngFields s;
        s.width = s.height = 9;
        s.interlaced = true;
        // One row is 9 pixels of 4 bytes, hence 36. A side of 9 is one more than the 8 x 8 tile of
        // PNG interlacing, so the passes must also cope with partial tiles.
        for (int y = 0; y < 9; ++y) s.rows.emplace_back(src.getData() + y * 36, src.getData() + (y + 1) * 36);
        cases.push_back({"rgba 8 interlaced", s, pixelsOf(src)});
    }

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Image img = decode(rendertest::writePng(c.fields));
        EXPECT_EQ(img.getWidth(), c.fields.width);
        EXPECT_EQ(img.getHeight(), c.fields.height);
        EXPECT_TRUE(samePixels(pixelsOf(img), c.expected));
    }
}

TEST_F(ImageCodec, DecodesRgbAndGreyJpegs) {
    const int w = 16, h = 8;
    std::vector<uint8_t> rgb, grey;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            rgb.insert(rgb.end(), {static_cast<uint8_t>(x * 16), static_cast<uint8_t>(y * 32), 200});
            grey.push_back(static_cast<uint8_t>(x * 8 + y * 8));
        }
    Image colour = decode(rendertest::writeJpeg(w, h, 3, rgb, 100));
    ASSERT_EQ(colour.getWidth(), w);
    ASSERT_EQ(colour.getHeight(), h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Color4B p = colour.getPixel(x, y);
            // JPEG is lossy even at quality 100, so colours get a tolerance; alpha does not come
            // from the file and must be exactly 255.
            EXPECT_NEAR(p.r, x * 16, 8);
            EXPECT_NEAR(p.g, y * 32, 8);
            EXPECT_NEAR(p.b, 200, 8);
            EXPECT_EQ(p.a, 255);
        }
    Image mono = decode(rendertest::writeJpeg(w, h, 1, grey, 100));
    // The source value here is 5 * 8 + 3 * 8 = 64, and a grey file must decode to equal red, green
    // and blue.
    Color4B p = mono.getPixel(5, 3);
    EXPECT_EQ(p.r, p.g);
    EXPECT_EQ(p.g, p.b);
    EXPECT_NEAR(p.r, 64, 4);
    EXPECT_EQ(p.a, 255);
}

TEST_F(ImageCodec, DamagedTruncatedAndOversizedFilesFailWithALogLine) {
    std::vector<uint8_t> png = encoded(sampleImage(20, 20));
    std::vector<uint8_t> rgb(32 * 32 * 3);
    for (std::size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<uint8_t>(i * 7919 % 251);
    std::vector<uint8_t> jpeg = rendertest::writeJpeg(32, 32, 3, rgb);
    std::size_t scan = 0;  // first byte after the start-of-scan header
    // Finds the FF DA marker and skips its header. The big-endian length counts its own two bytes
    // but not the marker: with a length of 12, the scan data begins at i + 14. The bound i + 3
    // keeps both length bytes inside the vector.
    for (std::size_t i = 0; i + 3 < jpeg.size(); ++i)
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xDA) {
            scan = i + 2 + (jpeg[i + 2] << 8 | jpeg[i + 3]);
            break;
        }
    ASSERT_GT(scan, 0u);

    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases;
    cases.push_back({"empty", {}});
    cases.push_back({"gif", {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0}});
    cases.push_back({"png signature only", {png.begin(), png.begin() + 8}});
    // Twenty bytes are the signature, the IHDR length and type, and the width; the height is
    // already missing.
    cases.push_back({"png cut in the header", {png.begin(), png.begin() + 20}});
    cases.push_back({"png cut in the pixels", {png.begin(), png.begin() + static_cast<long>(png.size() / 2)}});
    // The closing IEND chunk is 12 bytes: length, type and CRC of four each, with no data. Every
    // pixel is present, yet the file must still be refused.
    cases.push_back({"png without its end", {png.begin(), png.end() - 12}});
    {
        std::vector<uint8_t> flipped = png;
        flipped[png.size() / 2] ^= 0x55;  // inside IDAT: the CRC no longer matches
        cases.push_back({"png with a damaged byte", flipped});
    }
    {
        PngFields wide;
        wide.width = Image::kMaxDimension + 1;
        wide.height = 1;
        wide.colorType = PNG_COLOR_TYPE_GRAY;
        wide.rows = {std::vector<uint8_t>(static_cast<std::size_t>(wide.width), 7)};
        cases.push_back({"png over the size limit", rendertest::writePng(wide)});
    }
    cases.push_back({"jpeg start marker only", {0xFF, 0xD8, 0xFF}});
    cases.push_back({"jpeg cut in the header", {jpeg.begin(), jpeg.begin() + 40}});
    cases.push_back({"jpeg cut in the scan", {jpeg.begin(), jpeg.begin() + static_cast<long>(jpeg.size() * 3 / 4)}});
    {
        std::vector<uint8_t> bad = jpeg;
        std::size_t mid = scan + (bad.size() - scan) / 2;
        bad[mid] = 0xFF;  // a marker where entropy-coded data belongs
        // FF D0 is a restart marker. Damage like this must fail the whole load, not yield a partly
        // decoded picture.
        bad[mid + 1] = 0xD0;
        cases.push_back({"jpeg with damaged scan data", bad});
    }
    {
        std::vector<uint8_t> tall(static_cast<std::size_t>(Image::kMaxDimension + 8), 1);
        cases.push_back({"jpeg over the size limit", rendertest::writeJpeg(1, Image::kMaxDimension + 8, 1, tall)});
    }

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture logs;
        Image img;
        EXPECT_FALSE(img.initWithImageData(c.bytes.data(), c.bytes.size(), "pic.bin"));
        EXPECT_TRUE(img.isEmpty());
        // Fatal, because the message below calls front(), which is undefined on an empty list.
        ASSERT_FALSE(logs.lines().empty());
        EXPECT_TRUE(logs.contains("pic.bin")) << logs.lines().front();
    }
}

// One capture spans all four refusals: the missing file, the zero width, the oversized width and
// the encoding of an empty image. The final count of four means one line each, so an extra log
// line in any of them breaks this test.
TEST_F(ImageCodec, MissingFileAndBadRawSizesFailWithALogLine) {
    LogCapture logs;
    Image img;
    EXPECT_FALSE(img.initWithImageFile("/nonexistent/dir/none.png"));
    EXPECT_TRUE(logs.contains("/nonexistent/dir/none.png"));
    uint8_t px[4] = {1, 2, 3, 4};
    EXPECT_FALSE(img.initWithRawData(px, 0, 1));
    EXPECT_FALSE(img.initWithSize(Image::kMaxDimension + 1, 1));
    std::vector<uint8_t> out;
    EXPECT_FALSE(Image().encodePng(out));
    EXPECT_EQ(logs.lines().size(), 4u);
}

TEST_F(ImageCodec, FormatIsTakenFromMagicBytesNotTheName) {
    std::vector<uint8_t> png = encoded(sampleImage(2, 2));
    EXPECT_EQ(Image::detectFormat(png.data(), png.size()), Image::Format::Png);
    const uint8_t jpg[] = {0xFF, 0xD8, 0xFF, 0xE0};
    EXPECT_EQ(Image::detectFormat(jpg, sizeof jpg), Image::Format::Jpeg);
    // The two bytes FF D8 alone are not enough to be recognised as JPEG.
    EXPECT_EQ(Image::detectFormat(jpg, 2), Image::Format::Unknown);
    Image img;
    EXPECT_TRUE(img.initWithImageData(png.data(), png.size(), "named.jpg"));
}
