/*
 * Turns a UTF-8 string into positioned lines of glyphs and draws them. make() does all the
 * measuring: it decodes to code points, asks the font backend for an advance per code point,
 * breaks each paragraph into index runs and places the resulting lines in the content box.
 * render() replays those stored positions through the same backend, and createTexture() widens the
 * coverage to four channels. Positions stay in points until the backend draws, so the render scale
 * has no influence on where lines break.
 */
#include "engine/text/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/base/Utf8.h"
#include "engine/render/Texture2D.h"

namespace engine {

namespace {

constexpr char32_t kReplacement = utf8::kReplacement;
// In points. Summed float advances can land a hair over the width, and without this slack such a
// word would wrap.
constexpr float kFitSlack = 1e-3f;

bool isSpace(char32_t cp) { return cp == U' ' || cp == U'\t'; }

// NaN fails v > 0, so it becomes 0 along with negative and infinite values; the sums and
// comparisons below rely on finite, non-negative input.
float sane(float v) { return v > 0 && std::isfinite(v) ? v : 0.0f; }

// Greedy breaking of one paragraph (no "\n" inside) into [begin, end) runs.
struct Run {
    std::size_t begin, end;
};

// Indexes are absolute, as adv runs parallel to the whole text. With advances of 10 and maxWidth
// 30, "ab cd" records a break at the space, overflows at "c" (40 > 30) and gives [0, 2) and [3,
// 5).
void breakParagraph(const std::u32string& text, std::size_t begin, std::size_t end,
                    const std::vector<float>& adv, float maxWidth, std::vector<Run>& out) {
    // An empty paragraph still yields a run, which is what gives a blank line its height.
    if (begin == end || maxWidth <= 0) {
        out.push_back({begin, end});
        return;
    }
    std::size_t start = begin;
    while (start < end) {
        float width = 0;
        std::size_t breakEnd = start, breakNext = start;  // breakEnd == start: none yet
        std::size_t i = start;
        bool broke = false;
        for (; i < end; ++i) {
            char32_t cp = text[i];
            // The i > start test accepts the first character whatever its width, so every pass
            // moves forward. Blanks never overflow; they hang past the edge until make() trims
            // them.
            if (i > start && !isSpace(cp) && width + adv[i] > maxWidth + kFitSlack) {
                if (breakEnd > start) {
                    out.push_back({start, breakEnd});
                    start = breakNext;
                } else {
                    out.push_back({start, i});  // a word wider than the line
                    start = i;
                }
                while (start < end && isSpace(text[start])) ++start;
                broke = true;
                break;
            }
            if (i > start) {
                // Only the first blank after a word sets the break, so the finished run ends at
                // the word; further blanks are skipped when the next line starts.
                if (isSpace(cp) && !isSpace(text[i - 1])) {
                    breakEnd = i;
                    breakNext = i + 1;
                } else if (TextLayout::isCJK(cp) && !isSpace(text[i - 1])) {
                    // Nothing is dropped here: the CJK character itself opens the next line, so
                    // both indexes are equal.
                    breakEnd = i;
                    breakNext = i;
                }
            }
            width += adv[i];
            // Lets a Latin letter directly after a CJK character start a line. If a blank follows,
            // the blank records the break itself on the next turn.
            if (TextLayout::isCJK(cp) && i + 1 < end && !isSpace(text[i + 1])) {
                breakEnd = i + 1;
                breakNext = i + 1;
            }
        }
        if (!broke) {
            out.push_back({start, end});
            return;
        }
    }
}

} // namespace

bool TextLayout::isCJK(char32_t cp) {
    return (cp >= 0x1100 && cp <= 0x11FF) || (cp >= 0x2E80 && cp <= 0xA4CF) || (cp >= 0xAC00 && cp <= 0xD7AF) ||
           (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFE30 && cp <= 0xFE4F) || (cp >= 0xFF00 && cp <= 0xFFEF) ||
           (cp >= 0x20000 && cp <= 0x3FFFF);
}

// The bytes E4 BD A0 give 0x04, then 0x13D, then 0x4F60. The byte count is enough to reserve,
// since each code point uses at least one byte.
std::u32string TextLayout::decodeUtf8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    const std::size_t n = s.size();
    std::size_t i = 0;
    while (i < n) {
        const auto b0 = static_cast<unsigned char>(s[i]);
        if (b0 < 0x80) {
            out.push_back(b0);
            ++i;
            continue;
        }
        int need;
        unsigned lo = 0x80, hi = 0xBF;  // allowed range of the second byte
        char32_t cp;
        if (b0 >= 0xC2 && b0 <= 0xDF) {
            need = 1;
            cp = b0 & 0x1F;
        } else if (b0 >= 0xE0 && b0 <= 0xEF) {
            need = 2;
            cp = b0 & 0x0F;
            if (b0 == 0xE0) lo = 0xA0;      // overlong
            else if (b0 == 0xED) hi = 0x9F;  // surrogates
        } else if (b0 >= 0xF0 && b0 <= 0xF4) {
            need = 3;
            cp = b0 & 0x07;
            if (b0 == 0xF0) lo = 0x90;       // overlong
            else if (b0 == 0xF4) hi = 0x8F;  // above U+10FFFF
        } else {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        std::size_t j = i + 1;
        bool ok = true;
        for (int k = 0; k < need; ++k, ++j) {
            if (j >= n) {
                ok = false;
                break;
            }
            const auto b = static_cast<unsigned char>(s[j]);
            // Only the second byte has a narrowed range; later ones accept any continuation byte.
            unsigned l = k == 0 ? lo : 0x80, h = k == 0 ? hi : 0xBF;
            if (b < l || b > h) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (b & 0x3F);
        }
        out.push_back(ok ? cp : kReplacement);
        // On failure j stands on the offending byte, which is then decoded by itself: E4 41 gives
        // U+FFFD and "A".
        i = j;
    }
    return out;
}

void TextLayout::appendUtf8(std::string& out, char32_t cp) { utf8::append(out, cp); }

TextLayout TextLayout::make(const std::string& utf8, const TextStyle& style,
                            std::shared_ptr<FontBackend> backend) {
    TextLayout L;
    L.m_style = style;
    L.m_style.size = sane(style.size);
    L.m_style.dimensions = {sane(style.dimensions.width), sane(style.dimensions.height)};
    L.m_backend = backend ? std::move(backend) : FontBackend::current();
    FontBackend& fb = *L.m_backend;
    const std::string& font = L.m_style.font;
    const float size = L.m_style.size;
    L.m_lineHeight = sane(fb.lineHeight(font, size));

    std::u32string text = decodeUtf8(utf8);
    // Makes "\r\n" equal to "\n". It has to happen before adv is built, or the two would no longer
    // share indexes.
    text.erase(std::remove(text.begin(), text.end(), U'\r'), text.end());
    std::vector<float> adv(text.size());
    for (std::size_t i = 0; i < text.size(); ++i)
        adv[i] = text[i] == U'\n' ? 0.0f : sane(fb.advance(font, size, text[i]));

    const float maxWidth = L.m_style.dimensions.width;
    std::vector<Run> runs;
    // Empty text has no lines at all, while "\n" alone gives two empty ones.
    if (!text.empty()) {
        std::size_t begin = 0;
        while (true) {
            std::size_t nl = text.find(U'\n', begin);
            std::size_t end = nl == std::u32string::npos ? text.size() : nl;
            breakParagraph(text, begin, end, adv, maxWidth, runs);
            if (nl == std::u32string::npos) break;
            begin = nl + 1;
        }
    }

    float widest = 0;
    for (const Run& r : runs) {
        TextLine line;
        std::size_t end = r.end;
        // Without a wrapping width, trailing blanks stay and count towards the line's width.
        if (maxWidth > 0)
            while (end > r.begin && isSpace(text[end - 1])) --end;  // trailing blanks take no room
        float x = 0;
        for (std::size_t i = r.begin; i < end; ++i) {
            line.glyphs.push_back({text[i], x});
            x += adv[i];
        }
        line.width = x;
        widest = std::max(widest, x);
        L.m_lines.push_back(std::move(line));
    }

    L.m_textSize = {widest, L.m_lineHeight * static_cast<float>(L.m_lines.size())};
    L.m_contentSize = {maxWidth > 0 ? maxWidth : L.m_textSize.width,
                       L.m_style.dimensions.height > 0 ? L.m_style.dimensions.height : L.m_textSize.height};

    // The box may be smaller than the text, and offsets then go negative: two lines of 15 centred
    // in a height of 20 start at -5.
    const float W = L.m_contentSize.width, H = L.m_contentSize.height;
    float top = 0;
    if (L.m_style.vAlign == TextVAlignment::Center) top = (H - L.m_textSize.height) / 2;
    else if (L.m_style.vAlign == TextVAlignment::Bottom) top = H - L.m_textSize.height;
    for (std::size_t k = 0; k < L.m_lines.size(); ++k) {
        TextLine& line = L.m_lines[k];
        if (L.m_style.hAlign == TextHAlignment::Center) line.x = (W - line.width) / 2;
        else if (L.m_style.hAlign == TextHAlignment::Right) line.x = W - line.width;
        line.y = top + L.m_lineHeight * static_cast<float>(k);
    }
    return L;
}

Size TextLayout::measure(const std::string& utf8, const std::string& font, float size) {
    TextStyle style;
    style.font = font;
    style.size = size;
    return make(utf8, style).getTextSize();
}

AlphaBitmap TextLayout::render(float scale) const {
    // The negated comparison also catches NaN; a default-constructed layout has no backend.
    if (!(scale > 0) || !std::isfinite(scale) || !m_backend) return {};
    auto px = [&](float v) {
        // The small subtraction keeps rounding noise from adding a pixel: 10.0001 stays 10, while
        // 20.4 becomes 21.
        double p = std::ceil(static_cast<double>(v) * scale - 1e-3);
        return p > 0 ? static_cast<int>(std::min(p, static_cast<double>(Image::kMaxDimension))) : 0;
    };
    AlphaBitmap out(px(m_contentSize.width), px(m_contentSize.height));
    if (out.width == 0 || out.height == 0) return out;
    std::vector<PlacedGlyph> placed;
    for (const TextLine& line : m_lines) {
        placed.clear();
        // Shifts x from the line's edge to the box's edge, still in points; the backend gets the
        // scale separately.
        for (const PlacedGlyph& g : line.glyphs) placed.push_back({g.codePoint, line.x + g.x});
        m_backend->drawGlyphs(m_style.font, m_style.size, placed.data(), placed.size(), line.y, scale, out);
    }
    return out;
}

Texture2D* TextLayout::createTexture(float scale) const {
    AlphaBitmap bm = render(scale);
    std::vector<uint8_t> rgba(bm.pixels.size() * 4);
    // White with the coverage as alpha, premultiplied: four equal bytes a pixel.
    uint8_t* out = rgba.data();
    for (std::size_t i = 0; i < bm.pixels.size(); ++i) {
        // Coverage 0x80 becomes 0x80808080, which reads the same in either byte order.
        const uint32_t pixel = bm.pixels[i] * 0x01010101u;
        std::memcpy(out + i * 4, &pixel, 4);
    }
    return Texture2D::createWithData(std::move(rgba), bm.width, bm.height, "text");
}

} // namespace engine
