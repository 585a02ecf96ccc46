#pragma once
// Small pixel helpers shared by the texture and the canvas code.

#include <cstddef>
#include <cstdint>

namespace engine::pixelops {

// round(a * b / 255) for a, b in 0..255, exact.
inline uint8_t mulDiv255(unsigned a, unsigned b) {
    unsigned t = a * b + 128;
    return static_cast<uint8_t>((t + (t >> 8)) >> 8);
}

// Straight RGBA to premultiplied, `count` pixels; src and dst may be the same.
inline void premultiply(const uint8_t* src, uint8_t* dst, std::size_t count) {
    for (std::size_t i = 0; i < count * 4; i += 4) {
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
