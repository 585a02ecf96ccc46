#pragma once
// Small pixel helpers shared by the texture and the canvas code.

#include <cstddef>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine::pixelops {

// round(a * b / 255) for a, b in 0..255, exact.
inline uint8_t mulDiv255(unsigned a, unsigned b) {
    unsigned t = a * b + 128;
    return static_cast<uint8_t>((t + (t >> 8)) >> 8);
}

// Straight RGBA to premultiplied, `count` pixels; src and dst may be the same.
inline void premultiply(const uint8_t* src, uint8_t* dst, std::size_t count) {
    std::size_t i = 0;
#if defined(__SSE2__)
    // Four pixels at a time: rgb times alpha, alpha times 255, each rounded
    // by x / 255 = (x + 128) * 257 >> 16 (exact for products of two bytes).
    const __m128i zero = _mm_setzero_si128();
    const __m128i alphaLane = _mm_setr_epi16(0, 0, 0, -1, 0, 0, 0, -1);
    const __m128i full = _mm_set1_epi16(255);
    const __m128i half = _mm_set1_epi16(128), m257 = _mm_set1_epi16(257);
    auto two = [&](__m128i px) {
        const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(px, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
        const __m128i m = _mm_or_si128(_mm_andnot_si128(alphaLane, a), _mm_and_si128(alphaLane, full));
        return _mm_mulhi_epu16(_mm_add_epi16(_mm_mullo_epi16(px, m), half), m257);
    };
    for (; i + 16 <= count * 4; i += 16) {
        const __m128i px = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        const __m128i lo = two(_mm_unpacklo_epi8(px, zero)), hi = two(_mm_unpackhi_epi8(px, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; i < count * 4; i += 4) {
        unsigned a = src[i + 3];
        dst[i] = mulDiv255(src[i], a);
        dst[i + 1] = mulDiv255(src[i + 1], a);
        dst[i + 2] = mulDiv255(src[i + 2], a);
        dst[i + 3] = static_cast<uint8_t>(a);
    }
}

// Premultiplied RGBA back to straight; a transparent pixel becomes (0, 0, 0, 0).
inline void unpremultiply(const uint8_t* src, uint8_t* dst, std::size_t count) {
    for (std::size_t i = 0; i < count * 4; i += 4) {
        unsigned a = src[i + 3];
        if (a == 255) {
            dst[i] = src[i];
            dst[i + 1] = src[i + 1];
            dst[i + 2] = src[i + 2];
        } else if (a == 0) {
            dst[i] = dst[i + 1] = dst[i + 2] = 0;
        } else {
            for (int c = 0; c < 3; ++c) {
                unsigned v = (src[i + c] * 255u + a / 2) / a;
                dst[i + c] = static_cast<uint8_t>(v > 255 ? 255 : v);
            }
        }
        dst[i + 3] = static_cast<uint8_t>(a);
    }
}

// Luma with the weights (0.299, 0.587, 0.114), rounded.
inline uint8_t grey(unsigned r, unsigned g, unsigned b) {
    return static_cast<uint8_t>((19595u * r + 38470u * g + 7471u * b + 32768u) >> 16);
}

} // namespace engine::pixelops
