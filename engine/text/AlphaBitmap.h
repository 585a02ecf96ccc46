#pragma once
// An 8-bit coverage bitmap, rows from the top: what text is drawn into before
// it becomes a white texture.

#include <algorithm>
#include <cstdint>
#include <vector>

namespace engine {

struct AlphaBitmap {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;  // width * height

    AlphaBitmap() = default;
    AlphaBitmap(int w, int h)
        : width(w > 0 ? w : 0), height(h > 0 ? h : 0),
          pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0) {}

    uint8_t at(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return 0;
        return pixels[static_cast<std::size_t>(y) * width + x];
    }
    // Keeps the larger coverage where glyphs overlap; ignores points outside.
    void plot(int x, int y, uint8_t v) {
        if (x < 0 || y < 0 || x >= width || y >= height) return;
        uint8_t& p = pixels[static_cast<std::size_t>(y) * width + x];
        p = std::max(p, v);
    }
    // Fills [x0, x1) x [y0, y1), clipped.
    void fill(int x0, int y0, int x1, int y1, uint8_t v) {
        x0 = std::max(x0, 0);
        y0 = std::max(y0, 0);
        x1 = std::min(x1, width);
        y1 = std::min(y1, height);
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) plot(x, y, v);
    }
    bool anyCoverage() const {
        return std::any_of(pixels.begin(), pixels.end(), [](uint8_t p) { return p != 0; });
    }
};

} // namespace engine
