/*
 * Measures and draws text with FreeType from one scalable face, whatever the font name. create
 * opens the face and reads its vertical metrics into Impl, which also owns two caches: advances in
 * font units, which serve every size, and rendered glyphs per pixel size. lineHeight, advance and
 * drawGlyphs take Impl's mutex, because the face and caches are shared and change during use.
 * Impl's own helpers take no lock and rely on the caller holding it.
 */
#include "engine/text/FreeTypeFontBackend.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include <algorithm>
#include <cmath>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "engine/base/Log.h"

namespace engine {

namespace {

// Font names the game asks for. Each draws with the CJK font; so does any
// name not listed.
const char* const kFontNames[] = {"Thonburi", "Helvetica-Bold", "Arial", ""};

// A cache that reaches its limit is emptied whole before the next entry goes in.
constexpr std::size_t kMaxCachedAdvances = 65536;
constexpr std::size_t kMaxCachedGlyphs = 4096;
// Larger pixel sizes are not drawn (a mistaken size would eat memory).
constexpr float kMaxPixelSize = 1024.0f;

// `left` runs from the pen to the picture's left edge, `top` from the baseline up to its first
// row. Coverage rows are packed, `width` bytes each.
struct Glyph {
    int left = 0, top = 0, width = 0, height = 0;
    std::vector<uint8_t> coverage;
};

} // namespace

struct FreeTypeFontBackend::Impl {
    std::mutex mutex;
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    std::string path;
    std::unordered_map<std::string, std::string> files;  // font name -> file
    float upem = 1;
    float ascender = 0;
    float descender = 0;
    // The size last set on the face, so that runs of glyphs of one size set it once; 0 before the
    // first.
    FT_F26Dot6 currentPixelSize = 0;
    std::unordered_map<char32_t, FT_Fixed> advances;  // font units
    std::unordered_map<uint64_t, Glyph> glyphs;       // (pixel size, code point)

    ~Impl() {
        // A face belongs to its library, so it is closed first. The null checks cover an Impl that
        // create gave up on halfway.
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }

    FT_Fixed advanceUnits(char32_t cp) {
        auto it = advances.find(cp);
        if (it != advances.end()) return it->second;
        FT_Fixed adv = 0;
        // A character the font lacks gives index 0, the missing-glyph picture, and so gets that
        // glyph's advance. A failed query is cached as 0.
        FT_UInt index = FT_Get_Char_Index(face, cp);
        if (FT_Get_Advance(face, index, FT_LOAD_NO_SCALE, &adv) != 0) adv = 0;
        if (advances.size() >= kMaxCachedAdvances) advances.clear();
        advances.emplace(cp, adv);
        return adv;
    }

    // The pointer is good only until a later call empties the cache, so drawGlyphs finishes with
    // each glyph before asking for the next.
    const Glyph* glyph(char32_t cp, FT_F26Dot6 pixelSize) {
        // Size in the upper 32 bits, code point in the lower: 'A' at 16 pixels is (1024 << 32) |
        // 0x41.
        uint64_t key = (static_cast<uint64_t>(pixelSize) << 32) | cp;
        auto it = glyphs.find(key);
        if (it != glyphs.end()) return &it->second;
        if (currentPixelSize != pixelSize) {
            // At 72 dpi a point is one pixel, so the size passed is a pixel size; width 0 means
            // the same as the height.
            if (FT_Set_Char_Size(face, 0, pixelSize, 72, 72) != 0) return nullptr;
            currentPixelSize = pixelSize;
        }
        // A failure is not cached, so the character is tried again next time.
        if (FT_Load_Char(face, cp, FT_LOAD_RENDER | FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT) != 0) return nullptr;
        FT_GlyphSlot slot = face->glyph;
        const FT_Bitmap& bm = slot->bitmap;
        Glyph g;
        g.left = slot->bitmap_left;
        g.top = slot->bitmap_top;
        g.width = static_cast<int>(bm.width);
        g.height = static_cast<int>(bm.rows);
        g.coverage.resize(static_cast<std::size_t>(g.width) * g.height);
        for (int y = 0; y < g.height; ++y) {
            // FreeType's rows are `pitch` bytes apart, which can differ from the width, so each
            // row is located separately.
            const unsigned char* src = bm.buffer + static_cast<std::ptrdiff_t>(y) * bm.pitch;
            for (int x = 0; x < g.width; ++x) {
                uint8_t v;
                // One bit per pixel, highest bit first: pixel 10 is in byte 1 under mask 0x20.
                if (bm.pixel_mode == FT_PIXEL_MODE_MONO) v = (src[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
                else if (bm.pixel_mode == FT_PIXEL_MODE_GRAY) v = src[x];
                else v = 0;
                g.coverage[static_cast<std::size_t>(y) * g.width + x] = v;
            }
        }
        if (glyphs.size() >= kMaxCachedGlyphs) glyphs.clear();
        return &glyphs.emplace(key, std::move(g)).first->second;
    }
};

std::shared_ptr<FreeTypeFontBackend> FreeTypeFontBackend::create(const std::string& fontPath) {
    auto impl = std::make_unique<Impl>();
    impl->path = fontPath;
    // On each failure return below, Impl's destructor closes whatever was opened.
    if (FT_Init_FreeType(&impl->library) != 0) {
        log("FreeType: cannot start the library");
        return nullptr;
    }
    if (FT_New_Face(impl->library, fontPath.c_str(), 0, &impl->face) != 0) {
        log("FreeType: cannot load the font %s", fontPath.c_str());
        return nullptr;
    }
    // upem divides every metric, so a face with 0 is refused.
    if (!FT_IS_SCALABLE(impl->face) || impl->face->units_per_EM == 0) {
        log("FreeType: %s is not a scalable font", fontPath.c_str());
        return nullptr;
    }
    FT_Select_Charmap(impl->face, FT_ENCODING_UNICODE);
    impl->upem = impl->face->units_per_EM;
    impl->ascender = impl->face->ascender;
    impl->descender = impl->face->descender;
    for (const char* name : kFontNames) impl->files[name] = fontPath;
    return std::shared_ptr<FreeTypeFontBackend>(new FreeTypeFontBackend(std::move(impl)));
}

FreeTypeFontBackend::FreeTypeFontBackend(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}
FreeTypeFontBackend::~FreeTypeFontBackend() = default;

// Takes no lock, since the table is filled in create and not changed afterwards.
const std::string& FreeTypeFontBackend::fontFileFor(const std::string& font) const {
    auto it = m_impl->files.find(font);
    return it != m_impl->files.end() ? it->second : m_impl->path;
}

float FreeTypeFontBackend::lineHeight(const std::string&, float size) {
    if (!(size > 0) || !std::isfinite(size)) return 0;
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    // The descender is normally negative, so subtracting it adds the depth: 880 and -120 at 1000
    // units per em and size 20 give 20.
    return (m_impl->ascender - m_impl->descender) * size / m_impl->upem;
}

float FreeTypeFontBackend::advance(const std::string&, float size, char32_t cp) {
    if (!(size > 0) || !std::isfinite(size) || cp < 0x20) return 0;
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    // Unrounded, so widths grow in step with size: 500 units of 1000 at size 20 is 10 points.
    return static_cast<float>(m_impl->advanceUnits(cp)) * size / m_impl->upem;
}

void FreeTypeFontBackend::drawGlyphs(const std::string&, float size, const PlacedGlyph* glyphs,
                                     std::size_t count, float lineTop, float scale, AlphaBitmap& out) {
    if (!(size > 0) || !(scale > 0) || !std::isfinite(size * scale)) return;
    float pixelSize = size * scale;
    if (pixelSize > kMaxPixelSize) {
        log("FreeType: not drawing text at %.0f pixels", static_cast<double>(pixelSize));
        return;
    }
    std::lock_guard<std::mutex> lock(m_impl->mutex);
    // FreeType counts in 64ths of a pixel: 12.5 pixels becomes 800. Sizes that round to 0 draw
    // nothing.
    auto size26 = static_cast<FT_F26Dot6>(std::lround(pixelSize * 64));
    if (size26 <= 0) return;
    // Rounded once for the line, so its glyphs share one pixel row as baseline. An ascender of
    // 880/1000 at size 20, scale 2 and line top 0 gives 35.2, hence 35.
    int baseline = static_cast<int>(std::lround((lineTop + m_impl->ascender * size / m_impl->upem) * scale));
    for (std::size_t k = 0; k < count; ++k) {
        char32_t cp = glyphs[k].codePoint;
        if (cp <= 0x20) continue;
        const Glyph* g = m_impl->glyph(cp, size26);
        if (!g) continue;
        int penX = static_cast<int>(std::lround(glyphs[k].x * scale));
        int x0 = penX + g->left, y0 = baseline - g->top;
        // The glyph's part inside the bitmap; overlapping glyphs keep the larger coverage.
        const int xa = std::max(0, -x0), xb = std::min(g->width, out.width - x0);
        // With y0 = -3 and a height of 10, rows 3 to 9 are drawn. A glyph wholly outside gets an
        // empty range.
        const int ya = std::max(0, -y0), yb = std::min(g->height, out.height - y0);
        for (int y = ya; y < yb; ++y) {
            const uint8_t* src = g->coverage.data() + static_cast<std::size_t>(y) * g->width + xa;
            uint8_t* dst = out.pixels.data() + static_cast<std::size_t>(y0 + y) * out.width + (x0 + xa);
            for (int x = 0; x < xb - xa; ++x) dst[x] = std::max(dst[x], src[x]);
        }
    }
}

} // namespace engine
