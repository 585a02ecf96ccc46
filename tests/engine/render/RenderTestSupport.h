#pragma once
// Helpers for the picture and text tests: a log capture and writers for PNG
// and JPEG variants that do not go through the engine's own encoder. Every
// test's world already has fixed text metrics, content scale 2 and
// placeholders on.

#include <png.h>

#include <cstdio>
#include <jpeglib.h>

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/base/Ref.h"

namespace rendertest {

// Drains the autorelease pool after each test, so textures made by one test
// never count as live objects in another.
class DrainingTest : public ::testing::Test {
protected:
    void TearDown() override { engine::AutoreleasePool::getInstance()->drain(); }
};

class LogCapture {
public:
    LogCapture() {
        engine::Log::setSink([this](const std::string& line) { m_lines.push_back(line); });
    }
    ~LogCapture() { engine::Log::setSink(nullptr); }
    const std::vector<std::string>& lines() const { return m_lines; }
    bool contains(const std::string& part) const {
        for (const auto& l : m_lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }

private:
    std::vector<std::string> m_lines;
};

struct PngFields {
    int width = 0, height = 0;
    int colorType = PNG_COLOR_TYPE_RGBA;
    int bitDepth = 8;
    bool interlaced = false;
    std::vector<std::vector<uint8_t>> rows;  // packed as the PNG stores them
    std::vector<png_color> palette;
    std::vector<uint8_t> paletteAlpha;        // tRNS for palettes
    bool hasTransparentColor = false;
    png_color_16 transparentColor{};
};

inline std::vector<uint8_t> writePng(const PngFields& f) {
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, png_size_t n) {
            auto* v = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(p));
            v->insert(v->end(), data, data + n);
        },
        nullptr);
    png_set_IHDR(png, info, f.width, f.height, f.bitDepth, f.colorType,
                 f.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (!f.palette.empty())
        png_set_PLTE(png, info, f.palette.data(), static_cast<int>(f.palette.size()));
    if (!f.paletteAlpha.empty())
        png_set_tRNS(png, info, f.paletteAlpha.data(), static_cast<int>(f.paletteAlpha.size()), nullptr);
    if (f.hasTransparentColor) {
        png_color_16 c = f.transparentColor;
        png_set_tRNS(png, info, nullptr, 0, &c);
    }
    png_write_info(png, info);
    std::vector<png_bytep> rows;
    for (const auto& r : f.rows) rows.push_back(const_cast<png_bytep>(r.data()));
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

// components 3 (RGB) or 1 (grey); `pixels` packed rows.
inline std::vector<uint8_t> writeJpeg(int width, int height, int components, const std::vector<uint8_t>& pixels,
                                      int quality = 95) {
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    unsigned char* buf = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buf, &size);
    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    cinfo.input_components = components;
    cinfo.in_color_space = components == 3 ? JCS_RGB : JCS_GRAYSCALE;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    for (int c = 0; c < cinfo.num_components; ++c) {  // no chroma subsampling
        cinfo.comp_info[c].h_samp_factor = 1;
        cinfo.comp_info[c].v_samp_factor = 1;
    }
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(pixels.data() + cinfo.next_scanline * width * components);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    std::vector<uint8_t> out(buf, buf + size);
    jpeg_destroy_compress(&cinfo);
    std::free(buf);
    return out;
}

} // namespace rendertest
