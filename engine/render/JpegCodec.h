#pragma once
// JPEG reading over libjpeg, for Image. libjpeg's fatal errors leave by
// longjmp into a frame that holds no C++ object; its corrupt-data warnings
// (a truncated file among them) count as failure too, since libjpeg would
// otherwise fill the missing part with grey and call it a success.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class JpegCodec {
public:
    // Grey, RGB/YCbCr and CMYK/YCCK JPEGs into 8-bit straight RGBA (opaque).
    static bool decode(const uint8_t* data, std::size_t size, int maxDimension,
                       std::unique_ptr<uint8_t[]>& pixels, int& width, int& height, std::string& error);
};

} // namespace engine
