/*
 * Small value types for points, sizes, rectangles, colours and 2-D affine transforms. Geometry
 * starts at zero, colours start as white and a transform starts as the identity. The arithmetic
 * and transform operations return new values and leave their operands alone. Transforms are
 * chained with concat(), undone with inverted() and applied to points or to whole rectangles.
 */
#pragma once
// Plain geometry and colour values.

#include <cmath>
#include <cstdint>

namespace engine {

struct Point {
    float x = 0, y = 0;
    constexpr Point() = default;
    constexpr Point(float x_, float y_) : x(x_), y(y_) {}
    Point operator+(const Point& o) const { return {x + o.x, y + o.y}; }
    Point operator-(const Point& o) const { return {x - o.x, y - o.y}; }
    Point operator*(float s) const { return {x * s, y * s}; }
    // Exact float comparison with no tolerance: values that differ by a rounding error are
    // unequal, and a point with a NaN coordinate is unequal even to itself.
    bool operator==(const Point& o) const { return x == o.x && y == o.y; }
    bool operator!=(const Point& o) const { return !(*this == o); }
    float length() const { return std::sqrt(x * x + y * y); }
    float distance(const Point& o) const { return (*this - o).length(); }
};

struct Size {
    float width = 0, height = 0;
    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    bool operator==(const Size& o) const { return width == o.width && height == o.height; }
    bool operator!=(const Size& o) const { return !(*this == o); }
};

struct Rect {
    Point origin;
    Size size;
    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    float getMinX() const { return origin.x; }
    float getMaxX() const { return origin.x + size.width; }
    float getMidX() const { return origin.x + size.width / 2; }
    float getMinY() const { return origin.y; }
    float getMaxY() const { return origin.y + size.height; }
    float getMidY() const { return origin.y + size.height / 2; }
    // Edges count as inside.
    bool containsPoint(const Point& p) const {
        // Rect(0, 0, 10, 10) contains (10, 10), so a point on the shared edge of two adjoining
        // rectangles is in both. The size is taken as non-negative: with a width of -5 getMaxX()
        // lies below getMinX() and no point passes.
        return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
    }
    bool intersectsRect(const Rect& r) const {
        // Tests for a gap on either axis and negates it. The comparisons are strict, so touching
        // counts: Rect(0, 0, 10, 10) and Rect(10, 0, 5, 5) intersect because 10 < 10 is false.
        return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY() ||
                 r.getMaxY() < getMinY());
    }
    bool operator==(const Rect& o) const { return origin == o.origin && size == o.size; }
};

struct Color3B {
    uint8_t r = 255, g = 255, b = 255;
    constexpr Color3B() = default;
    constexpr Color3B(uint8_t r_, uint8_t g_, uint8_t b_) : r(r_), g(g_), b(b_) {}
    bool operator==(const Color3B& o) const { return r == o.r && g == o.g && b == o.b; }
    bool operator!=(const Color3B& o) const { return !(*this == o); }
};

struct Color4B {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr Color4B() = default;
    constexpr Color4B(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_) : r(r_), g(g_), b(b_), a(a_) {}
    bool operator==(const Color4B& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};

namespace colors {
constexpr Color3B white{255, 255, 255};
constexpr Color3B black{0, 0, 0};
constexpr Color3B red{255, 0, 0};
constexpr Color3B green{0, 255, 0};
constexpr Color3B blue{0, 0, 255};
constexpr Color3B yellow{255, 255, 0};
constexpr Color3B gray{166, 166, 166};
} // namespace colors

// 2-D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct AffineTransform {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    static AffineTransform identity() { return {}; }
    Point apply(const Point& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // The transform that applies this first, then t.
    AffineTransform concat(const AffineTransform& t) const {
        // Order matters. A scale by 2 followed by a move of 5 in x gives tx = 0 * 1 + 0 * 0 + 5 =
        // 5, so x = 1 maps to 7; the move followed by the scale gives tx = 5 * 2 = 10, so x = 1
        // maps to 12.
        return {a * t.a + b * t.c, a * t.b + b * t.d, c * t.a + d * t.c, c * t.b + d * t.d,
                tx * t.a + ty * t.c + t.tx, tx * t.b + ty * t.d + t.ty};
    }
    AffineTransform inverted() const {
        float det = a * d - b * c;
        // A flattening transform, such as a scale of 0 on one axis, has no inverse; the identity
        // is returned and the division by zero avoided.
        if (det == 0) return {};
        float id = 1.0f / det;
        // With scale 2 and tx = 10, det is 4 and id 0.25, so a becomes 0.5 and tx becomes (0 - 2 *
        // 10) * 0.25 = -5: x = 1 maps to 12, and 12 * 0.5 - 5 is 1 again.
        return {d * id, -b * id, -c * id, a * id, (c * ty - d * tx) * id, (b * tx - a * ty) * id};
    }
    Rect applyRect(const Rect& r) const;
};

inline Rect AffineTransform::applyRect(const Rect& r) const {
    // All four corners are needed, since a rotation can make any of them the extreme. A quarter
    // turn (a = 0, b = 1, c = -1, d = 0) takes Rect(0, 0, 4, 2) to x from -2 to 0 and y from 0 to
    // 4, giving Rect(-2, 0, 2, 4).
    Point p[4] = {apply({r.getMinX(), r.getMinY()}), apply({r.getMaxX(), r.getMinY()}),
                  apply({r.getMinX(), r.getMaxY()}), apply({r.getMaxX(), r.getMaxY()})};
    float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
    for (auto& q : p) {
        minX = std::fmin(minX, q.x); maxX = std::fmax(maxX, q.x);
        minY = std::fmin(minY, q.y); maxY = std::fmax(maxY, q.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

} // namespace engine
