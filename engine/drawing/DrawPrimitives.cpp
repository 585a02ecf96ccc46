/*
 * Maps local points through the context's transform and hands them to the canvas. Segments and
 * dots are first built as polygons in local units and go through drawSolidPolygon, so they scale
 * and turn with the node. Lines transform only their end points, which keeps their width in target
 * pixels.
 */
#include "engine/drawing/DrawPrimitives.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/nodes/RenderContext.h"
#include "engine/render/Canvas.h"

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;

// False for NaN and infinity in either coordinate.
bool finitePoint(const Point& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// Target pixels per local unit (the geometric mean of the two axes).
float pixelScale(const AffineTransform& t) { return std::sqrt(std::fabs(t.a * t.d - t.b * t.c)); }

} // namespace

void DrawPrimitives::drawLine(RenderContext& ctx, const Point& from, const Point& to, const Color4B& color,
                              float widthInPixels) {
    Canvas* canvas = ctx.canvas();
    if (!canvas || !finitePoint(from) || !finitePoint(to)) return;
    const AffineTransform& t = ctx.transform();
    canvas->drawLine(t.apply(from), t.apply(to), color, widthInPixels);
}

void DrawPrimitives::drawSegment(RenderContext& ctx, const Point& from, const Point& to, float radius,
                                 const Color4B& color) {
    // Written as a negation so that a NaN radius is refused too.
    if (!(radius > 0) || !std::isfinite(radius) || !finitePoint(from) || !finitePoint(to)) return;
    Point d = to - from;
    float len = d.length();
    // Coinciding end points give no direction, and the division below would be by zero.
    if (!(len > 0)) return;
    // Offsets in local units, so the band scales and turns with the node.
    Point n(-d.y / len * radius, d.x / len * radius);
    // Corners run round the outline; crossing them would fill a bow tie. From (0, 0) to (10, 0)
    // with radius 2, n is (0, 2) and the corners are (0, 2), (10, 2), (10, -2), (0, -2).
    Point quad[4] = {from + n, to + n, to - n, from - n};
    drawSolidPolygon(ctx, quad, 4, color);
}

void DrawPrimitives::drawSolidRect(RenderContext& ctx, const Rect& rect, const Color4B& color) {
    Canvas* canvas = ctx.canvas();
    if (!canvas) return;
    canvas->fillRect(rect, ctx.transform(), color);
}

void DrawPrimitives::drawSolidPolygon(RenderContext& ctx, const Point* points, std::size_t count,
                                      const Color4B& color) {
    Canvas* canvas = ctx.canvas();
    if (!canvas || !points || count < 3) return;
    std::vector<Point> placed(count);
    const AffineTransform& t = ctx.transform();
    for (std::size_t i = 0; i < count; ++i) {
        // One bad point drops the whole polygon, since nothing is filled until every point has
        // been placed.
        if (!finitePoint(points[i])) return;
        placed[i] = t.apply(points[i]);
    }
    canvas->fillPolygon(placed, color);
}

void DrawPrimitives::drawDot(RenderContext& ctx, const Point& centre, float radius, const Color4B& color) {
    if (!(radius > 0) || !std::isfinite(radius) || !finitePoint(centre)) return;
    // About one vertex per two pixels of rim, within sane bounds.
    float rimPixels = 2 * kPi * radius * pixelScale(ctx.transform());
    // Radius 10 at scale 2 has a rim of about 125.7 pixels, giving 62 vertices. Radius 1 at scale
    // 1 would give 3 and is raised to 12.
    int n = std::clamp(static_cast<int>(rimPixels / 2), 12, 256);
    std::vector<Point> pts(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(n);
        pts[static_cast<std::size_t>(i)] = {centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)};
    }
    drawSolidPolygon(ctx, pts.data(), pts.size(), color);
}

} // namespace engine
