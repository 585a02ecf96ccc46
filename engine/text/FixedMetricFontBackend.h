#pragma once
// Text metrics with exact expected values, for tests: an ASCII character is
// 0.5 em wide, any other character 1 em, a line 1 em high (1 em = the font
// size), whatever the font name. Glyphs are drawn as filled boxes, inset a
// little so that neighbours stay apart, so a screenshot shows the layout.

#include "engine/text/FontBackend.h"

namespace engine {

class FixedMetricFontBackend : public FontBackend {
public:
    float lineHeight(const std::string& font, float size) override;
    float advance(const std::string& font, float size, char32_t codePoint) override;
    void drawGlyphs(const std::string& font, float size, const PlacedGlyph* glyphs, std::size_t count,
                    float lineTop, float scale, AlphaBitmap& out) override;
};

} // namespace engine
