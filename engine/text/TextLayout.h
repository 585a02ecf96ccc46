#pragma once
// Lays a UTF-8 text out in lines, for labels and the rich-text widget alike:
// decoding, measuring, line breaking at a width, alignment inside given
// dimensions, and drawing into a white texture whose alpha is the text (the
// label's colour is applied later as a tint).
//
// Units are points. The box's origin is its top-left corner and y grows
// downwards inside a layout (line 0 is the top line).
//
// Breaking: "\n" always starts a line; with a width, a line breaks before a
// word that no longer fits (at spaces, which are dropped at the break),
// between CJK characters and next to them, and inside a word that is wider
// than the whole width. Every line holds at least one character however
// narrow the width.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Types.h"
#include "engine/render/RenderConfig.h"
#include "engine/text/AlphaBitmap.h"
#include "engine/text/FontBackend.h"

namespace engine {

class Texture2D;

enum class TextHAlignment { Left, Center, Right };
enum class TextVAlignment { Top, Center, Bottom };

struct TextStyle {
    std::string font;
    float size = 12;
    // Width 0: no wrapping, as wide as the widest line. Height 0: as tall as
    // the lines.
    Size dimensions;
    TextHAlignment hAlign = TextHAlignment::Left;
    TextVAlignment vAlign = TextVAlignment::Top;
};

struct TextLine {
    std::vector<PlacedGlyph> glyphs;  // x from the line's own left edge
    float x = 0;                      // left edge inside the box (alignment)
    float y = 0;                      // top edge inside the box, downwards
    float width = 0;
};

class TextLayout {
public:
    TextLayout() = default;

    // Null backend: FontBackend::current(). The layout keeps the backend it
    // measured with and draws with the same one.
    static TextLayout make(const std::string& utf8, const TextStyle& style,
                           std::shared_ptr<FontBackend> backend = nullptr);
    // Size of the text on its own lines, without wrapping.
    static Size measure(const std::string& utf8, const std::string& font, float size);

    const TextStyle& getStyle() const { return m_style; }
    const std::vector<TextLine>& getLines() const { return m_lines; }
    float getLineHeight() const { return m_lineHeight; }
    // Widest line by the number of lines times the line height.
    Size getTextSize() const { return m_textSize; }
    // The dimensions where given, else the text size (per axis).
    Size getContentSize() const { return m_contentSize; }

    // The content box at `scale` pixels per point (sizes rounded up).
    AlphaBitmap render(float scale) const;
    // White premultiplied texture of render(scale); autoreleased, never null
    // (an empty text gives a 0 x 0 texture).
    Texture2D* createTexture(float scale = RenderConfig::contentScale()) const;

    // Invalid or truncated sequences become U+FFFD (one per maximal invalid
    // part); never reads past the end.
    static std::u32string decodeUtf8(std::string_view utf8);
    static void appendUtf8(std::string& out, char32_t codePoint);
    // Han, kana, hangul, CJK punctuation and full-width forms: a line may
    // break before and after each of them.
    static bool isCJK(char32_t codePoint);

private:
    TextStyle m_style;
    std::shared_ptr<FontBackend> m_backend;
    std::vector<TextLine> m_lines;
    float m_lineHeight = 0;
    Size m_textSize;
    Size m_contentSize;
};

} // namespace engine
