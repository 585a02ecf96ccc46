#pragma once
// Text through FreeType. Every font name the game asks for ("Thonburi",
// "Helvetica-Bold", "Arial", "" and anything unknown) maps to one CJK font
// file, the build's GAME_CJK_FONT unless another path is given.
//
// Advances come from the font's unhinted design metrics, so a measured width
// does not depend on the scale the text is later drawn at.

#include <memory>
#include <string>

#include "engine/text/FontBackend.h"

namespace engine {

class FreeTypeFontBackend : public FontBackend {
public:
    // Null and a log line when the font file cannot be loaded.
    static std::shared_ptr<FreeTypeFontBackend> create(const std::string& fontPath = GAME_CJK_FONT);
    ~FreeTypeFontBackend() override;

    // The file a font name draws with.
    const std::string& fontFileFor(const std::string& font) const;

    float lineHeight(const std::string& font, float size) override;
    float advance(const std::string& font, float size, char32_t codePoint) override;
    void drawGlyphs(const std::string& font, float size, const PlacedGlyph* glyphs, std::size_t count,
                    float lineTop, float scale, AlphaBitmap& out) override;

private:
    struct Impl;
    explicit FreeTypeFontBackend(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> m_impl;
};

} // namespace engine
