#pragma once
// Pixels to draw: RGBA8 with premultiplied alpha, rows from the top, as the
// canvas wants them. A texture has a size in pixels and a size in points
// (pixels / RenderConfig::contentScale(), read when asked).

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/render/Image.h"

namespace engine {

// A stretch of one texture row whose pixels are all clear, all opaque, or
// mixed. The canvas skips clear runs and copies opaque ones.
struct PixelRun {
    enum Kind : uint8_t { Clear, Opaque, Mixed };
    uint16_t begin = 0, end = 0;  // columns [begin, end)
    Kind kind = Mixed;
};

class Texture2D : public Ref {
public:
    // Premultiplies the image's straight alpha. Null when the image is empty.
    static Texture2D* createWithImage(const Image& image, const std::string& name = {});
    // Copies premultiplied RGBA rows (from the top). Null for a size that is
    // negative or over Image::kMaxDimension; 0 x 0 makes an empty texture.
    static Texture2D* createWithData(const uint8_t* premultipliedRgba, int width, int height,
                                     const std::string& name = {});
    static Texture2D* createWithData(std::vector<uint8_t>&& premultipliedRgba, int width, int height,
                                     const std::string& name = {});
    // The same for pixels whose alpha the maker knows, without looking at
    // them: every one opaque, or drawn by blending throughout (as a picture
    // of mixed alpha is).
    enum class Alpha { Opaque, Mixed };
    static Texture2D* createWithData(std::vector<uint8_t>&& premultipliedRgba, int width, int height, Alpha alpha,
                                     const std::string& name = {});

    int getPixelsWide() const { return m_width; }
    int getPixelsHigh() const { return m_height; }
    Size getContentSizeInPixels() const { return {static_cast<float>(m_width), static_cast<float>(m_height)}; }
    // In points.
    Size getContentSize() const;

    const uint8_t* getData() const { return m_pixels.data(); }
    // Premultiplied RGBA of column x, row `row` from the top; transparent
    // outside the texture.
    Color4B getPixel(int x, int row) const;
    // Every pixel fully opaque: the canvas copies instead of blending.
    bool isOpaque() const { return m_opaque; }
    // Texels all opaque, in pixels from the top-left (empty when none were
    // found): the canvas skips what they hide.
    const Rect& getOpaqueInterior() const { return m_opaqueInterior; }
    // Straight-alpha copy.
    Image toImage() const;
    // The runs of a row, left to right, covering the whole row.
    const PixelRun* getRowRuns(int row, std::size_t& count) const {
        std::size_t b = m_runStarts[static_cast<std::size_t>(row)], e = m_runStarts[static_cast<std::size_t>(row) + 1];
        count = e - b;
        return m_runs.data() + b;
    }

    // The memory the texture holds: its pixels, runs and name.
    std::size_t memoryBytes() const;

    // For logs: the source path, frame or placeholder name.
    const std::string& getName() const { return m_name; }
    void setName(const std::string& name) { m_name = name; }
    // Made by PlaceholderFactory for a missing image or frame.
    bool isPlaceholder() const { return m_placeholder; }
    void setPlaceholder(bool on) { m_placeholder = on; }

private:
    Texture2D() = default;
    bool init(std::vector<uint8_t>&& pixels, int width, int height, const std::string& name);
    // The pixels and size, refused (logged) when they do not agree.
    bool setPixels(std::vector<uint8_t>&& pixels, int width, int height, const std::string& name);
    void buildRuns();
    // One run of the kind across every row.
    void setRuns(PixelRun::Kind kind);
    void findOpaqueInterior();

    std::vector<uint8_t> m_pixels;
    std::vector<PixelRun> m_runs;
    std::vector<uint32_t> m_runStarts;  // per row, index into m_runs; one more at the end
    Rect m_opaqueInterior;
    int m_width = 0;
    int m_height = 0;
    bool m_opaque = true;
    bool m_placeholder = false;
    std::string m_name;
};

} // namespace engine
