/*
 * Fills, copies, reads and saves a picture held as one heap buffer of RGBA bytes, four per pixel,
 * with its width and height. The loaders empty the picture first and hand over a new buffer only
 * once it is complete, so a failed load leaves an empty picture, not the former one. File loading
 * gathers the bytes and passes them to the in-memory loader, which picks a decoder by the leading
 * bytes. Saving runs the other way: encode to PNG in memory, then write to disk.
 */
#include "engine/render/Image.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "engine/base/Log.h"
#include "engine/render/JpegCodec.h"
#include "engine/render/PixelOps.h"
#include "engine/render/PngCodec.h"

namespace engine {

namespace {

// The pointer may belong to `name`, so use it only while that string lives.
const char* labelOf(const std::string& name) { return name.empty() ? "<memory>" : name.c_str(); }

// Both sides must lie in 1..kMaxDimension; the limit itself is accepted.
bool validSize(int width, int height) {
    return width > 0 && height > 0 && width <= Image::kMaxDimension && height <= Image::kMaxDimension;
}

} // namespace

Image::Image(const Image& other) { *this = other; }

Image& Image::operator=(const Image& other) {
    if (this == &other) return *this;
    if (other.isEmpty()) {
        reset();
        return *this;
    }
    // Allocating before touching the members means that if new throws, the target still holds its
    // former picture.
    std::unique_ptr<uint8_t[]> copy(new uint8_t[other.getDataLength()]);
    std::memcpy(copy.get(), other.m_pixels.get(), other.getDataLength());
    adopt(std::move(copy), other.m_width, other.m_height);
    return *this;
}

Image::Image(Image&& other) noexcept { *this = std::move(other); }

Image& Image::operator=(Image&& other) noexcept {
    if (this == &other) return *this;
    m_pixels = std::move(other.m_pixels);
    m_width = other.m_width;
    m_height = other.m_height;
    // The moved-from pointer is already null; zeroing the size too keeps the pixel accessors'
    // bounds checks from letting a read through to it.
    other.m_width = other.m_height = 0;
    return *this;
}

void Image::reset() {
    m_pixels.reset();
    m_width = m_height = 0;
}

// Takes ownership of the buffer. No length is passed, so the caller must guarantee width * height
// * 4 bytes; a null buffer or a non-positive side empties the picture instead.
void Image::adopt(std::unique_ptr<uint8_t[]> pixels, int width, int height) {
    if (!pixels || width <= 0 || height <= 0) {
        reset();
        return;
    }
    m_pixels = std::move(pixels);
    m_width = width;
    m_height = height;
}

Image Image::fromPremultiplied(const uint8_t* pixels, int width, int height) {
    Image img;
    if (width == 0 || height == 0) return img;
    // Counts pixels, not bytes: 10x10 gives 100 here and a 400-byte buffer below. The cast makes
    // the product size_t rather than int.
    const std::size_t count = static_cast<std::size_t>(width) * height;
    std::unique_ptr<uint8_t[]> px(new uint8_t[count * 4]);
    pixelops::unpremultiply(pixels, px.get(), count);
    img.adopt(std::move(px), width, height);
    return img;
}

Image::Format Image::detectFormat(const uint8_t* data, std::size_t size) {
    static const uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (!data) return Format::Unknown;
    // The size test comes first so that short data is never read past its end.
    if (size >= 8 && std::memcmp(data, kPng, 8) == 0) return Format::Png;
    if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) return Format::Jpeg;
    return Format::Unknown;
}

// `data` must not point into this picture's own buffer, which reset() frees before decoding.
bool Image::initWithImageData(const uint8_t* data, std::size_t size, const std::string& name) {
    reset();
    if (!data || size == 0) {
        log("Image: %s is empty", labelOf(name));
        return false;
    }
    std::unique_ptr<uint8_t[]> pixels;
    int w = 0, h = 0;
    std::string error;
    bool ok = false;
    switch (detectFormat(data, size)) {
    case Format::Png:
        ok = PngCodec::decode(data, size, kMaxDimension, pixels, w, h, error);
        if (!ok) log("Image: cannot decode PNG %s: %s", labelOf(name), error.c_str());
        break;
    case Format::Jpeg:
        ok = JpegCodec::decode(data, size, kMaxDimension, pixels, w, h, error);
        if (!ok) log("Image: cannot decode JPEG %s: %s", labelOf(name), error.c_str());
        break;
    case Format::Unknown:
        log("Image: %s is neither PNG nor JPEG", labelOf(name));
        break;
    }
    // The decoders wrote only to locals, so partial output is discarded here and the picture stays
    // empty.
    if (!ok) return false;
    adopt(std::move(pixels), w, h);
    return true;
}

bool Image::initWithImageFile(const std::string& path) {
    reset();
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        log("Image: cannot open %s", path.c_str());
        return false;
    }
    std::vector<uint8_t> bytes;
    bool tooBig = false;
    uint8_t chunk[64 * 1024];
    std::size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) {
        // Tested before appending, so `bytes` never outgrows the limit; a file of exactly
        // kMaxFileSize still loads.
        if (bytes.size() + n > kMaxFileSize) {
            tooBig = true;
            break;
        }
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
    // fread returns 0 both at the end of the file and on an error; only ferror tells them apart,
    // and it must be asked before the file is closed.
    bool readError = std::ferror(f) != 0;
    std::fclose(f);
    if (tooBig) {
        log("Image: %s is larger than %zu bytes", path.c_str(), kMaxFileSize);
        return false;
    }
    if (readError) {
        log("Image: cannot read %s", path.c_str());
        return false;
    }
    // An empty file arrives here with size 0 and is refused and logged there.
    return initWithImageData(bytes.data(), bytes.size(), path);
}

bool Image::initWithRawData(const uint8_t* rgba, int width, int height) {
    reset();
    if (!rgba || !validSize(width, height)) {
        log("Image: raw data of %dx%d refused", width, height);
        return false;
    }
    std::size_t bytes = static_cast<std::size_t>(width) * height * 4;
    // The nothrow form turns a failed allocation into a log line and false instead of an
    // exception.
    std::unique_ptr<uint8_t[]> pixels(new (std::nothrow) uint8_t[bytes]);
    if (!pixels) {
        log("Image: out of memory for %dx%d", width, height);
        return false;
    }
    std::memcpy(pixels.get(), rgba, bytes);
    adopt(std::move(pixels), width, height);
    return true;
}

bool Image::initWithSize(int width, int height) {
    reset();
    if (!validSize(width, height)) {
        log("Image: size %dx%d refused", width, height);
        return false;
    }
    std::size_t bytes = static_cast<std::size_t>(width) * height * 4;
    // The trailing () zeroes the buffer, so the new picture starts fully transparent.
    std::unique_ptr<uint8_t[]> pixels(new (std::nothrow) uint8_t[bytes]());
    if (!pixels) {
        log("Image: out of memory for %dx%d", width, height);
        return false;
    }
    adopt(std::move(pixels), width, height);
    return true;
}

Color4B Image::getPixel(int x, int row) const {
    if (x < 0 || row < 0 || x >= m_width || row >= m_height) return {0, 0, 0, 0};
    // Row 2, x 3 in a picture 10 wide gives (2 * 10 + 3) * 4 = byte 92.
    const uint8_t* p = m_pixels.get() + (static_cast<std::size_t>(row) * m_width + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

void Image::setPixel(int x, int row, const Color4B& c) {
    if (x < 0 || row < 0 || x >= m_width || row >= m_height) return;
    uint8_t* p = m_pixels.get() + (static_cast<std::size_t>(row) * m_width + x) * 4;
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
}

bool Image::encodePng(std::vector<uint8_t>& out) const {
    std::string error;
    if (isEmpty()) {
        log("Image: cannot encode an empty picture");
        return false;
    }
    if (!PngCodec::encode(m_pixels.get(), m_width, m_height, out, error)) {
        log("Image: cannot encode PNG: %s", error.c_str());
        return false;
    }
    return true;
}

bool Image::saveToPng(const std::string& path) const {
    std::vector<uint8_t> bytes;
    if (!encodePng(bytes)) return false;
    // Writing beside the target and renaming at the end keeps a failed write from leaving a
    // half-written file under `path`.
    std::string tmp = path + ".tmp";
    std::FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) {
        log("Image: cannot write %s", tmp.c_str());
        return false;
    }
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose flushes buffered bytes and can itself fail, so its result counts. It stands left of
    // && so that the file is closed even after a short write.
    ok = (std::fclose(f) == 0) && ok;
    if (ok) ok = std::rename(tmp.c_str(), path.c_str()) == 0;
    if (!ok) {
        std::remove(tmp.c_str());
        log("Image: cannot write %s", path.c_str());
    }
    return ok;
}

} // namespace engine
