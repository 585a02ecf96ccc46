/*
 * Creates textures from pixels and records for each row which columns are clear, opaque or mixed.
 * The factory methods lead to setPixels(), which checks the size and takes over the buffer; after
 * that either buildRuns() scans the alpha or setRuns() gives every row one kind. Both finish with
 * findOpaqueInterior(), which reads the runs and the opaque flag and so has to come last. The runs
 * describe the pixels as they were at creation, so code that changed pixels later would have to
 * rebuild them.
 */
#include "engine/render/Texture2D.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/base/Log.h"
#include "engine/render/PixelOps.h"
#include "engine/render/RenderConfig.h"

namespace engine {

Texture2D* Texture2D::createWithImage(const Image& image, const std::string& name) {
    if (image.isEmpty()) {
        log("Texture2D: empty image %s", name.c_str());
        return nullptr;
    }
    std::vector<uint8_t> px(image.getDataLength());
    pixelops::premultiply(image.getData(), px.data(), px.size() / 4);
    return createWithData(std::move(px), image.getWidth(), image.getHeight(), name);
}

Texture2D* Texture2D::createWithData(const uint8_t* premultipliedRgba, int width, int height,
                                     const std::string& name) {
    // Checked before the byte count is computed, since a negative size would turn into a huge one
    // in the cast. Null data is accepted only when the picture has no area.
    if (width < 0 || height < 0 || width > Image::kMaxDimension || height > Image::kMaxDimension ||
        (!premultipliedRgba && width > 0 && height > 0)) {
        log("Texture2D: refused %dx%d data for %s", width, height, name.c_str());
        return nullptr;
    }
    std::size_t bytes = static_cast<std::size_t>(width) * height * 4;
    std::vector<uint8_t> px(premultipliedRgba, premultipliedRgba + bytes);
    return createWithData(std::move(px), width, height, name);
}

// The result is autoreleased, so a caller that wants to keep it must retain it. A refused texture
// is deleted directly, before it enters the pool.
Texture2D* Texture2D::createWithData(std::vector<uint8_t>&& premultipliedRgba, int width, int height,
                                     const std::string& name) {
    auto* t = new Texture2D();
    if (!t->init(std::move(premultipliedRgba), width, height, name)) {
        delete t;
        return nullptr;
    }
    t->autorelease();
    return t;
}

// The pixels are not compared with `alpha`: Opaque may be passed only when every alpha byte is
// 255, because the runs then mark the whole picture as opaque.
Texture2D* Texture2D::createWithData(std::vector<uint8_t>&& premultipliedRgba, int width, int height, Alpha alpha,
                                     const std::string& name) {
    auto* t = new Texture2D();
    if (!t->setPixels(std::move(premultipliedRgba), width, height, name)) {
        delete t;
        return nullptr;
    }
    t->setRuns(alpha == Alpha::Opaque ? PixelRun::Opaque : PixelRun::Mixed);
    t->autorelease();
    return t;
}

bool Texture2D::init(std::vector<uint8_t>&& pixels, int width, int height, const std::string& name) {
    if (!setPixels(std::move(pixels), width, height, name)) return false;
    buildRuns();
    return true;
}

// A 10 x 3 texture gets three runs [0, 10) and the starts 0, 1, 2, 3. With zero width there are no
// runs and every start is 0, so each row reports a count of 0.
void Texture2D::setRuns(PixelRun::Kind kind) {
    m_opaque = kind == PixelRun::Opaque;
    m_runs.assign(m_width > 0 ? static_cast<std::size_t>(m_height) : 0, {0, static_cast<uint16_t>(m_width), kind});
    m_runStarts.resize(static_cast<std::size_t>(m_height) + 1);
    for (std::size_t y = 0; y < m_runStarts.size(); ++y)
        m_runStarts[y] = static_cast<uint32_t>(m_width > 0 ? y : 0);
    findOpaqueInterior();
}

void Texture2D::findOpaqueInterior() {
    m_opaqueInterior = Rect();
    if (m_width == 0 || m_height == 0) return;
    if (m_opaque) {
        m_opaqueInterior = Rect(0, 0, static_cast<float>(m_width), static_cast<float>(m_height));
        return;
    }
    // The widest opaque run of the middle row, grown up and down over the
    // rows that hold it: the body of a picture with soft corners or edges.
    auto opaqueRunOver = [this](int row, int lo, int hi) {
        std::size_t count;
        const PixelRun* runs = getRowRuns(row, count);
        // One run has to hold the whole span. That is enough, because neighbouring runs of the
        // same kind have already been merged.
        for (std::size_t r = 0; r < count; ++r)
            if (runs[r].kind == PixelRun::Opaque && runs[r].begin <= lo && runs[r].end >= hi) return true;
        return false;
    };
    const int mid = m_height / 2;
    std::size_t count;
    const PixelRun* runs = getRowRuns(mid, count);
    int lo = 0, hi = 0;
    // Strictly wider wins, so the leftmost of equally wide runs is taken.
    for (std::size_t r = 0; r < count; ++r)
        if (runs[r].kind == PixelRun::Opaque && runs[r].end - runs[r].begin > hi - lo) {
            lo = runs[r].begin;
            hi = runs[r].end;
        }
    // Without an opaque run in the middle row the interior stays empty, even if other rows have
    // one.
    if (lo >= hi) return;
    // The rows are [top, bottom). With 30 rows and the span opaque in rows 4 to 25, the search
    // starts at row 15 and ends with top 4 and bottom 26, a height of 22.
    int top = mid, bottom = mid + 1;
    while (top > 0 && opaqueRunOver(top - 1, lo, hi)) --top;
    while (bottom < m_height && opaqueRunOver(bottom, lo, hi)) ++bottom;
    m_opaqueInterior = Rect(static_cast<float>(lo), static_cast<float>(top), static_cast<float>(hi - lo),
                            static_cast<float>(bottom - top));
}

// Members change only after the check, so a refusal leaves both the texture and the caller's
// buffer as they were.
bool Texture2D::setPixels(std::vector<uint8_t>&& pixels, int width, int height, const std::string& name) {
    if (width < 0 || height < 0 || width > Image::kMaxDimension || height > Image::kMaxDimension ||
        pixels.size() != static_cast<std::size_t>(width) * height * 4) {
        log("Texture2D: refused %dx%d data for %s", width, height, name.c_str());
        return false;
    }
    m_pixels = std::move(pixels);
    m_width = width;
    m_height = height;
    m_name = name;
    return true;
}

namespace {

// Whether `count` pixels are all clear, all opaque, or mixed.
PixelRun::Kind groupKind(const uint8_t* p, int count) {
    bool clear = true, opaque = true;
    for (int i = 0; i < count; ++i) {
        const uint8_t a = p[i * 4 + 3];
        clear = clear && a == 0;
        opaque = opaque && a == 255;
    }
    return clear ? PixelRun::Clear : (opaque ? PixelRun::Opaque : PixelRun::Mixed);
}

// The same for a whole group of eight.
PixelRun::Kind groupKind(const uint8_t* p) {
#if defined(__SSE2__)
    // Selects the alpha byte, which is the highest byte of each little-endian 32-bit pixel.
    const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    const __m128i a = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)), alpha);
    const __m128i b = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16)), alpha);
    // The OR of both halves is zero only if all eight alphas are 0; the AND below equals the mask
    // only if all eight are 255.
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_or_si128(a, b), _mm_setzero_si128())) == 0xFFFF) return PixelRun::Clear;
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(a, b), alpha)) == 0xFFFF) return PixelRun::Opaque;
    return PixelRun::Mixed;
#else
    return groupKind(p, 8);
#endif
}

} // namespace

void Texture2D::buildRuns() {
    // Runs start and end on groups of eight columns (the canvas blends up to
    // eight pixels at a time), so a mixed run never leaves a ragged tail. Short
    // clear or opaque stretches next to mixed ones join them: blending skips
    // and copies such groups cheaply, and fewer runs cost less to walk.
    constexpr int kGroup = 8;
    // In columns: a clear or opaque run shorter than this becomes mixed when it touches a mixed
    // one.
    constexpr int kMinRun = 24;
    std::vector<PixelRun> raw;
    m_runs.clear();
    m_runStarts.assign(static_cast<std::size_t>(m_height) + 1, 0);
    // Stays true for a texture without pixels, since no run contradicts it.
    m_opaque = true;
    for (int y = 0; y < m_height; ++y) {
        m_runStarts[static_cast<std::size_t>(y)] = static_cast<uint32_t>(m_runs.size());
        const uint8_t* p = m_pixels.data() + static_cast<std::size_t>(y) * m_width * 4;
        raw.clear();
        // Columns that fill complete groups. A width of 45 gives 40, and the remaining 5 columns
        // are judged as a group of their own.
        const int whole = m_width - m_width % kGroup;
        for (int x = 0; x < whole;) {
            const PixelRun::Kind k = groupKind(p + x * 4);
            const int begin = x;
            for (x += kGroup; x < whole && groupKind(p + x * 4) == k;) x += kGroup;
            if (!raw.empty() && raw.back().kind == k) raw.back().end = static_cast<uint16_t>(x);
            else raw.push_back({static_cast<uint16_t>(begin), static_cast<uint16_t>(x), k});
        }
        if (whole < m_width) {
            const PixelRun::Kind k = groupKind(p + whole * 4, m_width - whole);
            if (!raw.empty() && raw.back().kind == k) raw.back().end = static_cast<uint16_t>(m_width);
            else raw.push_back({static_cast<uint16_t>(whole), static_cast<uint16_t>(m_width), k});
        }
        // Looks at the kinds before short runs are turned into mixed ones. A single clear or mixed
        // run in any row clears the flag.
        for (const PixelRun& r : raw)
            if (r.kind != PixelRun::Opaque) m_opaque = false;
        // Kinds change during the walk, so the effect spreads to the right. Mixed [0, 8), clear
        // [8, 16), opaque [16, 32), clear [32, 96) ends as mixed [0, 32) and clear [32, 96): both
        // short runs join, the 64 columns stay clear.
        for (std::size_t i = 0; i < raw.size(); ++i) {
            bool nearMixed = (i > 0 && raw[i - 1].kind == PixelRun::Mixed) ||
                             (i + 1 < raw.size() && raw[i + 1].kind == PixelRun::Mixed);
            if (nearMixed && raw[i].end - raw[i].begin < kMinRun) raw[i].kind = PixelRun::Mixed;
        }
        const std::size_t rowStart = m_runStarts[static_cast<std::size_t>(y)];
        for (const PixelRun& r : raw) {
            // The rowStart test keeps the first run of a row from being merged into the last run
            // of the row above.
            if (m_runs.size() > rowStart && m_runs.back().kind == r.kind) m_runs.back().end = r.end;
            else m_runs.push_back(r);
        }
    }
    // The extra entry closes the last row, so getRowRuns() can subtract neighbouring starts for
    // every row.
    m_runStarts[static_cast<std::size_t>(m_height)] = static_cast<uint32_t>(m_runs.size());
    findOpaqueInterior();
}

// Counts capacities, not sizes, because spare room in the vectors is held memory too.
std::size_t Texture2D::memoryBytes() const {
    return sizeof(*this) + m_pixels.capacity() + m_runs.capacity() * sizeof(PixelRun) +
           m_runStarts.capacity() * sizeof(uint32_t) + m_name.capacity();
}

Size Texture2D::getContentSize() const {
    float s = RenderConfig::contentScale();
    return {static_cast<float>(m_width) / s, static_cast<float>(m_height) / s};
}

Color4B Texture2D::getPixel(int x, int row) const {
    if (x < 0 || row < 0 || x >= m_width || row >= m_height) return {0, 0, 0, 0};
    const uint8_t* p = m_pixels.data() + (static_cast<std::size_t>(row) * m_width + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

Image Texture2D::toImage() const {
    return Image::fromPremultiplied(m_pixels.data(), m_width, m_height);
}

} // namespace engine
