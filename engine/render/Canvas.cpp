#include "engine/render/Canvas.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/base/Log.h"
#include "engine/render/PixelOps.h"
#include "engine/render/Texture2D.h"

namespace engine {

namespace {

using pixelops::mulDiv255;

// How a texel is changed before it is blended: grey, then a multiplier per
// channel (tint times opacity for rgb, opacity for alpha).
struct Modulation {
    bool identity = true;
    bool grey = false;
    uint8_t m[4] = {255, 255, 255, 255};
};

Modulation makeModulation(const Paint& p) {
    Modulation mod;
    mod.grey = p.grey;
    mod.m[0] = mulDiv255(p.color.r, p.opacity);
    mod.m[1] = mulDiv255(p.color.g, p.opacity);
    mod.m[2] = mulDiv255(p.color.b, p.opacity);
    mod.m[3] = p.opacity;
    mod.identity = mod.m[0] == 255 && mod.m[1] == 255 && mod.m[2] == 255 && mod.m[3] == 255;
    return mod;
}

inline void greyPixel(uint8_t* p) {
    uint8_t g = pixelops::grey(p[0], p[1], p[2]);
    p[0] = p[1] = p[2] = g;
}

inline void blendPixel(uint8_t* d, const uint8_t* s) {
    unsigned ia = 255u - s[3];
    if (ia == 0) {
        std::memcpy(d, s, 4);
    } else if (ia != 255) {
        d[0] = static_cast<uint8_t>(s[0] + mulDiv255(d[0], ia));
        d[1] = static_cast<uint8_t>(s[1] + mulDiv255(d[1], ia));
        d[2] = static_cast<uint8_t>(s[2] + mulDiv255(d[2], ia));
        d[3] = static_cast<uint8_t>(s[3] + mulDiv255(d[3], ia));
    }
}

inline void modulatePixel(uint8_t* out, const uint8_t* s, const Modulation& mod) {
    out[0] = mulDiv255(s[0], mod.m[0]);
    out[1] = mulDiv255(s[1], mod.m[1]);
    out[2] = mulDiv255(s[2], mod.m[2]);
    out[3] = mulDiv255(s[3], mod.m[3]);
}

#if defined(__SSE2__)
inline __m128i div255(__m128i x) {
    x = _mm_add_epi16(x, _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
}

inline __m128i spreadAlpha(__m128i px16) {
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(px16, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
}

// Two pixels in 16-bit lanes: s + d * (255 - sa) / 255.
inline __m128i over16(__m128i s16, __m128i d16) {
    __m128i ia = _mm_sub_epi16(_mm_set1_epi16(255), spreadAlpha(s16));
    return _mm_add_epi16(s16, div255(_mm_mullo_epi16(d16, ia)));
}
#endif

// Blends n premultiplied source pixels (already greyed when the paint asks)
// over dst, applying the channel multipliers.
void blendSpan(uint8_t* dst, const uint8_t* src, int n, const Modulation& mod, bool srcOpaque) {
    if (mod.identity && srcOpaque) {
        std::memcpy(dst, src, static_cast<std::size_t>(n) * 4);
        return;
    }
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i alphaMask = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    const __m128i m16 = _mm_setr_epi16(mod.m[0], mod.m[1], mod.m[2], mod.m[3], mod.m[0], mod.m[1], mod.m[2],
                                       mod.m[3]);
    for (; i + 4 <= n; i += 4) {
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i * 4));
        __m128i sa = _mm_and_si128(s, alphaMask);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(sa, zero)) == 0xFFFF) continue;  // all clear
        if (mod.identity && _mm_movemask_epi8(_mm_cmpeq_epi32(sa, alphaMask)) == 0xFFFF) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i * 4), s);  // all opaque
            continue;
        }
        __m128i sLo = _mm_unpacklo_epi8(s, zero);
        __m128i sHi = _mm_unpackhi_epi8(s, zero);
        if (!mod.identity) {
            sLo = div255(_mm_mullo_epi16(sLo, m16));
            sHi = div255(_mm_mullo_epi16(sHi, m16));
        }
        __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i * 4));
        __m128i rLo = over16(sLo, _mm_unpacklo_epi8(d, zero));
        __m128i rHi = over16(sHi, _mm_unpackhi_epi8(d, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i * 4), _mm_packus_epi16(rLo, rHi));
    }
#endif
    for (; i < n; ++i) {
        const uint8_t* s = src + i * 4;
        if (s[3] == 0) continue;
        if (mod.identity) {
            blendPixel(dst + i * 4, s);
        } else {
            uint8_t t[4];
            modulatePixel(t, s, mod);
            blendPixel(dst + i * 4, t);
        }
    }
}

// A constant premultiplied colour over n pixels.
void fillSpan(uint8_t* dst, int n, const uint8_t c[4]) {
    if (c[3] == 255) {
        uint32_t v;
        std::memcpy(&v, c, 4);
        uint32_t* d = reinterpret_cast<uint32_t*>(dst);
        std::fill(d, d + n, v);
        return;
    }
    if (c[3] == 0 && c[0] == 0 && c[1] == 0 && c[2] == 0) return;
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i s16 = _mm_setr_epi16(c[0], c[1], c[2], c[3], c[0], c[1], c[2], c[3]);
    for (; i + 4 <= n; i += 4) {
        __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i * 4));
        __m128i rLo = over16(s16, _mm_unpacklo_epi8(d, zero));
        __m128i rHi = over16(s16, _mm_unpackhi_epi8(d, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i * 4), _mm_packus_epi16(rLo, rHi));
    }
#endif
    for (; i < n; ++i) blendPixel(dst + i * 4, c);
}

void premultipliedColor(const Color4B& c, uint8_t out[4]) {
    out[0] = mulDiv255(c.r, c.a);
    out[1] = mulDiv255(c.g, c.a);
    out[2] = mulDiv255(c.b, c.a);
    out[3] = c.a;
}

bool finite(const AffineTransform& t) {
    return std::isfinite(t.a) && std::isfinite(t.b) && std::isfinite(t.c) && std::isfinite(t.d) &&
           std::isfinite(t.tx) && std::isfinite(t.ty);
}

bool nearInt(double v, double& rounded) {
    rounded = std::nearbyint(v);
    return std::fabs(v - rounded) < 1e-3;
}

// First pixel whose centre is at or right of x: ceil(x - 0.5), clamped.
int pixelEdge(double x, int lo, int hi) {
    double e = std::ceil(x - 0.5);
    if (!(e > lo)) return lo;  // also NaN
    if (e > hi) return hi;
    return static_cast<int>(e);
}

constexpr double kFixOne = 4294967296.0;  // 32.32 fixed point
constexpr int kChunk = 256;                 // pixels sampled per batch

} // namespace

Canvas::Canvas(int width, int height) {
    if (width < 0 || height < 0 || width > Image::kMaxDimension || height > Image::kMaxDimension) {
        log("Canvas: size %dx%d refused", width, height);
        return;
    }
    m_width = width;
    m_height = height;
    m_pixels.assign(static_cast<std::size_t>(width) * height * 4, 0);
}

void Canvas::clear(const Color4B& color) {
    uint8_t c[4];
    premultipliedColor(color, c);
    uint32_t v;
    std::memcpy(&v, c, 4);
    uint32_t* d = reinterpret_cast<uint32_t*>(m_pixels.data());
    std::fill(d, d + static_cast<std::size_t>(m_width) * m_height, v);
}

Canvas::IRect Canvas::currentClip() const {
    if (!m_scissors.empty()) return m_scissors.back();
    return {0, 0, m_width, m_height};
}

void Canvas::pushScissor(const Rect& rect) {
    IRect cur = currentClip();
    double x0 = std::min(rect.getMinX(), rect.getMaxX()), x1 = std::max(rect.getMinX(), rect.getMaxX());
    double y0 = std::min(rect.getMinY(), rect.getMaxY()), y1 = std::max(rect.getMinY(), rect.getMaxY());
    IRect r;
    // Rounded to the nearest pixel edge: the same pixels as the centre rule.
    r.x0 = pixelEdge(x0, cur.x0, cur.x1);
    r.x1 = pixelEdge(x1, cur.x0, cur.x1);
    r.y0 = pixelEdge(y0, cur.y0, cur.y1);
    r.y1 = pixelEdge(y1, cur.y0, cur.y1);
    if (r.empty()) r = {cur.x0, cur.y0, cur.x0, cur.y0};
    m_scissors.push_back(r);
}

void Canvas::popScissor() {
    if (!m_scissors.empty()) m_scissors.pop_back();
}

Rect Canvas::getClipRect() const {
    IRect c = currentClip();
    return {static_cast<float>(c.x0), static_cast<float>(c.y0), static_cast<float>(c.x1 - c.x0),
            static_cast<float>(c.y1 - c.y0)};
}

template <class SpanFn>
void Canvas::scanPolygon(const Point* pts, std::size_t n, const IRect& clip, SpanFn&& fn) {
    if (n < 3 || clip.empty()) return;
    double ymin = pts[0].y, ymax = pts[0].y;
    for (std::size_t k = 0; k < n; ++k) {
        if (!std::isfinite(pts[k].x) || !std::isfinite(pts[k].y)) return;
        ymin = std::min<double>(ymin, pts[k].y);
        ymax = std::max<double>(ymax, pts[k].y);
    }
    int j0 = pixelEdge(ymin, clip.y0, clip.y1);
    int j1 = pixelEdge(ymax, clip.y0, clip.y1);
    for (int j = j0; j < j1; ++j) {
        double yc = j + 0.5;
        m_crossings.clear();
        for (std::size_t k = 0; k < n; ++k) {
            const Point& p = pts[k];
            const Point& q = pts[(k + 1) % n];
            double py = p.y, qy = q.y;
            if ((py <= yc && yc < qy) || (qy <= yc && yc < py)) {
                double x = p.x + (yc - py) * (static_cast<double>(q.x) - p.x) / (qy - py);
                m_crossings.push_back(x);
            }
        }
        if (m_crossings.size() < 2) continue;
        std::sort(m_crossings.begin(), m_crossings.end());
        for (std::size_t k = 0; k + 1 < m_crossings.size(); k += 2) {
            int i0 = pixelEdge(m_crossings[k], clip.x0, clip.x1);
            int i1 = pixelEdge(m_crossings[k + 1], clip.x0, clip.x1);
            if (i0 < i1) fn(j, i0, i1);
        }
    }
}

void Canvas::fillRect(const Rect& rect, const Color4B& color) {
    IRect clip = currentClip();
    if (clip.empty() || color.a == 0) return;
    double x0 = std::min(rect.getMinX(), rect.getMaxX()), x1 = std::max(rect.getMinX(), rect.getMaxX());
    double y0 = std::min(rect.getMinY(), rect.getMaxY()), y1 = std::max(rect.getMinY(), rect.getMaxY());
    int i0 = pixelEdge(x0, clip.x0, clip.x1), i1 = pixelEdge(x1, clip.x0, clip.x1);
    int j0 = pixelEdge(y0, clip.y0, clip.y1), j1 = pixelEdge(y1, clip.y0, clip.y1);
    if (i0 >= i1) return;
    uint8_t c[4];
    premultipliedColor(color, c);
    for (int j = j0; j < j1; ++j) fillSpan(row(j) + i0 * 4, i1 - i0, c);
}

void Canvas::fillRect(const Rect& rect, const AffineTransform& t, const Color4B& color) {
    if (!finite(t)) return;
    if (t.b == 0 && t.c == 0) {
        fillRect(t.applyRect(rect), color);
        return;
    }
    Point pts[4] = {t.apply({rect.getMinX(), rect.getMinY()}), t.apply({rect.getMaxX(), rect.getMinY()}),
                    t.apply({rect.getMaxX(), rect.getMaxY()}), t.apply({rect.getMinX(), rect.getMaxY()})};
    fillPolygon(pts, 4, color);
}

void Canvas::fillPolygon(const Point* points, std::size_t count, const Color4B& color) {
    if (!points || color.a == 0) return;
    uint8_t c[4];
    premultipliedColor(color, c);
    scanPolygon(points, count, currentClip(), [&](int j, int i0, int i1) { fillSpan(row(j) + i0 * 4, i1 - i0, c); });
}

void Canvas::drawLine(const Point& from, const Point& to, const Color4B& color, float width) {
    if (!(width > 0)) return;
    double dx = static_cast<double>(to.x) - from.x, dy = static_cast<double>(to.y) - from.y;
    double len = std::sqrt(dx * dx + dy * dy);
    if (!(len > 0) || !std::isfinite(len)) return;
    double nx = -dy / len * width / 2, ny = dx / len * width / 2;
    Point pts[4] = {{static_cast<float>(from.x + nx), static_cast<float>(from.y + ny)},
                    {static_cast<float>(to.x + nx), static_cast<float>(to.y + ny)},
                    {static_cast<float>(to.x - nx), static_cast<float>(to.y - ny)},
                    {static_cast<float>(from.x - nx), static_cast<float>(from.y - ny)}};
    fillPolygon(pts, 4, color);
}

void Canvas::drawTexture(const Texture2D* texture, const AffineTransform& t, const Paint& paint) {
    if (!texture) return;
    Rect all(0, 0, static_cast<float>(texture->getPixelsWide()), static_cast<float>(texture->getPixelsHigh()));
    drawTextureImpl(texture, all, false, Size(), t, paint, nullptr, 0);
}

void Canvas::drawTexture(const Texture2D* texture, const Rect& source, bool rotated, const Size& quadSize,
                         const AffineTransform& t, const Paint& paint) {
    drawTextureImpl(texture, source, rotated, quadSize, t, paint, nullptr, 0);
}

void Canvas::drawTexturePolygon(const Texture2D* texture, const Rect& source, bool rotated,
                                const Size& quadSize, const AffineTransform& t, const Paint& paint,
                                const Point* localPolygon, std::size_t count) {
    if (!localPolygon || count < 3) return;
    drawTextureImpl(texture, source, rotated, quadSize, t, paint, localPolygon, count);
}

void Canvas::drawTextureImpl(const Texture2D* tex, const Rect& src, bool rotated, const Size& quadSize,
                             const AffineTransform& t, const Paint& paint, const Point* poly,
                             std::size_t polyCount) {
    if (!tex || paint.opacity == 0 || m_pixels.empty() || !finite(t)) return;
    IRect clip = currentClip();
    if (clip.empty()) return;
    const int texW = tex->getPixelsWide(), texH = tex->getPixelsHigh();
    if (texW == 0 || texH == 0) return;

    // Shown picture size in texels, and the local quad.
    const double srcX = src.origin.x, srcY = src.origin.y, srcW = src.size.width, srcH = src.size.height;
    if (!std::isfinite(srcX) || !std::isfinite(srcY) || !(srcW > 0) || !(srcH > 0) || !std::isfinite(srcW) ||
        !std::isfinite(srcH))
        return;
    const double dw = rotated ? srcH : srcW, dh = rotated ? srcW : srcH;
    double qw = quadSize.width, qh = quadSize.height;
    if (qw == 0 && qh == 0) {
        qw = dw;
        qh = dh;
    }
    if (!(qw > 0) || !(qh > 0) || !std::isfinite(qw) || !std::isfinite(qh)) return;

    // Texels the region may read: the source clamped to the texture.
    const int bx0 = std::max(0, static_cast<int>(std::floor(srcX + 1e-4)));
    const int by0 = std::max(0, static_cast<int>(std::floor(srcY + 1e-4)));
    const int bx1 = std::min(texW, static_cast<int>(std::ceil(srcX + srcW - 1e-4)));
    const int by1 = std::min(texH, static_cast<int>(std::ceil(srcY + srcH - 1e-4)));
    if (bx0 >= bx1 || by0 >= by1) return;

    // Canvas -> local: the inverse of t.
    const double det = static_cast<double>(t.a) * t.d - static_cast<double>(t.b) * t.c;
    if (!(std::fabs(det) > 1e-12)) return;
    const double ia = t.d / det, ib = -t.b / det, ic = -t.c / det, id = t.a / det;
    const double itx = (static_cast<double>(t.c) * t.ty - static_cast<double>(t.d) * t.tx) / det;
    const double ity = (static_cast<double>(t.b) * t.tx - static_cast<double>(t.a) * t.ty) / det;
    // Local -> shown picture (x right, y down from the top).
    const double kx = dw / qw, ky = dh / qh;
    const double X[3] = {kx * ia, kx * ic, kx * itx};
    const double Y[3] = {-ky * ib, -ky * id, ky * qh - ky * ity};
    // Shown picture -> texture: texel x = M[0..2] . (cx, cy, 1), texel y = M[3..5] . (cx, cy, 1).
    double M[6];
    if (!rotated) {
        M[0] = X[0]; M[1] = X[1]; M[2] = X[2] + srcX;
        M[3] = Y[0]; M[4] = Y[1]; M[5] = Y[2] + srcY;
    } else {
        M[0] = -Y[0]; M[1] = -Y[1]; M[2] = srcX + dh - Y[2];
        M[3] = X[0]; M[4] = X[1]; M[5] = X[2] + srcY;
    }

    const Modulation mod = makeModulation(paint);
    const bool opaqueSrc = tex->isOpaque() && !paint.grey;
    const uint8_t* texels = tex->getData();
    const std::size_t texStride = static_cast<std::size_t>(texW) * 4;

    // Fast path: texels land 1:1 on whole pixels, no rotation.
    double ox, oy, r0, r1, r2, r3;
    if (!poly && std::fabs(M[0] - 1) < 1e-6 && std::fabs(M[1]) < 1e-6 && std::fabs(M[3]) < 1e-6 &&
        std::fabs(M[4] + 1) < 1e-6 && nearInt(M[2], ox) && nearInt(M[5], oy) && nearInt(srcX, r0) &&
        nearInt(srcY, r1) && nearInt(srcX + srcW, r2) && nearInt(srcY + srcH, r3)) {
        const int dx = static_cast<int>(ox), K = static_cast<int>(oy);
        const int cx0 = std::max(0, static_cast<int>(r0)), cx1 = std::min(texW, static_cast<int>(r2));
        const int cy0 = std::max(0, static_cast<int>(r1)), cy1 = std::min(texH, static_cast<int>(r3));
        // Texel column = i + dx; texel row = K - 1 - j.
        const int i0 = std::max(clip.x0, cx0 - dx), i1 = std::min(clip.x1, cx1 - dx);
        const int j0 = std::max(clip.y0, K - cy1), j1 = std::min(clip.y1, K - cy0);
        if (i0 >= i1 || j0 >= j1) return;
        const int n = i1 - i0;
        if (!mod.grey) {
            for (int j = j0; j < j1; ++j) {
                const uint8_t* s = texels + static_cast<std::size_t>(K - 1 - j) * texStride +
                                   static_cast<std::size_t>(i0 + dx) * 4;
                blendSpan(row(j) + i0 * 4, s, n, mod, opaqueSrc);
            }
        } else {
            uint8_t tmp[kChunk * 4];
            for (int j = j0; j < j1; ++j) {
                const uint8_t* s = texels + static_cast<std::size_t>(K - 1 - j) * texStride +
                                   static_cast<std::size_t>(i0 + dx) * 4;
                for (int k = 0; k < n; k += kChunk) {
                    int m = std::min(kChunk, n - k);
                    std::memcpy(tmp, s + k * 4, static_cast<std::size_t>(m) * 4);
                    for (int q = 0; q < m; ++q) greyPixel(tmp + q * 4);
                    blendSpan(row(j) + (i0 + k) * 4, tmp, m, mod, false);
                }
            }
        }
        return;
    }

    // General path: the covered polygon in canvas space, sampled per pixel.
    Point quadPts[4];
    std::vector<Point> polyPts;
    const Point* cover = quadPts;
    std::size_t coverCount = 4;
    if (!poly) {
        const float fqw = static_cast<float>(qw), fqh = static_cast<float>(qh);
        quadPts[0] = t.apply({0, 0});
        quadPts[1] = t.apply({fqw, 0});
        quadPts[2] = t.apply({fqw, fqh});
        quadPts[3] = t.apply({0, fqh});
    } else {
        polyPts.resize(polyCount);
        for (std::size_t k = 0; k < polyCount; ++k) polyPts[k] = t.apply(poly[k]);
        cover = polyPts.data();
        coverCount = polyCount;
    }

    const bool linear = paint.sampling == Sampling::Linear;
    const auto clampStep = [](double v) { return std::clamp(v, -1048576.0, 1048576.0); };
    const int64_t stepX = static_cast<int64_t>(clampStep(M[0]) * kFixOne);
    const int64_t stepY = static_cast<int64_t>(clampStep(M[3]) * kFixOne);
    const int64_t half = linear ? static_cast<int64_t>(kFixOne / 2) : 0;

    uint8_t tmp[kChunk * 4];
    scanPolygon(cover, coverCount, clip, [&](int j, int i0, int i1) {
        uint8_t* d = row(j) + i0 * 4;
        const double cy = j + 0.5;
        for (int start = i0; start < i1; start += kChunk) {
            const int m = std::min(kChunk, i1 - start);
            const double cx = start + 0.5;
            double fx = M[0] * cx + M[1] * cy + M[2];
            double fy = M[3] * cx + M[4] * cy + M[5];
            fx = std::clamp(fx, -1048576.0, 1048576.0);
            fy = std::clamp(fy, -1048576.0, 1048576.0);
            int64_t u = static_cast<int64_t>(std::floor(fx * kFixOne)) - half;
            int64_t v = static_cast<int64_t>(std::floor(fy * kFixOne)) - half;
            uint8_t* out = tmp;
            if (!linear) {
                for (int k = 0; k < m; ++k, u += stepX, v += stepY, out += 4) {
                    int x = std::clamp(static_cast<int>(u >> 32), bx0, bx1 - 1);
                    int y = std::clamp(static_cast<int>(v >> 32), by0, by1 - 1);
                    std::memcpy(out, texels + static_cast<std::size_t>(y) * texStride + x * 4, 4);
                }
            } else {
                for (int k = 0; k < m; ++k, u += stepX, v += stepY, out += 4) {
                    int x = static_cast<int>(u >> 32), y = static_cast<int>(v >> 32);
                    uint32_t wx = static_cast<uint32_t>(u >> 24) & 0xFF, wy = static_cast<uint32_t>(v >> 24) & 0xFF;
                    int x0 = std::clamp(x, bx0, bx1 - 1), x1 = std::clamp(x + 1, bx0, bx1 - 1);
                    int y0 = std::clamp(y, by0, by1 - 1), y1 = std::clamp(y + 1, by0, by1 - 1);
                    const uint8_t* row0 = texels + static_cast<std::size_t>(y0) * texStride;
                    const uint8_t* row1 = texels + static_cast<std::size_t>(y1) * texStride;
                    uint32_t p00, p01, p10, p11;
                    std::memcpy(&p00, row0 + x0 * 4, 4);
                    std::memcpy(&p01, row0 + x1 * 4, 4);
                    std::memcpy(&p10, row1 + x0 * 4, 4);
                    std::memcpy(&p11, row1 + x1 * 4, 4);
                    // Two channels at a time in 16-bit fields; weights 0..256.
                    auto lerp = [](uint32_t a, uint32_t b, uint32_t w) {
                        uint32_t iw = 256 - w;
                        uint32_t rb = (((a & 0x00FF00FFu) * iw + (b & 0x00FF00FFu) * w) >> 8) & 0x00FF00FFu;
                        uint32_t ag = (((a >> 8) & 0x00FF00FFu) * iw + ((b >> 8) & 0x00FF00FFu) * w) & 0xFF00FF00u;
                        return rb | ag;
                    };
                    uint32_t top = (wx == 0) ? p00 : lerp(p00, p01, wx);
                    uint32_t bot = (wx == 0) ? p10 : lerp(p10, p11, wx);
                    uint32_t px = (wy == 0) ? top : lerp(top, bot, wy);
                    std::memcpy(out, &px, 4);
                }
            }
            if (mod.grey)
                for (int k = 0; k < m; ++k) greyPixel(tmp + k * 4);
            blendSpan(d + (start - i0) * 4, tmp, m, mod, opaqueSrc);
        }
    });
}

Color4B Canvas::getPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return {0, 0, 0, 0};
    const uint8_t* p = m_pixels.data() + (static_cast<std::size_t>(m_height - 1 - y) * m_width + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

Image Canvas::toImage() const {
    Image img;
    if (m_width == 0 || m_height == 0) return img;
    std::unique_ptr<uint8_t[]> px(new uint8_t[m_pixels.size()]);
    pixelops::unpremultiply(m_pixels.data(), px.get(), m_pixels.size() / 4);
    img.adopt(std::move(px), m_width, m_height);
    return img;
}

bool Canvas::saveToPng(const std::string& path) const {
    Image img = toImage();
    if (img.isEmpty()) {
        log("Canvas: nothing to write to %s", path.c_str());
        return false;
    }
    return img.saveToPng(path);
}

} // namespace engine
