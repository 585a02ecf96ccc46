#pragma once
// A decoded picture: RGBA8 with straight (not premultiplied) alpha, rows from
// the top. This is the interchange form for files: PNG and JPEG decode into
// it and PNG encodes from it. Textures and the canvas keep premultiplied
// pixels; Texture2D converts when it is made from an Image, and
// Canvas::toImage / Texture2D::toImage convert back.
//
// Decoding never trusts its input: a damaged, truncated or oversized file
// makes init* return false and writes one log line.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Types.h"

namespace engine {

class Image {
public:
    enum class Format { Unknown, Png, Jpeg };

    // Largest width and height accepted from a file or made by hand.
    static constexpr int kMaxDimension = 8192;
    // Largest file initWithImageFile reads.
    static constexpr std::size_t kMaxFileSize = 128u << 20;

    Image() = default;
    Image(const Image& other);
    Image& operator=(const Image& other);
    Image(Image&& other) noexcept;
    Image& operator=(Image&& other) noexcept;
    ~Image() = default;

    // Format by magic bytes.
    static Format detectFormat(const uint8_t* data, std::size_t size);

    // Decodes PNG or JPEG bytes. `name` only labels log lines (a path, say).
    bool initWithImageData(const uint8_t* data, std::size_t size, const std::string& name = {});
    bool initWithImageFile(const std::string& path);
    // Copies straight-alpha RGBA pixels, rows from the top.
    bool initWithRawData(const uint8_t* rgba, int width, int height);
    // A fully transparent picture.
    bool initWithSize(int width, int height);

    bool isEmpty() const { return m_width == 0 || m_height == 0; }
    int getWidth() const { return m_width; }
    int getHeight() const { return m_height; }
    const uint8_t* getData() const { return m_pixels.get(); }
    uint8_t* getData() { return m_pixels.get(); }
    std::size_t getDataLength() const { return static_cast<std::size_t>(m_width) * m_height * 4; }
    // Straight RGBA of column x, row `row` counted from the top; transparent
    // black outside the picture.
    Color4B getPixel(int x, int row) const;
    void setPixel(int x, int row, const Color4B& c);

    // PNG, 8-bit RGBA. False (and a log line) when the picture is empty or
    // the encoder fails.
    bool encodePng(std::vector<uint8_t>& out) const;
    // Writes through a temporary file and a rename, so a failed write never
    // leaves half a file under the path.
    bool saveToPng(const std::string& path) const;

    // Straight RGBA from width * height premultiplied pixels (a texture's or
    // a canvas's); empty for an empty size.
    static Image fromPremultiplied(const uint8_t* pixels, int width, int height);

    // Takes ownership of a buffer of width * height * 4 bytes from new[].
    void adopt(std::unique_ptr<uint8_t[]> pixels, int width, int height);

private:
    void reset();

    std::unique_ptr<uint8_t[]> m_pixels;
    int m_width = 0;
    int m_height = 0;
};

} // namespace engine
