#pragma once
// PNG reading and writing over libpng, for Image. libpng reports errors by
// longjmp; every jump lands in a frame that holds no C++ object, and all
// state lives in a plain struct owned by the caller.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class PngCodec {
public:
    // Any PNG (grey, grey+alpha, palette, RGB, RGBA; 1 to 16 bits; interlaced)
    // into 8-bit straight RGBA. False with a reason in `error` on failure.
    static bool decode(const uint8_t* data, std::size_t size, int maxDimension,
                       std::unique_ptr<uint8_t[]>& pixels, int& width, int& height, std::string& error);
    // 8-bit straight RGBA into a PNG.
    static bool encode(const uint8_t* rgba, int width, int height, std::vector<uint8_t>& out,
                       std::string& error);
};

} // namespace engine
