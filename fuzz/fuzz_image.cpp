// The picture decoders' front door: any bytes into an Image. Decoding must
// never crash or read out of bounds; a failure comes with a log line; a
// success is a picture within the size limit that survives a PNG round trip.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    std::size_t lines = 0;
    engine::Log::setSink([&lines](const std::string&) { ++lines; });
    engine::Image img;
    const bool ok = img.initWithImageData(data, size, "fuzz");
    engine::Log::setSink(nullptr);

    if (!ok) {
        if (lines == 0 || !img.isEmpty()) std::abort();
        return 0;
    }
    const int w = img.getWidth(), h = img.getHeight();
    if (w <= 0 || h <= 0 || w > engine::Image::kMaxDimension || h > engine::Image::kMaxDimension) std::abort();

    // Read every byte, so a short buffer shows under ASan.
    unsigned sum = 0;
    for (std::size_t i = 0; i < img.getDataLength(); ++i) sum += img.getData()[i];
    if (sum == 0xFFFFFFFFu) std::abort();

    if (static_cast<long>(w) * h <= 64 * 64) {
        std::vector<uint8_t> png;
        if (!img.encodePng(png)) std::abort();
        engine::Image back;
        if (!back.initWithImageData(png.data(), png.size()) || back.getWidth() != w || back.getHeight() != h ||
            std::memcmp(back.getData(), img.getData(), img.getDataLength()) != 0)
            std::abort();
        engine::Texture2D* tex = engine::Texture2D::createWithImage(img);
        if (!tex) std::abort();
        engine::AutoreleasePool::getInstance()->drain();
    }
    return 0;
}
