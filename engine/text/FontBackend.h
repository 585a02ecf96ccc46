#pragma once
// Where text metrics and glyph pictures come from. One backend is current
// for the whole process, and layout and drawing both go through it, so a
// label is always drawn with the metrics it was measured with. Hosts use
// FreeType; tests switch to the fixed-metric backend for exact layouts.
//
// All metrics are in points for a font size in points. Drawing happens at a
// scale in pixels per point.

#include <cstddef>
#include <memory>
#include <string>

#include "engine/text/AlphaBitmap.h"

namespace engine {

struct PlacedGlyph {
    char32_t codePoint = 0;
    float x = 0;  // pen position in points from the bitmap's left edge
};

class FontBackend {
public:
    virtual ~FontBackend() = default;

    // Distance between the tops of two lines.
    virtual float lineHeight(const std::string& font, float size) = 0;
    // Horizontal advance of one character.
    virtual float advance(const std::string& font, float size, char32_t codePoint) = 0;
    // Draws one line of glyphs into `out`. `lineTop` is the line's top in
    // points from the bitmap's top edge; `scale` is pixels per point.
    virtual void drawGlyphs(const std::string& font, float size, const PlacedGlyph* glyphs, std::size_t count,
                            float lineTop, float scale, AlphaBitmap& out) = 0;

    // The current backend. Made on first use: FreeType with the CJK font,
    // or the fixed-metric backend (and a log line) when that font is missing.
    static std::shared_ptr<FontBackend> current();
    // Null restores the first-use default.
    static void setCurrent(std::shared_ptr<FontBackend> backend);
};

} // namespace engine
