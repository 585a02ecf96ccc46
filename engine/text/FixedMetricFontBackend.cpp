/*
 * Derives text metrics from the font size alone and paints each visible character as a solid box,
 * using the same advance for its width as layout does.
 */
#include "engine/text/FixedMetricFontBackend.h"

#include <cmath>

namespace engine {

namespace {
// Zero, negative, infinite and NaN sizes become 0, which drawGlyphs takes as nothing to draw.
float em(float size) { return size > 0 && std::isfinite(size) ? size : 0.0f; }
} // namespace

float FixedMetricFontBackend::lineHeight(const std::string&, float size) { return em(size); }

float FixedMetricFontBackend::advance(const std::string&, float size, char32_t cp) {
    return cp < 0x80 ? em(size) * 0.5f : em(size);
}

void FixedMetricFontBackend::drawGlyphs(const std::string& font, float size, const PlacedGlyph* glyphs,
                                        std::size_t count, float lineTop, float scale, AlphaBitmap& out) {
    float e = em(size);
    if (e == 0 || !(scale > 0)) return;
    for (std::size_t k = 0; k < count; ++k) {
        char32_t cp = glyphs[k].codePoint;
        if (cp <= 0x20 || cp == 0x3000) continue;  // blanks and controls leave a gap
        float w = advance(font, size, cp);
        // At size 20, scale 1 and pen 0, an ASCII letter is 10 wide with insets 1 and 2, so its
        // box spans x 1 to 9 and y 2 to 18 below the line top.
        float insetX = w * 0.1f, insetY = e * 0.1f;
        int x0 = static_cast<int>(std::lround((glyphs[k].x + insetX) * scale));
        int x1 = static_cast<int>(std::lround((glyphs[k].x + w - insetX) * scale));
        int y0 = static_cast<int>(std::lround((lineTop + insetY) * scale));
        int y1 = static_cast<int>(std::lround((lineTop + e - insetY) * scale));
        // Rounding can collapse a tiny box; it keeps at least one pixel.
        if (x1 <= x0) x1 = x0 + 1;
        if (y1 <= y0) y1 = y0 + 1;
        out.fill(x0, y0, x1, y1, 255);
    }
}

} // namespace engine
