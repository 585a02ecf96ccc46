/*
 * Records drawing calls as Ops and rasterises them into premultiplied rows when flush() runs, or
 * at once when the thread count is 0. The draw functions describe a shape in an Op and pass it to
 * record(), which bounds the rows and columns it may touch and retains its texture. flush() cuts
 * larger jobs into bands of rows, lets findCovers() mark blocks that a later opaque call repaints,
 * and draws each band's calls in order, if need be on BandPool's threads. Canvas rows count from
 * the bottom while memory begins with the top row. Reading pixels flushes first.
 */
#include "engine/render/Canvas.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <mutex>
#include <thread>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
// The AVX2 functions rely on the per-function target attribute and __builtin_cpu_supports, which
// GCC and Clang provide; elsewhere the SSE2 or plain loops do all the work.
#define ENGINE_CANVAS_AVX2 1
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
    // True when all four multipliers are 255, so texels may be copied or blended as they are. It
    // says nothing about grey: callers grey the texels first and then pass them on with the same
    // Modulation.
    bool identity = true;
    bool grey = false;
    uint8_t m[4] = {255, 255, 255, 255};
};

// The colour multipliers include the opacity because texels are premultiplied, and fading one
// means scaling its rgb together with its alpha. A tint of 200 at opacity 128 gives 25600 / 255,
// about 100, beside an alpha multiplier of 128. No rgb multiplier exceeds the alpha one, so a
// modulated texel is still premultiplied.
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

// memcpy instead of a cast, since a byte pointer promises no alignment for a 32-bit load.
inline uint32_t load32(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

// rgb = dot(rgb, (0.299, 0.587, 0.114)) with 16-bit weights, rounded; alpha kept.
inline void greyPixels(uint8_t* p, int n) {
    int i = 0;
#if defined(__SSE2__)
    // 19595 r + 38470 g + 7471 b as two multiply-adds, since 38470 does not
    // fit a signed 16-bit weight: (19595 r + 19235 g) + (19235 g + 7471 b).
    const __m128i zero = _mm_setzero_si128();
    // The three weights add up to 65536, so white stays 255 after the shift by 16. w2 carries the
    // second half of the green weight; the alpha weight is 0 in both.
    const __m128i w1 = _mm_setr_epi16(19595, 19235, 7471, 0, 19595, 19235, 7471, 0);
    const __m128i w2 = _mm_setr_epi16(0, 19235, 0, 0, 0, 19235, 0, 0);
    const __m128i half = _mm_set1_epi32(32768);
    const __m128i alphaMask = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    for (; i + 4 <= n; i += 4) {
        __m128i px = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i * 4));
        __m128i lo = _mm_unpacklo_epi8(px, zero), hi = _mm_unpackhi_epi8(px, zero);
        // Per pixel two 32-bit partial sums; add them pairwise.
        __m128i a = _mm_add_epi32(_mm_madd_epi16(lo, w1), _mm_madd_epi16(lo, w2));
        __m128i b = _mm_add_epi32(_mm_madd_epi16(hi, w1), _mm_madd_epi16(hi, w2));
        // The shuffle swaps the two partial sums of each pixel, so after the addition both of its
        // lanes hold the full sum and either one may be picked below.
        __m128i sa = _mm_add_epi32(a, _mm_shuffle_epi32(a, _MM_SHUFFLE(2, 3, 0, 1)));
        __m128i sb = _mm_add_epi32(b, _mm_shuffle_epi32(b, _MM_SHUFFLE(2, 3, 0, 1)));
        // Lanes 0 and 2 hold pixels 0, 1 (a) and 2, 3 (b).
        __m128i g = _mm_srli_epi32(_mm_add_epi32(_mm_unpacklo_epi64(_mm_shuffle_epi32(sa, _MM_SHUFFLE(3, 1, 2, 0)),
                                                                    _mm_shuffle_epi32(sb, _MM_SHUFFLE(3, 1, 2, 0))),
                                                 half),
                                   16);
        // Repeats the grey value in the three low bytes; the alpha byte is then taken from the
        // original pixel.
        __m128i grey = _mm_or_si128(g, _mm_or_si128(_mm_slli_epi32(g, 8), _mm_slli_epi32(g, 16)));
        __m128i out = _mm_or_si128(grey, _mm_and_si128(px, alphaMask));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i * 4), out);
    }
#endif
    // Finishes the up to three pixels the vector loop leaves over, or does all of them where there
    // is no SSE2.
    for (p += i * 4; i < n; ++i, p += 4) {
        uint8_t g = pixelops::grey(p[0], p[1], p[2]);
        p[0] = p[1] = p[2] = g;
    }
}

// Source-over for premultiplied pixels. No channel of s exceeds its alpha, so the sum stays within
// a byte: 100 at alpha 128 over 255 gives 100 + 127 = 227. Alpha 255 replaces the pixel and alpha
// 0 leaves it alone.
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

inline void modulatePixel(uint8_t* out, const uint8_t* s, const uint8_t m[4]) {
    out[0] = mulDiv255(s[0], m[0]);
    out[1] = mulDiv255(s[1], m[1]);
    out[2] = mulDiv255(s[2], m[2]);
    out[3] = mulDiv255(s[3], m[3]);
}

#if defined(__SSE2__)
// round(x / 255) for x = a * b with a, b in 0..255, in 16-bit lanes (exact).
inline __m128i div255(__m128i x) {
    // Multiplying by 257 and keeping the high 16 bits divides by roughly 255, and the added 128
    // rounds. For 100 * 200 = 20000, 20128 * 257 = 5172896, whose high half is 78, as 20000 / 255
    // is 78.4. The largest input, 65025, plus 128 still fits an unsigned 16-bit lane.
    return _mm_mulhi_epu16(_mm_add_epi16(x, _mm_set1_epi16(128)), _mm_set1_epi16(257));
}

// Copies each pixel's alpha, its fourth lane, into all four of its lanes. Two shuffles are needed
// because each one moves lanes in only one half of the register.
inline __m128i spreadAlpha(__m128i px16) {
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(px16, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
}

// Two pixels in 16-bit lanes: s + d * (255 - sa) / 255.
inline __m128i over16(__m128i s16, __m128i d16) {
    // For values of 0 to 255, xor with 255 is the same as 255 minus the value.
    __m128i ia = _mm_xor_si128(spreadAlpha(s16), _mm_set1_epi16(255));
    return _mm_add_epi16(s16, div255(_mm_mullo_epi16(d16, ia)));
}
#endif

// Source-over of n premultiplied pixels with the channel multipliers.
void blendSpanBase(uint8_t* dst, const uint8_t* src, int n, const Modulation& mod) {
    const bool identity = mod.identity;
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i alphaMask = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    const __m128i m16 = _mm_setr_epi16(mod.m[0], mod.m[1], mod.m[2], mod.m[3], mod.m[0], mod.m[1], mod.m[2],
                                       mod.m[3]);
    for (; i + 4 <= n; i += 4) {
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i * 4));
        __m128i sa = _mm_and_si128(s, alphaMask);
        // The mask has one bit per byte, so 0xFFFF means that all four alphas are zero.
        // Premultiplied clear texels add nothing, whatever the multipliers are.
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(sa, zero)) == 0xFFFF) continue;  // all clear
        // Copying needs the identity too: a multiplier would change the colour, or lower the alpha
        // and let dst show through.
        if (identity && _mm_movemask_epi8(_mm_cmpeq_epi32(sa, alphaMask)) == 0xFFFF) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i * 4), s);  // all opaque
            continue;
        }
        __m128i sLo = _mm_unpacklo_epi8(s, zero);
        __m128i sHi = _mm_unpackhi_epi8(s, zero);
        if (!identity) {
            // Multipliers go in before the blend, so that over16 takes its alpha from the faded
            // texel and not from the original one.
            sLo = div255(_mm_mullo_epi16(sLo, m16));
            sHi = div255(_mm_mullo_epi16(sHi, m16));
        }
        __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i * 4));
        __m128i rLo = over16(sLo, _mm_unpacklo_epi8(d, zero));
        __m128i rHi = over16(sHi, _mm_unpackhi_epi8(d, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i * 4), _mm_packus_epi16(rLo, rHi));
    }
#endif
    // The same result one pixel at a time for the rest of the span. Modulating into t keeps the
    // source untouched, which may be the texture itself.
    for (; i < n; ++i) {
        const uint8_t* s = src + i * 4;
        if (s[3] == 0) continue;
        if (identity) {
            blendPixel(dst + i * 4, s);
        } else {
            uint8_t t[4];
            modulatePixel(t, s, mod.m);
            blendPixel(dst + i * 4, t);
        }
    }
}

// Opaque source pixels and an opaque result (opacity 255): dst = src * m,
// without reading dst.
void modulateSpanBase(uint8_t* dst, const uint8_t* src, int n, const Modulation& mod) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i m16 = _mm_setr_epi16(mod.m[0], mod.m[1], mod.m[2], mod.m[3], mod.m[0], mod.m[1], mod.m[2],
                                       mod.m[3]);
    for (; i + 4 <= n; i += 4) {
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i * 4));
        // Each product is at most 255 * 255, which fits an unsigned 16-bit lane and is within the
        // range div255 is exact for.
        __m128i lo = div255(_mm_mullo_epi16(_mm_unpacklo_epi8(s, zero), m16));
        __m128i hi = div255(_mm_mullo_epi16(_mm_unpackhi_epi8(s, zero), m16));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i * 4), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; i < n; ++i) modulatePixel(dst + i * 4, src + i * 4, mod.m);
}

#if defined(ENGINE_CANVAS_AVX2)
// The same two loops eight pixels at a time, for processors with AVX2.
__attribute__((target("avx2"))) inline __m256i div255x8(__m256i x) {
    // The arithmetic of div255 in sixteen lanes. The target attribute lets this compile without
    // AVX2 being switched on for the whole file, so it must run only where hasAvx2() is true.
    return _mm256_mulhi_epu16(_mm256_add_epi16(x, _mm256_set1_epi16(128)), _mm256_set1_epi16(257));
}

__attribute__((target("avx2"))) inline __m256i over16x8(__m256i s16, __m256i d16) {
    __m256i a = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s16, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
    __m256i ia = _mm256_xor_si256(a, _mm256_set1_epi16(255));
    return _mm256_add_epi16(s16, div255x8(_mm256_mullo_epi16(d16, ia)));
}

__attribute__((target("avx2"))) inline __m256i multipliers8(const Modulation& mod) {
    return _mm256_setr_epi16(mod.m[0], mod.m[1], mod.m[2], mod.m[3], mod.m[0], mod.m[1], mod.m[2], mod.m[3],
                             mod.m[0], mod.m[1], mod.m[2], mod.m[3], mod.m[0], mod.m[1], mod.m[2], mod.m[3]);
}

// Returns the number of pixels done (a multiple of 8); the caller finishes.
__attribute__((target("avx2"))) inline int blendAvx2(uint8_t* dst, const uint8_t* src, int n, bool identity,
                                                     __m256i m16) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i alphaMask = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i * 4));
        __m256i sa = _mm256_and_si256(s, alphaMask);
        // Here the mask has 32 bits, so all bytes matching reads as -1 in an int.
        if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(sa, zero)) == -1) continue;
        if (identity && _mm256_movemask_epi8(_mm256_cmpeq_epi32(sa, alphaMask)) == -1) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i * 4), s);
            continue;
        }
        // Unpacking and the later packing both work inside each 128-bit half, so the pixels come
        // back to their own places without a permute.
        __m256i sLo = _mm256_unpacklo_epi8(s, zero);
        __m256i sHi = _mm256_unpackhi_epi8(s, zero);
        if (!identity) {
            sLo = div255x8(_mm256_mullo_epi16(sLo, m16));
            sHi = div255x8(_mm256_mullo_epi16(sHi, m16));
        }
        __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + i * 4));
        __m256i rLo = over16x8(sLo, _mm256_unpacklo_epi8(d, zero));
        __m256i rHi = over16x8(sHi, _mm256_unpackhi_epi8(d, zero));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i * 4), _mm256_packus_epi16(rLo, rHi));
    }
    return i;
}

__attribute__((target("avx2"))) inline int modulateAvx2(uint8_t* dst, const uint8_t* src, int n, __m256i m16) {
    const __m256i zero = _mm256_setzero_si256();
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i * 4));
        __m256i lo = div255x8(_mm256_mullo_epi16(_mm256_unpacklo_epi8(s, zero), m16));
        __m256i hi = div255x8(_mm256_mullo_epi16(_mm256_unpackhi_epi8(s, zero), m16));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i * 4), _mm256_packus_epi16(lo, hi));
    }
    return i;
}

__attribute__((target("avx2"))) inline int copyAvx2(uint8_t* dst, const uint8_t* src, int n) {
    int i = 0;
    for (; i + 8 <= n; i += 8)
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i * 4),
                            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i * 4)));
    return i;
}

__attribute__((target("avx2"))) void blendSpanAvx2(uint8_t* dst, const uint8_t* src, int n, const Modulation& mod) {
    int i = blendAvx2(dst, src, n, mod.identity, multipliers8(mod));
    // The rest, at most seven pixels, goes to the base loop, which takes four of them at once
    // where SSE2 exists.
    if (i < n) blendSpanBase(dst + i * 4, src + i * 4, n - i, mod);
}

__attribute__((target("avx2"))) void modulateSpanAvx2(uint8_t* dst, const uint8_t* src, int n,
                                                      const Modulation& mod) {
    int i = modulateAvx2(dst, src, n, multipliers8(mod));
    if (i < n) modulateSpanBase(dst + i * 4, src + i * 4, n - i, mod);
}

bool hasAvx2() {
    // The processor is asked once; later calls read the stored answer. Initialising a function's
    // static is thread-safe, so band threads may get here first.
    static const bool has = [] {
        __builtin_cpu_init();  // may run before libgcc's own constructor
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return has;
}
#endif

void blendSpan(uint8_t* dst, const uint8_t* src, int n, const Modulation& mod) {
#if defined(ENGINE_CANVAS_AVX2)
    // Below eight pixels the wide loop would not run even once, so short spans go straight to the
    // base version.
    if (hasAvx2() && n >= 8) return blendSpanAvx2(dst, src, n, mod);
#endif
    blendSpanBase(dst, src, n, mod);
}

void modulateSpan(uint8_t* dst, const uint8_t* src, int n, const Modulation& mod) {
#if defined(ENGINE_CANVAS_AVX2)
    if (hasAvx2() && n >= 8) return modulateSpanAvx2(dst, src, n, mod);
#endif
    modulateSpanBase(dst, src, n, mod);
}

// Pixels all opaque in the source: copy, multiply, or blend (opacity < 255).
void opaqueSpan(uint8_t* dst, const uint8_t* src, int n, const Modulation& mod) {
    // The source alphas are all 255, so the result's alpha equals m[3]. At 255 dst need not be
    // read at all; below that the faded texels have to be blended over it. Handing this function a
    // span with translucent texels would overwrite pixels that ought to show through.
    if (mod.identity) std::memcpy(dst, src, static_cast<std::size_t>(n) * 4);
    else if (mod.m[3] == 255) modulateSpan(dst, src, n, mod);
    else blendSpan(dst, src, n, mod);
}

// A constant premultiplied colour over n pixels.
void fillSpan(uint8_t* dst, int n, const uint8_t c[4]) {
    // An opaque colour hides what is below, so it is written without reading dst.
    if (c[3] == 255) {
        for (int i = 0; i < n; ++i) std::memcpy(dst + i * 4, c, 4);
        return;
    }
    if (c[3] == 0 && c[0] == 0 && c[1] == 0 && c[2] == 0) return;
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    // The colour is the same for the whole span, so it is widened to 16-bit lanes once, outside
    // the loop.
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

// Sets n pixels to a premultiplied colour.
void fillRows(uint8_t* dst, std::size_t n, const uint8_t c[4]) {
    // Unlike fillSpan this replaces the pixels instead of blending, so a clear to a translucent
    // colour wipes out the old content. Transparent black is the common all-zero case and goes
    // through memset.
    if (c[0] == 0 && c[1] == 0 && c[2] == 0 && c[3] == 0) {
        std::memset(dst, 0, n * 4);
        return;
    }
    for (std::size_t i = 0; i < n; ++i) std::memcpy(dst + i * 4, c, 4);
}

// Opaque colours pass through unchanged. Red 200 at alpha 128 becomes 100, the form that fillSpan
// and fillRows expect.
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

// Takes 2.9996 as 3 and refuses 2.99. rounded is written either way, so callers use it only on
// true.
bool nearInt(double v, double& rounded) {
    rounded = std::nearbyint(v);
    return std::fabs(v - rounded) < 1e-3;
}

// First pixel whose centre is at or right of x: ceil(x - 0.5), clamped.
int pixelEdge(double x, int lo, int hi) {
    // Pixel i has its centre at i + 0.5, so an edge at 2.5 gives 2 and one at 2.6 gives 3. Using
    // this for both ends of a span makes it half open, and two shapes that share an edge neither
    // overlap nor leave a gap. Clamping before the conversion keeps huge values from overflowing
    // int.
    double e = std::ceil(x - 0.5);
    if (!(e > lo)) return lo;  // also NaN
    if (e > hi) return hi;
    return static_cast<int>(e);
}

constexpr double kFixOne = 4294967296.0;  // 32.32 fixed point
constexpr int kChunk = 256;                 // pixels sampled per batch

// Texels a draw may read.
struct TexelBounds {
    int x0, y0, x1, y1;  // [x0, x1) x [y0, y1)
};

// Bilinear mix of four premultiplied texels with 7-bit weights (0..128).
inline uint32_t bilinear(uint32_t p00, uint32_t p01, uint32_t p10, uint32_t p11, int fx, int fy) {
    // The four weights always add up to 128 * 128 = 16384, which is why the result is shifted by
    // 14 after adding half of that, 8192. At fx = 32, fy = 0 they are 12288, 4096, 0 and 0, three
    // quarters to one quarter. The largest, 16384, still fits the signed 16-bit lanes of the
    // multiply-add.
    const int w00 = (128 - fx) * (128 - fy), w01 = fx * (128 - fy), w10 = (128 - fx) * fy, w11 = fx * fy;
#if defined(__SSE2__)
    // The channels of a row's two texels interleaved as 16-bit pairs, so one
    // multiply-add weighs both.
    const __m128i zero = _mm_setzero_si128();
    __m128i top = _mm_unpacklo_epi8(
        _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(p00)), _mm_cvtsi32_si128(static_cast<int>(p01))), zero);
    __m128i bot = _mm_unpacklo_epi8(
        _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(p10)), _mm_cvtsi32_si128(static_cast<int>(p11))), zero);
    __m128i acc = _mm_add_epi32(_mm_madd_epi16(top, _mm_set1_epi32(w00 | (w01 << 16))),
                                _mm_madd_epi16(bot, _mm_set1_epi32(w10 | (w11 << 16))));
    acc = _mm_srli_epi32(_mm_add_epi32(acc, _mm_set1_epi32(8192)), 14);
    return static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(_mm_packs_epi32(acc, zero), zero)));
#else
    uint32_t out = 0;
    for (int sh = 0; sh < 32; sh += 8) {
        uint32_t v = ((p00 >> sh) & 0xFF) * w00 + ((p01 >> sh) & 0xFF) * w01 + ((p10 >> sh) & 0xFF) * w10 +
                     ((p11 >> sh) & 0xFF) * w11;
        out |= ((v + 8192) >> 14) << sh;
    }
    return out;
#endif
}

// n texels along a line through the texture, nearest neighbour; u, v in 32.32.
void sampleNearest(const uint8_t* texels, std::size_t stride, TexelBounds b, int64_t u, int64_t v, int64_t du,
                   int64_t dv, int n, uint8_t* out) {
    // Bounds are half open, so the last readable texel is one less. An empty box would make this
    // fall below x0, and rasterTexture returns early for one.
    const int xmax = b.x1 - 1, ymax = b.y1 - 1;
    for (int k = 0; k < n; ++k, u += du, v += dv) {
        // The shift rounds towards minus infinity, also for negative positions, so -0.25 falls in
        // texel -1 and is then clamped.
        int x = static_cast<int>(u >> 32), y = static_cast<int>(v >> 32);
        x = x < b.x0 ? b.x0 : (x > xmax ? xmax : x);
        y = y < b.y0 ? b.y0 : (y > ymax ? ymax : y);
        uint32_t p = load32(texels + static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(x) * 4);
        std::memcpy(out + k * 4, &p, 4);
    }
}

// The same, bilinear (7-bit weights), clamped to the bounds; u, v are the
// sample points minus half a texel.
void sampleLinear(const uint8_t* texels, std::size_t stride, TexelBounds b, int64_t u, int64_t v, int64_t du,
                  int64_t dv, int n, uint8_t* out) {
    const int xmax = b.x1 - 1, ymax = b.y1 - 1;
    for (int k = 0; k < n; ++k, u += du, v += dv) {
        int x = static_cast<int>(u >> 32), y = static_cast<int>(v >> 32);
        // The top seven bits of the 32-bit fraction. A position of 2.75 gives x = 2 and fx = 96,
        // as 0.75 * 128 = 96.
        int fx = static_cast<int>((static_cast<uint64_t>(u) >> 25) & 0x7F);
        int fy = static_cast<int>((static_cast<uint64_t>(v) >> 25) & 0x7F);
        // Both neighbours are clamped separately, so at the border they become the same texel and
        // the edge is repeated. This keeps texels beyond the source region, such as a neighbouring
        // picture in the same texture, from bleeding in.
        int xa = x < b.x0 ? b.x0 : (x > xmax ? xmax : x);
        int xb = x + 1 < b.x0 ? b.x0 : (x + 1 > xmax ? xmax : x + 1);
        int ya = y < b.y0 ? b.y0 : (y > ymax ? ymax : y);
        int yb = y + 1 < b.y0 ? b.y0 : (y + 1 > ymax ? ymax : y + 1);
        const uint8_t* r0 = texels + static_cast<std::size_t>(ya) * stride;
        const uint8_t* r1 = texels + static_cast<std::size_t>(yb) * stride;
        uint32_t px = bilinear(load32(r0 + xa * 4), load32(r0 + xb * 4), load32(r1 + xa * 4), load32(r1 + xb * 4),
                               fx, fy);
        std::memcpy(out + k * 4, &px, 4);
    }
}

// Output columns of an axis-aligned draw, three numbers each: the byte
// offsets of the two texel columns it reads and the right one's weight (0..128).
void sampleColumnsNearest(const uint8_t* texRow, const int32_t* cols, int n, uint8_t* out) {
    for (int k = 0; k < n; ++k) std::memcpy(out + k * 4, texRow + cols[k * 3], 4);
}

// Columns [from, to) of a column table that read neighbouring texels one
// step apart with one weight (a draw at scale 1 on a fraction of a pixel).
struct EvenColumns {
    int from = 0, to = 0;
};

// Finds the first column whose two texels are not clamped together, then extends the stretch while
// the left offset grows by 4 bytes a column and the weight stays the same. Columns (0,4,64),
// (4,8,64), (8,8,64) give from 0 to 2, since the third is clamped. When no column qualifies, both
// ends equal n and the stretch is empty.
EvenColumns findEvenColumns(const int32_t* cols, int n) {
    int k = 0;
    while (k < n && cols[k * 3 + 1] != cols[k * 3] + 4) ++k;
    EvenColumns e{k, k};
    if (k == n) return e;
    for (e.to = k + 1; e.to < n; ++e.to) {
        const int32_t* c = cols + e.to * 3;
        if (c[0] != cols[k * 3] + 4 * (e.to - k) || c[1] != c[0] + 4 || c[2] != cols[k * 3 + 2]) break;
    }
    return e;
}

// Bilinear sampling of an axis-aligned draw in two passes that give exactly
// the four-texel weights: a texel row mixed across by the columns' weights,
// t0 (128 - fx) + t1 fx, kept at 16 bits a channel (at most 255 x 128) ...
void mixAcross(const uint8_t* row, const int32_t* cols, int n, EvenColumns even, uint16_t* out) {
    int k = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    // An even stretch needs no table lookups: four left texels lie side by side in memory, and
    // their right neighbours are the same load moved on by 4 bytes. Shorter stretches would not
    // fill one step.
    if (even.to - even.from >= 4) {
        // Evenly spaced columns: four pixels and their right neighbours per step.
        const int fx = cols[even.from * 3 + 2];
        const __m128i f = _mm_set1_epi16(static_cast<int16_t>(fx)), g = _mm_set1_epi16(static_cast<int16_t>(128 - fx));
        const uint8_t* left = row + cols[even.from * 3];
        // The columns before the stretch, and those after it further down, go through this same
        // function with an empty EvenColumns, so the recursion is one level deep.
        mixAcross(row, cols, even.from, {}, out);
        for (k = even.from; k + 4 <= even.to; k += 4, left += 16) {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(left));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(left + 4));
            // The weights add up to 128, so a sum is at most 255 * 128 = 32640 and fits a 16-bit
            // lane.
            const __m128i lo = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(a, zero), g),
                                             _mm_mullo_epi16(_mm_unpacklo_epi8(b, zero), f));
            const __m128i hi = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(a, zero), g),
                                             _mm_mullo_epi16(_mm_unpackhi_epi8(b, zero), f));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k * 4), lo);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k * 4 + 8), hi);
        }
        mixAcross(row, cols + k * 3, n - k, {}, out + k * 4);
        return;
    }
    auto pairOf = [&](int k) {
        // Interleaves the left and right texel channel by channel, so that one multiply-add yields
        // left * (128 - fx) + right * fx for each of the four channels.
        return _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(load32(row + cols[k * 3]))),
                                 _mm_cvtsi32_si128(static_cast<int>(load32(row + cols[k * 3 + 1]))));
    };
    auto weights = [&](int k) {
        const int32_t fx = cols[k * 3 + 2];
        return _mm_set1_epi32((128 - fx) | (fx << 16));
    };
    for (; k + 2 <= n; k += 2) {
        const __m128i pairs = _mm_unpacklo_epi64(pairOf(k), pairOf(k + 1));
        const __m128i a = _mm_madd_epi16(_mm_unpacklo_epi8(pairs, zero), weights(k));
        const __m128i b = _mm_madd_epi16(_mm_unpackhi_epi8(pairs, zero), weights(k + 1));
        // The pack saturates at 32767, which the largest sum, 32640, does not reach, so nothing is
        // cut.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k * 4), _mm_packs_epi32(a, b));
    }
    for (; k < n; ++k) {
        const __m128i sum = _mm_madd_epi16(_mm_unpacklo_epi8(pairOf(k), zero), weights(k));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + k * 4), _mm_packs_epi32(sum, zero));
    }
#endif
    for (; k < n; ++k) {
        const uint8_t* a = row + cols[k * 3];
        const uint8_t* b = row + cols[k * 3 + 1];
        const unsigned fx = static_cast<unsigned>(cols[k * 3 + 2]), gx = 128 - fx;
        for (int c = 0; c < 4; ++c) out[k * 4 + c] = static_cast<uint16_t>(a[c] * gx + b[c] * fx);
    }
}

#if defined(ENGINE_CANVAS_AVX2)
// mixDown's loop sixteen channels at a time; returns the channels done.
__attribute__((target("avx2"))) int mixDownAvx2(const uint16_t* top, const uint16_t* bottom, int fy, int count,
                                                uint8_t* out) {
    // Each 32-bit lane holds the top row's weight in its low half and the bottom row's in its high
    // half, matching the order in which t and b are interleaved below.
    const __m256i w = _mm256_set1_epi32((128 - fy) | (fy << 16));
    const __m256i round = _mm256_set1_epi32(8192);
    int i = 0;
    for (; i + 16 <= count; i += 16) {
        const __m256i t = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(top + i));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bottom + i));
        const __m256i lo =
            _mm256_srli_epi32(_mm256_add_epi32(_mm256_madd_epi16(_mm256_unpacklo_epi16(t, b), w), round), 14);
        const __m256i hi =
            _mm256_srli_epi32(_mm256_add_epi32(_mm256_madd_epi16(_mm256_unpackhi_epi16(t, b), w), round), 14);
        const __m256i px = _mm256_packs_epi32(lo, hi);  // channels 0..7 | 8..15, in order within each half
        // packus leaves channels 0..7 twice in the lower half and 8..15 twice in the upper. The
        // permute brings one copy of each together in the low 128 bits, which are then stored.
        const __m256i bytes = _mm256_permute4x64_epi64(_mm256_packus_epi16(px, px), _MM_SHUFFLE(3, 1, 2, 0));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm256_castsi256_si128(bytes));
    }
    return i;
}
#endif

// ... then two such rows mixed down by the row's weight and rounded.
void mixDown(const uint16_t* top, const uint16_t* bottom, int fy, int n, uint8_t* out) {
    // The loops below share i: each goes on where the wider one before it stopped, and the last
    // one finishes channel by channel. Across and down weights multiply to 14 bits in total, so
    // rounding happens only here, and two rows of full 255 (32640) come back as 255.
    int i = 0;
    const int count = n * 4;
#if defined(ENGINE_CANVAS_AVX2)
    if (hasAvx2()) i = mixDownAvx2(top, bottom, fy, count, out);
#endif
#if defined(__SSE2__)
    const __m128i w = _mm_set1_epi32((128 - fy) | (fy << 16));
    const __m128i round = _mm_set1_epi32(8192);
    for (; i + 8 <= count; i += 8) {
        const __m128i t = _mm_loadu_si128(reinterpret_cast<const __m128i*>(top + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bottom + i));
        const __m128i lo = _mm_srli_epi32(_mm_add_epi32(_mm_madd_epi16(_mm_unpacklo_epi16(t, b), w), round), 14);
        const __m128i hi = _mm_srli_epi32(_mm_add_epi32(_mm_madd_epi16(_mm_unpackhi_epi16(t, b), w), round), 14);
        const __m128i px = _mm_packs_epi32(lo, hi);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i), _mm_packus_epi16(px, px));
    }
#endif
    const unsigned gy = 128u - static_cast<unsigned>(fy);
    for (; i < count; ++i) out[i] = static_cast<uint8_t>((top[i] * gy + bottom[i] * static_cast<unsigned>(fy) + 8192u) >> 14);
}

// A 1:1 draw of whole texels: texel column = canvas column + dx, texel row =
// K - 1 - canvas row (canvas rows count from the bottom).
struct Blit {
    const Texture2D* tex;
    const uint8_t* texels;
    std::size_t texStride;
    // Blit addresses the canvas by its top row in memory, so canvas row j is found at canvasHeight
    // - 1 - j.
    uint8_t* canvas;  // top row
    std::size_t canvasStride;
    int canvasHeight;
    // Both are whole numbers worked out by rasterTexture. i0..i1 and j0..j1 are already clipped to
    // canvas and source region, so the loops below do no bounds checks of their own.
    int dx, K;
    int i0, i1, j0, j1;
    Modulation mod;
};

// Walks each row run by run: clear runs are skipped, opaque runs copied (or
// multiplied), mixed runs blended. Grey goes through a scratch buffer.
void blitBase(const Blit& b, uint8_t* tmp) {
    // The visible canvas columns expressed as texel columns, since the runs are given in those.
    // Going back to the canvas subtracts dx again.
    const int tx0 = b.i0 + b.dx, tx1 = b.i1 + b.dx;
    for (int j = b.j0; j < b.j1; ++j) {
        const int texRow = b.K - 1 - j;
        const uint8_t* srow = b.texels + static_cast<std::size_t>(texRow) * b.texStride;
        uint8_t* drow = b.canvas + static_cast<std::size_t>(b.canvasHeight - 1 - j) * b.canvasStride;
        std::size_t count;
        const PixelRun* runs = b.tex->getRowRuns(texRow, count);
        for (std::size_t r = 0; r < count; ++r) {
            // Runs are expected in rising order, so the first one that starts past the visible
            // part ends the row.
            if (runs[r].begin >= tx1) break;
            const int lo = std::max<int>(runs[r].begin, tx0), hi = std::min<int>(runs[r].end, tx1);
            if (lo >= hi || runs[r].kind == PixelRun::Clear) continue;
            const bool opaque = runs[r].kind == PixelRun::Opaque;
            if (!b.mod.grey) {
                // The signed cast matters because dx may be negative or larger than lo's own
                // offset would suggest; the difference is a canvas column.
                uint8_t* d = drow + static_cast<std::ptrdiff_t>(lo - b.dx) * 4;
                if (opaque) opaqueSpan(d, srow + lo * 4, hi - lo, b.mod);
                else blendSpan(d, srow + lo * 4, hi - lo, b.mod);
                continue;
            }
            // Texels must not be changed in place, so they are greyed in tmp, which holds kChunk
            // pixels. Greying keeps alpha, so the run's kind is still right for the copy.
            for (int k = lo; k < hi; k += kChunk) {
                const int m = std::min(kChunk, hi - k);
                uint8_t* d = drow + static_cast<std::ptrdiff_t>(k - b.dx) * 4;
                std::memcpy(tmp, srow + k * 4, static_cast<std::size_t>(m) * 4);
                greyPixels(tmp, m);
                if (opaque) opaqueSpan(d, tmp, m, b.mod);
                else blendSpan(d, tmp, m, b.mod);
            }
        }
    }
}

#if defined(ENGINE_CANVAS_AVX2)
// blitBase without grey, with the loops inlined eight pixels at a time.
__attribute__((target("avx2"))) void blitAvx2(const Blit& b) {
    const int tx0 = b.i0 + b.dx, tx1 = b.i1 + b.dx;
    // An opaque run can be multiplied without reading the canvas only at full opacity. With a
    // lower one neither shortcut applies and it falls through to the blend.
    const bool identity = b.mod.identity, multiply = !identity && b.mod.m[3] == 255;
    const __m256i m16 = multipliers8(b.mod);
    for (int j = b.j0; j < b.j1; ++j) {
        const int texRow = b.K - 1 - j;
        const uint8_t* srow = b.texels + static_cast<std::size_t>(texRow) * b.texStride;
        uint8_t* drow = b.canvas + static_cast<std::size_t>(b.canvasHeight - 1 - j) * b.canvasStride;
        std::size_t count;
        const PixelRun* runs = b.tex->getRowRuns(texRow, count);
        for (std::size_t r = 0; r < count; ++r) {
            if (runs[r].begin >= tx1) break;
            const int lo = std::max<int>(runs[r].begin, tx0), hi = std::min<int>(runs[r].end, tx1);
            if (lo >= hi || runs[r].kind == PixelRun::Clear) continue;
            uint8_t* d = drow + static_cast<std::ptrdiff_t>(lo - b.dx) * 4;
            const uint8_t* s = srow + lo * 4;
            const int n = hi - lo;
            int done;
            if (runs[r].kind == PixelRun::Opaque && identity) {
                done = copyAvx2(d, s, n);
                // The vector functions return how many pixels they did, a multiple of eight; the
                // remainder continues from there with the narrower loop.
                if (done < n) std::memcpy(d + done * 4, s + done * 4, static_cast<std::size_t>(n - done) * 4);
            } else if (runs[r].kind == PixelRun::Opaque && multiply) {
                done = modulateAvx2(d, s, n, m16);
                if (done < n) modulateSpanBase(d + done * 4, s + done * 4, n - done, b.mod);
            } else {
                done = blendAvx2(d, s, n, identity, m16);
                if (done < n) blendSpanBase(d + done * 4, s + done * 4, n - done, b.mod);
            }
        }
    }
}
#endif

// tmp is needed by the grey path alone, which has no AVX2 version and therefore takes blitBase.
void blit(const Blit& b, uint8_t* tmp) {
#if defined(ENGINE_CANVAS_AVX2)
    if (hasAvx2() && !b.mod.grey) return blitAvx2(b);
#endif
    blitBase(b, tmp);
}


// Where raster functions draw: premultiplied rows from the top, addressed
// with rows from the bottom.
struct Target {
    uint8_t* pixels;
    int width, height;
    // Row 0 is the bottom one and so the last in memory: with a height of 100, row(0) starts 99
    // rows in. y must lie within 0..height - 1.
    uint8_t* row(int y) const { return pixels + static_cast<std::size_t>(height - 1 - y) * width * 4; }
};

struct ClipBox {
    int x0, y0, x1, y1;
    bool empty() const { return x0 >= x1 || y0 >= y1; }
};

// Per-thread scratch of the raster functions.
struct Scratch {
    // The buffers keep their capacity from draw to draw, which saves allocations. Their contents
    // are stale at the start of a draw and have to be rebuilt by whoever uses them.
    std::vector<double> crossings;
    std::vector<int32_t> columns;
    std::vector<uint16_t> mixed[2];  // texel rows mixed across (mixAcross)
};

Scratch& scratch() {
    // One per thread, so bands drawn at the same time do not share buffers.
    thread_local Scratch s;
    return s;
}

// Calls fn(row, x0, x1) for the pixels whose centres lie inside the polygon
// (even-odd), clipped.
template <class SpanFn>
void scanPolygon(const Point* pts, std::size_t n, const ClipBox& clip, SpanFn&& fn) {
    // For each pixel row the edges crossing the row's centre line are collected and sorted, and
    // the pixels between the first and second crossing, the third and fourth and so on are inside.
    // fn must not start another scan on this thread, as the list of crossings is shared.
    if (n < 3 || clip.empty()) return;
    double ymin = pts[0].y, ymax = pts[0].y;
    for (std::size_t k = 0; k < n; ++k) {
        // One non-finite point drops the whole polygon; it would spoil the extent and the sorting
        // below.
        if (!std::isfinite(pts[k].x) || !std::isfinite(pts[k].y)) return;
        ymin = std::min<double>(ymin, pts[k].y);
        ymax = std::max<double>(ymax, pts[k].y);
    }
    std::vector<double>& crossings = scratch().crossings;
    const int j0 = pixelEdge(ymin, clip.y0, clip.y1);
    const int j1 = pixelEdge(ymax, clip.y0, clip.y1);
    for (int j = j0; j < j1; ++j) {
        const double yc = j + 0.5;
        crossings.clear();
        for (std::size_t k = 0; k < n; ++k) {
            const Point& p = pts[k];
            const Point& q = pts[(k + 1) % n];
            const double py = p.y, qy = q.y;
            // Each edge includes its lower end and excludes its upper one. A vertex lying exactly
            // on the centre line is then counted once where the outline passes through it, so the
            // crossings stay paired; horizontal edges never count, which also rules out a division
            // by zero.
            if ((py <= yc && yc < qy) || (qy <= yc && yc < py))
                crossings.push_back(p.x + (yc - py) * (static_cast<double>(q.x) - p.x) / (qy - py));
        }
        if (crossings.size() < 2) continue;
        std::sort(crossings.begin(), crossings.end());
        for (std::size_t k = 0; k + 1 < crossings.size(); k += 2) {
            const int i0 = pixelEdge(crossings[k], clip.x0, clip.x1);
            const int i1 = pixelEdge(crossings[k + 1], clip.x0, clip.x1);
            if (i0 < i1) fn(j, i0, i1);
        }
    }
}

void rasterRect(const Target& tg, const ClipBox& clip, const Rect& rect, const Color4B& color) {
    if (clip.empty() || color.a == 0 || !tg.pixels) return;
    // A rectangle with negative width or height has its edges swapped here, so it draws the same
    // area.
    const double x0 = std::min(rect.getMinX(), rect.getMaxX()), x1 = std::max(rect.getMinX(), rect.getMaxX());
    const double y0 = std::min(rect.getMinY(), rect.getMaxY()), y1 = std::max(rect.getMinY(), rect.getMaxY());
    const int i0 = pixelEdge(x0, clip.x0, clip.x1), i1 = pixelEdge(x1, clip.x0, clip.x1);
    const int j0 = pixelEdge(y0, clip.y0, clip.y1), j1 = pixelEdge(y1, clip.y0, clip.y1);
    if (i0 >= i1) return;
    uint8_t c[4];
    premultipliedColor(color, c);
    for (int j = j0; j < j1; ++j) fillSpan(tg.row(j) + i0 * 4, i1 - i0, c);
}

void rasterPolygon(const Target& tg, const ClipBox& clip, const Point* pts, std::size_t n, const Color4B& color) {
    if (!pts || color.a == 0 || !tg.pixels) return;
    uint8_t c[4];
    premultipliedColor(color, c);
    scanPolygon(pts, n, clip, [&](int j, int i0, int i1) { fillSpan(tg.row(j) + i0 * 4, i1 - i0, c); });
}

// Draws a textured quad, or the polygon poly within it, in one of three ways tried in order: whole
// texels copied 1:1 by blit(), an upright scaled or flipped quad whose columns are worked out
// once, and a walk through the texture for the rest. All of them rest on M, which takes a pixel
// centre on the canvas to a position in the texture. A polygon always takes the third way.
void rasterTexture(const Target& tg, const ClipBox& clip, const Texture2D* tex, const Rect& src, bool rotated,
                   const Size& quadSize, const AffineTransform& t, const Paint& paint, const Point* poly,
                   std::size_t polyCount) {
    if (!tex || paint.opacity == 0 || !tg.pixels || clip.empty() || !finite(t)) return;
    const int texW = tex->getPixelsWide(), texH = tex->getPixelsHigh();
    if (texW == 0 || texH == 0) return;

    // Shown picture size in texels, and the local quad.
    const double srcX = src.origin.x, srcY = src.origin.y, srcW = src.size.width, srcH = src.size.height;
    if (!std::isfinite(srcX) || !std::isfinite(srcY) || !(srcW > 0) || !(srcH > 0) || !std::isfinite(srcW) ||
        !std::isfinite(srcH))
        return;
    // A rotated region lies on its side in the texture, so 30 x 50 texels show as a picture 50
    // wide and 30 high.
    const double dw = rotated ? srcH : srcW, dh = rotated ? srcW : srcH;
    double qw = quadSize.width, qh = quadSize.height;
    // A quad of 0 x 0 stands for the shown size, one unit per texel; if just one side is 0 the
    // draw is dropped below.
    if (qw == 0 && qh == 0) {
        qw = dw;
        qh = dh;
    }
    if (!(qw > 0) || !(qh > 0) || !std::isfinite(qw) || !std::isfinite(qh)) return;

    // Texels the region may read: the source clamped to the texture.
    TexelBounds bounds;
    // The small tolerance absorbs float noise: a region starting at 2.99995 begins with texel 3,
    // not 2, and one ending at 10.00005 stops before texel 10. Without it a neighbouring texel
    // could be blended in at the border.
    bounds.x0 = static_cast<int>(std::clamp(std::floor(srcX + 1e-4), 0.0, static_cast<double>(texW)));
    bounds.y0 = static_cast<int>(std::clamp(std::floor(srcY + 1e-4), 0.0, static_cast<double>(texH)));
    bounds.x1 = static_cast<int>(std::clamp(std::ceil(srcX + srcW - 1e-4), 0.0, static_cast<double>(texW)));
    bounds.y1 = static_cast<int>(std::clamp(std::ceil(srcY + srcH - 1e-4), 0.0, static_cast<double>(texH)));
    if (bounds.x0 >= bounds.x1 || bounds.y0 >= bounds.y1) return;

    // Canvas -> local: the inverse of t.
    const double det = static_cast<double>(t.a) * t.d - static_cast<double>(t.b) * t.c;
    // A determinant near zero means that the quad is squashed to a line and has no inverse.
    // Written with a negation, the test also catches NaN.
    if (!(std::fabs(det) > 1e-12)) return;
    const double ia = t.d / det, ib = -t.b / det, ic = -t.c / det, id = t.a / det;
    const double itx = (static_cast<double>(t.c) * t.ty - static_cast<double>(t.d) * t.tx) / det;
    const double ity = (static_cast<double>(t.b) * t.tx - static_cast<double>(t.a) * t.ty) / det;
    // Local -> shown picture (x right, y down from the top).
    const double kx = dw / qw, ky = dh / qh;
    // Coefficients for (cx, cy, 1). Y is turned over because local y grows upwards and texel rows
    // grow downwards: the quad's top, local y = qh, gives Y = 0, and its bottom gives Y = dh.
    const double X[3] = {kx * ia, kx * ic, kx * itx};
    const double Y[3] = {-ky * ib, -ky * id, ky * qh - ky * ity};
    // Shown picture -> texture: texel x = M[0..2] . (cx, cy, 1), texel y = M[3..5] . (cx, cy, 1).
    double M[6];
    if (!rotated) {
        M[0] = X[0]; M[1] = X[1]; M[2] = X[2] + srcX;
        M[3] = Y[0]; M[4] = Y[1]; M[5] = Y[2] + srcY;
    } else {
        // The picture is stored turned a quarter clockwise, so moving right in it goes down the
        // texture and moving down goes left. For a region at (10, 20) of 30 x 50 texels, the shown
        // top left corner maps to texture position (40, 20).
        M[0] = -Y[0]; M[1] = -Y[1]; M[2] = srcX + dh - Y[2];
        M[3] = X[0]; M[4] = X[1]; M[5] = X[2] + srcY;
    }

    const Modulation mod = makeModulation(paint);
    const uint8_t* texels = tex->getData();
    const std::size_t texStride = static_cast<std::size_t>(texW) * 4;
    uint8_t tmp[kChunk * 4];

    // Fast path: texels land 1:1 on whole pixels, no rotation.
    double ox, oy, r0, r1, r2, r3;
    // M[4] is -1 for an unscaled upright picture, as canvas rows count upwards and texel rows
    // downwards. The region's edges must be whole as well, otherwise its border texels would need
    // partial treatment.
    if (!poly && std::fabs(M[0] - 1) < 1e-6 && std::fabs(M[1]) < 1e-6 && std::fabs(M[3]) < 1e-6 &&
        std::fabs(M[4] + 1) < 1e-6 && nearInt(M[2], ox) && nearInt(M[5], oy) && nearInt(srcX, r0) &&
        nearInt(srcY, r1) && nearInt(srcX + srcW, r2) && nearInt(srcY + srcH, r3)) {
        // Comes before the casts, so dx and K and the sums made from them stay within int.
        if (std::fabs(ox) > 1e9 || std::fabs(oy) > 1e9) return;
        // For a 32 x 16 texture at (5, 7), M[2] is -5 and M[5] is 16 + 7 = 23. Canvas column 5
        // then shows texel column 0, and canvas row 7 shows texel row 23 - 1 - 7 = 15, the bottom
        // one.
        const int dx = static_cast<int>(ox), K = static_cast<int>(oy);
        // Texel column = i + dx; texel row = K - 1 - j.
        const int i0 = std::max(clip.x0, bounds.x0 - dx), i1 = std::min(clip.x1, bounds.x1 - dx);
        // Texel rows y0..y1 turned into canvas rows: with K = 23 and rows 0..16 this gives canvas
        // rows 7 to 22.
        const int j0 = std::max(clip.y0, K - bounds.y1), j1 = std::min(clip.y1, K - bounds.y0);
        if (i0 >= i1 || j0 >= j1) return;
        Blit b{tex, texels, texStride, tg.pixels, static_cast<std::size_t>(tg.width) * 4, tg.height,
               dx, K, i0, i1, j0, j1, mod};
        blit(b, tmp);
        return;
    }

    const bool linear = paint.sampling == Sampling::Linear;
    const bool opaqueTexture = tex->isOpaque();

    // Axis-aligned but scaled or flipped: every row reads the same columns,
    // so the horizontal sampling is worked out once per draw.
    if (!poly && std::fabs(M[1]) < 1e-9 && std::fabs(M[3]) < 1e-9) {
        const Rect box = t.applyRect(Rect(0, 0, static_cast<float>(qw), static_cast<float>(qh)));
        const int i0 = pixelEdge(box.getMinX(), clip.x0, clip.x1), i1 = pixelEdge(box.getMaxX(), clip.x0, clip.x1);
        const int j0 = pixelEdge(box.getMinY(), clip.y0, clip.y1), j1 = pixelEdge(box.getMaxY(), clip.y0, clip.y1);
        if (i0 >= i1 || j0 >= j1) return;
        // Linear sampling mixes between texel centres, which lie half a texel in. Taking 0.5 off
        // makes a position exactly on a centre whole, with weight 0 for its neighbour.
        const double half = linear ? 0.5 : 0.0;
        const int n = i1 - i0;
        std::vector<int32_t>& columns = scratch().columns;
        columns.resize(static_cast<std::size_t>(n) * 3);
        int32_t* cols = columns.data();
        auto clampX = [&](double v) { return static_cast<int32_t>(std::clamp(v, double(bounds.x0), double(bounds.x1 - 1))); };
        auto clampY = [&](double v) { return static_cast<int>(std::clamp(v, double(bounds.y0), double(bounds.y1 - 1))); };
        for (int k = 0; k < n; ++k) {
            // At double size M[0] is 0.5. With M[2] = 0, column 0 gives 0.25 - 0.5 = -0.25, so
            // both texels clamp to 0 and the weight does not matter; column 1 gives 0.25, which
            // mixes texels 0 and 1 with weight 32 of 128.
            const double fx = M[0] * (i0 + k + 0.5) + M[2] - half;
            const double fl = std::floor(fx);
            cols[k * 3] = clampX(fl) * 4;
            cols[k * 3 + 1] = clampX(fl + 1) * 4;
            cols[k * 3 + 2] = linear ? static_cast<int32_t>((fx - fl) * 128) : 0;
        }
        const EvenColumns even = linear ? findEvenColumns(cols, n) : EvenColumns{};
        // Texel rows mixed across, by texel row: neighbouring output rows
        // mostly read the same ones.
        std::vector<uint16_t>* mixed = scratch().mixed;
        // The buffers may hold rows of an earlier draw. No texel row is -1, so nothing is reused
        // until this draw has filled it.
        int mixedRow[2] = {-1, -1};
        // The mixed row of a texel row, keeping the one of `keep`.
        auto mixedFor = [&](int texRow, int keep) -> const uint16_t* {
            for (int s = 0; s < 2; ++s)
                if (mixedRow[s] == texRow) return mixed[s].data();
            // Two buffers are enough because an output row needs at most two texel rows. The one
            // holding keep must survive: top may already point into it when the bottom row is
            // fetched, and refilling it would change the top row under way.
            const int s = mixedRow[0] == keep ? 1 : 0;
            mixed[s].resize(static_cast<std::size_t>(n) * 4);
            mixAcross(texels + static_cast<std::size_t>(texRow) * texStride, cols, n, even, mixed[s].data());
            mixedRow[s] = texRow;
            return mixed[s].data();
        };
        for (int j = j0; j < j1; ++j) {
            const double fy = M[4] * (j + 0.5) + M[5] - half;
            const double fl = std::floor(fy);
            const int ya = clampY(fl), yb = clampY(fl + 1);
            const int wy = linear ? static_cast<int>((fy - fl) * 128) : 0;
            uint8_t* d = tg.row(j) + static_cast<std::size_t>(i0) * 4;
            // A row weight of 0 reads only the top row.
            const bool both = linear && wy > 0 && yb != ya;
            // When only one row is needed, keep is -1 and either buffer may go. Otherwise the
            // coming bottom row is spared if it is already there, as happens when the draw moves
            // on by one texel row.
            const uint16_t* top = linear ? mixedFor(ya, both ? yb : -1) : nullptr;
            const uint16_t* bottom = both ? mixedFor(yb, ya) : top;
            const uint8_t* rowA = texels + static_cast<std::size_t>(ya) * texStride;
            for (int k = 0; k < n; k += kChunk) {
                const int m = std::min(kChunk, n - k);
                if (linear) mixDown(top + k * 4, bottom + k * 4, wy, m, tmp);
                else sampleColumnsNearest(rowA, cols + k * 3, m, tmp);
                if (mod.grey) greyPixels(tmp, m);
                // An opaque texture stays opaque under sampling, since the weights add up to a
                // whole, so the cheaper span function may be used.
                if (opaqueTexture) opaqueSpan(d + k * 4, tmp, m, mod);
                else blendSpan(d + k * 4, tmp, m, mod);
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
        // The stored polygon is in the quad's local coordinates, the same ones M starts from, so
        // it is only placed on the canvas here; its texels follow from M.
        for (std::size_t k = 0; k < polyCount; ++k) polyPts[k] = t.apply(poly[k]);
        cover = polyPts.data();
        coverCount = polyCount;
    }

    // Keeps the fixed-point numbers in range: 2^20 * 2^32 is 2^52, and 256 steps of that size add
    // at most 2^60, well inside int64.
    const auto limit = [](double v) { return std::clamp(v, -1048576.0, 1048576.0); };
    const int64_t du = static_cast<int64_t>(limit(M[0]) * kFixOne);
    const int64_t dv = static_cast<int64_t>(limit(M[3]) * kFixOne);
    const int64_t half = linear ? static_cast<int64_t>(kFixOne / 2) : 0;

    scanPolygon(cover, coverCount, clip, [&](int j, int i0, int i1) {
        uint8_t* d = tg.row(j);
        const double cy = j + 0.5;
        for (int start = i0; start < i1; start += kChunk) {
            const int m = std::min(kChunk, i1 - start);
            const double cx = start + 0.5;
            // The start is worked out afresh from doubles for each chunk, so the rounding of du
            // and dv can add up over no more than 256 steps, less than 2^-24 of a texel.
            const int64_t u = static_cast<int64_t>(std::floor(limit(M[0] * cx + M[1] * cy + M[2]) * kFixOne)) - half;
            const int64_t v = static_cast<int64_t>(std::floor(limit(M[3] * cx + M[4] * cy + M[5]) * kFixOne)) - half;
            if (linear) sampleLinear(texels, texStride, bounds, u, v, du, dv, m, tmp);
            else sampleNearest(texels, texStride, bounds, u, v, du, dv, m, tmp);
            if (mod.grey) greyPixels(tmp, m);
            if (opaqueTexture) opaqueSpan(d + start * 4, tmp, m, mod);
            else blendSpan(d + start * 4, tmp, m, mod);
        }
    });
}


// Runs band tasks on helper threads and the calling thread. One job at a
// time; run() returns when every task of its job has finished.
class BandPool {
public:
    // Created at the first flush that uses more than one thread, and ended with the program, when
    // the destructor joins the helpers.
    static BandPool& instance() {
        static BandPool pool;
        return pool;
    }

    void run(int tasks, int threads, const std::function<void(int)>& fn) {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            // Helpers are added up to the largest number asked for and then kept. New ones wait
            // for the mutex held here, so they first look around when the job below is complete.
            while (static_cast<int>(m_threads.size()) < threads - 1)
                m_threads.emplace_back([this, index = static_cast<int>(m_threads.size())] { loop(index); });
            m_job = &fn;
            m_tasks = tasks;
            m_helpers = threads - 1;
            m_next.store(0);
            // Lets a helper tell a new job from the one it has just finished, as m_job stays set
            // while others are still working.
            ++m_generation;
        }
        m_wake.notify_all();
        // The caller takes tasks from the same counter, so the job completes even if no helper
        // wakes in time. fetch_add gives each number to one thread only.
        for (int k; (k = m_next.fetch_add(1)) < tasks;) fn(k);
        std::unique_lock<std::mutex> lock(m_mutex);
        // All tasks are handed out by now, but helpers may still be drawing. Returning earlier
        // would let fn go out of scope beneath them.
        m_done.wait(lock, [this] { return m_busy == 0; });
        // Done under the lock, so a helper that wakes late finds no job and goes back to waiting
        // instead of calling a function that is gone.
        m_job = nullptr;
    }

    ~BandPool() {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        for (std::thread& t : m_threads) t.join();
    }

private:
    void loop(int index) {
        uint64_t seen = 0;
        std::unique_lock<std::mutex> lock(m_mutex);
        while (true) {
            m_wake.wait(lock, [&] { return m_stop || (m_job && m_generation != seen); });
            if (m_stop) return;
            seen = m_generation;
            // More helpers may exist than this job wants, after the thread count was lowered. The
            // surplus has noted the generation and sleeps again.
            if (index >= m_helpers) continue;
            const std::function<void(int)>* job = m_job;
            const int tasks = m_tasks;
            // Counted while the lock is still held, so run() cannot see zero between a helper's
            // picking up the job and starting on it.
            ++m_busy;
            lock.unlock();
            for (int k; (k = m_next.fetch_add(1)) < tasks;) (*job)(k);
            lock.lock();
            if (--m_busy == 0) m_done.notify_all();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_wake, m_done;
    std::vector<std::thread> m_threads;
    const std::function<void(int)>* m_job = nullptr;
    int m_tasks = 0;
    int m_helpers = 0;
    int m_busy = 0;
    uint64_t m_generation = 0;
    bool m_stop = false;
    std::atomic<int> m_next{0};
};

int defaultThreadCount() {
    unsigned n = std::thread::hardware_concurrency();
    // hardware_concurrency() may return 0 when the number is unknown; the clamp makes that 1.
    return static_cast<int>(std::clamp(n, 1u, 4u));
}

std::atomic<int> g_threadCount{defaultThreadCount()};

// Past this many pending calls the canvas draws them, so recording never
// grows without bound.
constexpr std::size_t kMaxPending = 8192;
// About what a band of rows may hold to stay in a core's cache.
constexpr int kBandBytes = 128 * 1024;
// The blocks in which calls painted over by a later opaque one are skipped.
constexpr int kBlockRows = 8, kBlockCols = 16;

} // namespace

Canvas::Canvas(int width, int height) {
    // A refused size returns before any pixels are assigned; clear() and record() check for an
    // empty buffer and then do nothing.
    if (width < 0 || height < 0 || width > Image::kMaxDimension || height > Image::kMaxDimension) {
        log("Canvas: size %dx%d refused", width, height);
        return;
    }
    m_width = width;
    m_height = height;
    m_pixels.assign(static_cast<std::size_t>(width) * height * 4, 0);
}

Canvas::~Canvas() { dropPending(); }

Canvas::Canvas(Canvas&& other) noexcept { *this = std::move(other); }

Canvas& Canvas::operator=(Canvas&& other) noexcept {
    if (this == &other) return *this;
    // Our own recorded calls hold texture references that have to be given back before the list is
    // replaced.
    dropPending();
    m_pixels = std::move(other.m_pixels);
    m_width = other.m_width;
    m_height = other.m_height;
    m_scissors = std::move(other.m_scissors);
    // The references travel with the list, so no retain is needed; clearing the other list below
    // makes sure they are not released a second time.
    m_ops = std::move(other.m_ops);
    m_points = std::move(other.m_points);
    other.m_pixels.clear();
    other.m_ops.clear();
    other.m_points.clear();
    other.m_scissors.clear();
    other.m_width = other.m_height = 0;
    return *this;
}

// 0 means that calls are drawn at once instead of being recorded, and 1 that they are recorded but
// drawn on the calling thread. The setting is shared by all canvases.
void Canvas::setThreadCount(int count) { g_threadCount.store(std::clamp(count, 0, 16)); }
int Canvas::getThreadCount() { return g_threadCount.load(); }

// Gives back the reference record() took for each textured call. Points go together with the
// calls, as those refer to them by index.
void Canvas::dropPending() const {
    for (Op& op : m_ops)
        if (op.texture) const_cast<Texture2D*>(op.texture)->release();
    m_ops.clear();
    m_points.clear();
}

void Canvas::clear(const Color4B& color) {
    // Everything recorded so far would be painted over, so it is thrown away undrawn.
    dropPending();
    if (m_pixels.empty()) return;
    uint8_t c[4];
    premultipliedColor(color, c);
    if (getThreadCount() == 0) {
        fillRows(m_pixels.data(), static_cast<std::size_t>(m_width) * m_height, c);
        return;
    }
    // Recorded like a drawing call, so that it is done band by band with
    // the rest, or not at all when an opaque call paints over it.
    Op op;
    op.kind = Op::Clear;
    // The whole canvas and not the current scissor: clearing ignores it.
    op.clip = {0, 0, m_width, m_height};
    op.rowLo = 0;
    op.rowHi = m_height;
    op.colLo = 0;
    op.colHi = m_width;
    // Kept premultiplied, unlike the colour of the fill calls, because execute() writes these
    // bytes as they are.
    op.color = Color4B(c[0], c[1], c[2], c[3]);
    m_ops.push_back(std::move(op));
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
    // An empty result becomes a box of no size at the current corner. Scissors pushed on top of it
    // are clamped into it and stay empty too, so nothing is drawn until it is popped.
    if (r.empty()) r = {cur.x0, cur.y0, cur.x0, cur.y0};
    m_scissors.push_back(r);
}

void Canvas::popScissor() {
    // A pop without a matching push is ignored.
    if (!m_scissors.empty()) m_scissors.pop_back();
}

Rect Canvas::getClipRect() const {
    IRect c = currentClip();
    return {static_cast<float>(c.x0), static_cast<float>(c.y0), static_cast<float>(c.x1 - c.x0),
            static_cast<float>(c.y1 - c.y0)};
}

// Gives the box of pixels this call is sure to leave opaque whatever lies below, or an empty box.
// Being too small only costs speed, while a box too large would make earlier calls vanish, so each
// doubtful case returns none.
Canvas::IRect Canvas::opaqueCover(const Op& op) const {
    const IRect& c = op.clip;
    const IRect none{};
    auto clipped = [&c](IRect r) {
        r = {std::max(r.x0, c.x0), std::max(r.y0, c.y0), std::min(r.x1, c.x1), std::min(r.y1, c.y1)};
        return r.empty() ? IRect{} : r;
    };
    if (op.kind == Op::Clear) return op.color.a == 255 ? clipped({0, 0, m_width, m_height}) : none;
    if (op.kind == Op::FillRect) {
        if (op.color.a != 255) return none;
        const double x0 = std::min(op.rect.getMinX(), op.rect.getMaxX()), x1 = std::max(op.rect.getMinX(), op.rect.getMaxX());
        const double y0 = std::min(op.rect.getMinY(), op.rect.getMaxY()), y1 = std::max(op.rect.getMinY(), op.rect.getMaxY());
        return clipped({pixelEdge(x0, 0, m_width), pixelEdge(y0, 0, m_height), pixelEdge(x1, 0, m_width),
                        pixelEdge(y1, 0, m_height)});
    }
    // A call with stored points is a textured polygon, which need not fill its quad, and an
    // opacity below 255 lets the pixels below through. Tint and grey are not looked at, as neither
    // changes alpha.
    if (op.kind != Op::Texture || op.pointCount != 0 || !op.texture || op.texture->getOpaqueInterior().size.width == 0 ||
        op.paint.opacity != 255)
        return none;
    // An upright quad showing texels only of the texture (a region reaching
    // past it draws less than the quad).
    const AffineTransform& t = op.transform;
    const Rect& src = op.rect;
    // Rotation and skew are out, but a flip is not: applyRect turns a negative scale into a proper
    // box. The negated comparisons send NaN to none.
    if (t.b != 0 || t.c != 0 || !(src.getMinX() >= 0) || !(src.getMinY() >= 0) ||
        !(src.getMaxX() <= op.texture->getPixelsWide()) || !(src.getMaxY() <= op.texture->getPixelsHigh()) ||
        !(src.size.width > 0) || !(src.size.height > 0))
        return none;
    Size q = op.quadSize;
    if (q.width == 0 && q.height == 0) q = op.rotated ? Size(src.size.height, src.size.width) : src.size;
    if (!(q.width > 0) || !(q.height > 0)) return none;
    Rect shown(0, 0, q.width, q.height);
    if (!op.texture->isOpaque()) {
        // The part of the quad showing the opaque interior, a texel in from
        // each side of it, since bilinear sampling reads the neighbours.
        if (op.rotated) return none;
        const Rect& in = op.texture->getOpaqueInterior();
        // For an interior at (4, 4) of 20 x 24 texels in a 32 x 32 source, this leaves columns 5
        // to 23 and rows 5 to 27.
        const double x0 = std::max<double>(in.getMinX() + 1, src.getMinX());
        const double x1 = std::min<double>(in.getMaxX() - 1, src.getMaxX());
        const double y0 = std::max<double>(in.getMinY() + 1, src.getMinY());
        const double y1 = std::min<double>(in.getMaxY() - 1, src.getMaxY());
        if (!(x0 < x1) || !(y0 < y1)) return none;
        const double sx = q.width / src.size.width, sy = q.height / src.size.height;
        // Turns texel rows, counted from the top, into the quad's own y from the bottom: in that
        // example the lower edge is 32 - 27 = 5 and the box is 18 x 22.
        shown = Rect(static_cast<float>((x0 - src.getMinX()) * sx), static_cast<float>(q.height - (y1 - src.getMinY()) * sy),
                     static_cast<float>((x1 - x0) * sx), static_cast<float>((y1 - y0) * sy));
    }
    const Rect box = t.applyRect(shown);
    return clipped({pixelEdge(box.getMinX(), 0, m_width), pixelEdge(box.getMinY(), 0, m_height),
                    pixelEdge(box.getMaxX(), 0, m_width), pixelEdge(box.getMaxY(), 0, m_height)});
}

bool Canvas::paintsOverAll(const Op& op) const {
    // Cheap first: such a call reaches every row and column.
    if (op.rowLo != 0 || op.rowHi != m_height || op.colLo != 0 || op.colHi != m_width) return false;
    const IRect r = opaqueCover(op);
    // When this holds, record() drops all earlier calls. The cover was cut to the call's clip, so
    // a scissor smaller than the canvas rules it out.
    return op.kind != Op::Clear && r.x0 == 0 && r.y0 == 0 && r.x1 == m_width && r.y1 == m_height;
}

bool Canvas::findCovers() const {
    const int cols = (m_width + kBlockCols - 1) / kBlockCols, rows = (m_height + kBlockRows - 1) / kBlockRows;
    // One number per block of 16 columns by 8 rows: the index of the last call that covers it
    // wholly with opaque pixels, or -1. Later calls overwrite earlier ones, so the highest index
    // remains.
    m_covers.assign(static_cast<std::size_t>(cols) * rows, -1);
    bool any = false;
    for (std::size_t i = 0; i < m_ops.size(); ++i) {
        IRect r = opaqueCover(m_ops[i]);
        // A pixel in from every edge, against rounding.
        const int bx0 = (r.x0 + 1 + kBlockCols - 1) / kBlockCols, bx1 = (r.x1 - 1) / kBlockCols;
        const int by0 = (r.y0 + 1 + kBlockRows - 1) / kBlockRows, by1 = (r.y1 - 1) / kBlockRows;
        if (r.empty() || bx0 >= bx1 || by0 >= by1) continue;
        any = true;
        for (int by = by0; by < by1; ++by)
            std::fill_n(m_covers.begin() + static_cast<std::ptrdiff_t>(by) * cols + bx0, bx1 - bx0, static_cast<int>(i));
    }
    return any;
}

// Draws one call within a band, leaving out blocks that a call with a higher index paints over.
// Needs the table findCovers() made for the current list of calls.
void Canvas::executeVisible(std::size_t index, const IRect& band) const {
    const Op& op = m_ops[index];
    const Point* pts = m_points.data() + op.firstPoint;
    const int y0 = std::max(band.y0, op.rowLo), y1 = std::min(band.y1, op.rowHi);
    const int x0 = std::max(0, op.colLo), x1 = std::min(m_width, op.colHi);
    if (y0 >= y1 || x0 >= x1) return;
    const int cols = (m_width + kBlockCols - 1) / kBlockCols;
    const int bx0 = x0 / kBlockCols, bx1 = (x1 - 1) / kBlockCols + 1;
    const int me = static_cast<int>(index);
    // Runs of blocks not covered later, block row by block row; rows with
    // the same runs are drawn together. Past kMaxRuns the last run is
    // widened: drawing covered pixels too is only slower.
    constexpr int kMaxRuns = 4;
    struct Runs {
        int n = 0;
        int lo[kMaxRuns], hi[kMaxRuns];
        bool operator==(const Runs& o) const {
            return n == o.n && std::equal(lo, lo + n, o.lo) && std::equal(hi, hi + n, o.hi);
        }
    };
    Runs pending;
    int pendingFrom = y0;
    auto emit = [&](int upTo) {
        for (int k = 0; k < pending.n; ++k)
            execute(op, {std::max(x0, pending.lo[k]), pendingFrom, std::min(x1, pending.hi[k]), upTo}, pts);
    };
    for (int by = y0 / kBlockRows; by * kBlockRows < y1; ++by) {
        const int* row = m_covers.data() + static_cast<std::ptrdiff_t>(by) * cols;
        Runs runs;
        for (int bx = bx0; bx < bx1;) {
            // A block covered by this very call has its own index and is drawn; only a higher one
            // means that the work would be lost.
            if (row[bx] > me) {
                ++bx;
                continue;
            }
            int end = bx + 1;
            while (end < bx1 && row[end] <= me) ++end;
            if (runs.n < kMaxRuns) {
                runs.lo[runs.n] = bx * kBlockCols;
                runs.hi[runs.n++] = end * kBlockCols;
            } else {
                runs.hi[kMaxRuns - 1] = end * kBlockCols;
            }
            bx = end;
        }
        const int from = std::max(y0, by * kBlockRows);
        // The first time round pending is empty and emit draws nothing. From then on a change of
        // runs draws the rows gathered up to here, and the last group follows after the loop.
        if (!(runs == pending)) {
            emit(from);
            pending = runs;
            pendingFrom = from;
        }
    }
    emit(y1);
}

// rowPoints are the shape's corners on the canvas and serve only to bound it; stored are the
// points kept with the call, which for a textured polygon are local ones. The clip is fixed here,
// so later scissor changes do not affect calls already recorded.
void Canvas::record(Op&& op, const Point* rowPoints, std::size_t rowCount, const Point* stored,
                    std::size_t storedCount) {
    op.clip = currentClip();
    if (op.clip.empty() || m_pixels.empty()) return;
    // The rows the call may touch, widened by one against rounding; calls
    // that reach no row are dropped here.
    double xmin = 0, xmax = 0, ymin = 0, ymax = 0;
    auto widen = [&](const Point& p) {
        xmin = std::min<double>(xmin, p.x);
        xmax = std::max<double>(xmax, p.x);
        ymin = std::min<double>(ymin, p.y);
        ymax = std::max<double>(ymax, p.y);
    };
    if (op.kind == Op::FillRect) {
        xmin = std::min(op.rect.getMinX(), op.rect.getMaxX());
        xmax = std::max(op.rect.getMinX(), op.rect.getMaxX());
        ymin = std::min(op.rect.getMinY(), op.rect.getMaxY());
        ymax = std::max(op.rect.getMinY(), op.rect.getMaxY());
    } else if (rowCount > 0) {
        xmin = xmax = rowPoints[0].x;
        ymin = ymax = rowPoints[0].y;
        for (std::size_t k = 0; k < rowCount; ++k) widen(rowPoints[k]);
    }
    if (!std::isfinite(ymin) || !std::isfinite(ymax)) return;
    // With a clip of rows 0 to 100, a shape from 10.2 to 19.8 has the edges 10 and 20 and is given
    // rows 9 to 20, one more on either side.
    op.rowLo = std::max(op.clip.y0, pixelEdge(ymin, op.clip.y0 - 1, op.clip.y1) - 1);
    op.rowHi = std::min(op.clip.y1, pixelEdge(ymax, op.clip.y0, op.clip.y1 + 1) + 1);
    if (op.rowLo >= op.rowHi) return;
    // Columns likewise; not knowing them is no reason to drop the call.
    op.colLo = op.clip.x0;
    op.colHi = op.clip.x1;
    if (std::isfinite(xmin) && std::isfinite(xmax)) {
        op.colLo = std::max(op.clip.x0, pixelEdge(xmin, op.clip.x0 - 1, op.clip.x1) - 1);
        op.colHi = std::min(op.clip.x1, pixelEdge(xmax, op.clip.x0, op.clip.x1 + 1) + 1);
    }

    op.pointCount = storedCount;
    if (getThreadCount() == 0) {
        // Nothing is stored, so the caller's points are used directly and the texture needs no
        // reference of its own.
        execute(op, {0, op.rowLo, m_width, op.rowHi}, stored);
        return;
    }
    // Must come before firstPoint is taken, as dropping the calls empties m_points as well.
    if (!m_ops.empty() && paintsOverAll(op)) dropPending();
    // An index and not a pointer, since the vector may move as it grows.
    op.firstPoint = m_points.size();
    m_points.insert(m_points.end(), stored, stored + storedCount);
    // The caller may let go of the texture before flush() draws it; dropPending() releases this
    // reference.
    if (op.texture) const_cast<Texture2D*>(op.texture)->retain();
    m_ops.push_back(std::move(op));
    if (m_ops.size() >= kMaxPending) flush();
}

void Canvas::execute(const Op& op, const IRect& band, const Point* pts) const {
    // The pixels allowed are those inside the call's clip, the band and the call's own rows. Bands
    // do not overlap, so two threads never write the same pixel.
    ClipBox c{std::max(op.clip.x0, band.x0), std::max({op.clip.y0, band.y0, op.rowLo}),
              std::min(op.clip.x1, band.x1), std::min({op.clip.y1, band.y1, op.rowHi})};
    if (c.empty()) return;
    Target tg{m_pixels.data(), m_width, m_height};
    switch (op.kind) {
    case Op::Clear: {
        const uint8_t color[4] = {op.color.r, op.color.g, op.color.b, op.color.a};
        if (c.x0 == 0 && c.x1 == m_width) {
            // Full-width rows are contiguous, so they are filled in one go, beginning with the
            // highest row, which comes first in memory.
            fillRows(tg.row(c.y1 - 1), static_cast<std::size_t>(m_width) * (c.y1 - c.y0), color);
        } else {
            for (int j = c.y0; j < c.y1; ++j) fillRows(tg.row(j) + c.x0 * 4, static_cast<std::size_t>(c.x1 - c.x0), color);
        }
        break;
    }
    case Op::FillRect:
        rasterRect(tg, c, op.rect, op.color);
        break;
    case Op::FillPolygon:
        rasterPolygon(tg, c, pts, op.pointCount, op.color);
        break;
    case Op::Texture:
        // The stored points of a textured polygon are local (quad) ones.
        rasterTexture(tg, c, op.texture, op.rect, op.rotated, op.quadSize, op.transform, op.paint,
                      op.pointCount ? pts : nullptr, op.pointCount);
        break;
    }
}

void Canvas::flush() const {
    if (m_ops.empty()) return;
    const int threads = std::max(1, getThreadCount());
    // Few calls or a low canvas do not repay the cover table and the threads, so the calls are
    // drawn one after another.
    if (m_ops.size() < 16 || m_height < 64) {
        for (const Op& op : m_ops) execute(op, {0, 0, m_width, m_height}, m_points.data() + op.firstPoint);
    } else {
        // Bands of rows that stay in the processor's cache while every call
        // draws its part of them; several per thread, so that uneven ones
        // even out.
        const int rowBytes = std::max(1, m_width * 4);
        // A canvas 1024 wide has 4096 bytes a row, so 32 rows fit. At 768 rows and 4 threads the
        // even share would be 783 / 16 = 48, the smaller number wins, and 24 bands of 32 rows
        // result.
        const int cacheRows = std::max(16, kBandBytes / rowBytes);
        int bandRows = std::max(16, std::min(cacheRows, (m_height + threads * 4 - 1) / (threads * 4)));
        // Whole blocks per band, so no row of blocks in the cover table is split between two
        // bands.
        bandRows = (bandRows + kBlockRows - 1) / kBlockRows * kBlockRows;
        const int bands = (m_height + bandRows - 1) / bandRows;
        const bool covers = findCovers();
        std::function<void(int)> band = [&](int b) {
            const IRect rows{0, b * bandRows, m_width, std::min(m_height, (b + 1) * bandRows)};
            // Calls keep their recorded order within a band, which is all that blending depends
            // on, so the bands themselves may finish in any order.
            for (std::size_t i = 0; i < m_ops.size(); ++i) {
                const Op& op = m_ops[i];
                if (op.rowLo >= rows.y1 || op.rowHi <= rows.y0) continue;
                if (covers) executeVisible(i, rows);
                else execute(op, rows, m_points.data() + op.firstPoint);
            }
        };
        if (threads == 1) {
            for (int b = 0; b < bands; ++b) band(b);
        } else {
            BandPool::instance().run(bands, threads, band);
        }
    }
    // Everything is drawn now, and the textures are given back.
    dropPending();
}

void Canvas::fillRect(const Rect& rect, const Color4B& color) {
    if (color.a == 0) return;
    Op op;
    op.kind = Op::FillRect;
    op.rect = rect;
    op.color = color;
    record(std::move(op), nullptr, 0, nullptr, 0);
}

void Canvas::fillRect(const Rect& rect, const AffineTransform& t, const Color4B& color) {
    if (!finite(t)) return;
    // Without rotation or skew the result is still an upright rectangle, which can be bounded and
    // used as an opaque cover; a polygon never counts as one.
    if (t.b == 0 && t.c == 0) {
        fillRect(t.applyRect(rect), color);
        return;
    }
    Point pts[4] = {t.apply({rect.getMinX(), rect.getMinY()}), t.apply({rect.getMaxX(), rect.getMinY()}),
                    t.apply({rect.getMaxX(), rect.getMaxY()}), t.apply({rect.getMinX(), rect.getMaxY()})};
    fillPolygon(pts, 4, color);
}

void Canvas::fillPolygon(const Point* points, std::size_t count, const Color4B& color) {
    if (!points || count < 3 || color.a == 0) return;
    Op op;
    op.kind = Op::FillPolygon;
    op.color = color;
    record(std::move(op), points, count, points, count);
}

void Canvas::drawLine(const Point& from, const Point& to, const Color4B& color, float width) {
    // The line is drawn as a rectangle of that width around it, ending flat at both points. The
    // normal is half the width long: from (0, 5) to (10, 5) at width 2 the corners lie at y = 6
    // and y = 4. A line of no length has no direction and draws nothing.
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
    drawTexture(texture, all, false, Size(), t, paint);
}

void Canvas::drawTexture(const Texture2D* texture, const Rect& source, bool rotated, const Size& quadSize,
                         const AffineTransform& t, const Paint& paint) {
    if (!texture || paint.opacity == 0 || !finite(t)) return;
    Size q = quadSize;
    if (q.width == 0 && q.height == 0)
        q = rotated ? Size(source.size.height, source.size.width) : source.size;
    // These corners only bound the call. No points are stored, and that is how execute() knows to
    // draw the whole quad instead of a polygon.
    const Point corners[4] = {t.apply({0, 0}), t.apply({q.width, 0}), t.apply({q.width, q.height}),
                              t.apply({0, q.height})};
    Op op;
    op.kind = Op::Texture;
    op.texture = texture;
    op.rect = source;
    op.rotated = rotated;
    // Passed on as given, so 0 x 0 is resolved again when the call is drawn.
    op.quadSize = quadSize;
    op.transform = t;
    op.paint = paint;
    record(std::move(op), corners, 4, nullptr, 0);
}

void Canvas::drawTexturePolygon(const Texture2D* texture, const Rect& source, bool rotated,
                                const Size& quadSize, const AffineTransform& t, const Paint& paint,
                                const Point* localPolygon, std::size_t count) {
    if (!texture || !localPolygon || count < 3 || paint.opacity == 0 || !finite(t)) return;
    // The placed copy bounds the call and is gone afterwards; the local points are recorded, and
    // rasterTexture() applies t to them itself.
    std::vector<Point> placed(count);
    for (std::size_t k = 0; k < count; ++k) placed[k] = t.apply(localPolygon[k]);
    Op op;
    op.kind = Op::Texture;
    op.texture = texture;
    op.rect = source;
    op.rotated = rotated;
    op.quadSize = quadSize;
    op.transform = t;
    op.paint = paint;
    record(std::move(op), placed.data(), count, localPolygon, count);
}

Color4B Canvas::getPixel(int x, int y) const {
    // Recorded calls are not in m_pixels yet, so they are drawn before anything is read, even for
    // a position outside, which gives transparent black.
    flush();
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return {0, 0, 0, 0};
    const uint8_t* p = m_pixels.data() + (static_cast<std::size_t>(m_height - 1 - y) * m_width + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

std::vector<uint8_t> Canvas::takePixels() {
    flush();
    std::vector<uint8_t> out;
    // Hands over the buffer without copying. The canvas is left at 0 x 0 with no scissors, and
    // later drawing calls do nothing.
    out.swap(m_pixels);
    m_width = m_height = 0;
    m_scissors.clear();
    return out;
}

Image Canvas::toImage() const {
    flush();
    return Image::fromPremultiplied(m_pixels.data(), m_width, m_height);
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
