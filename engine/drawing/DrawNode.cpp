/*
 * Records shapes as plain data in local units and replays them through DrawPrimitives at each
 * draw. Recording needs no render context, and the transform and opacity are applied only at
 * replay, so changing them needs no new recording.
 */
#include "engine/drawing/DrawNode.h"

#include "engine/drawing/DrawPrimitives.h"
#include "engine/render/PixelOps.h"

namespace engine {

void DrawNode::drawLine(const Point& from, const Point& to, const Color4B& color, float widthInPixels) {
    m_shapes.push_back({Shape::Line, {from, to}, widthInPixels, color});
}

void DrawNode::drawSegment(const Point& from, const Point& to, float radius, const Color4B& color) {
    m_shapes.push_back({Shape::Segment, {from, to}, radius, color});
}

void DrawNode::drawDot(const Point& centre, float radius, const Color4B& color) {
    m_shapes.push_back({Shape::Dot, {centre}, radius, color});
}

void DrawNode::drawPolygon(const std::vector<Point>& points, const Color4B& fillColor) {
    // Dropped at recording, so getShapeCount does not grow.
    if (points.size() < 3) return;
    m_shapes.push_back({Shape::Polygon, points, 0, fillColor});
}

void DrawNode::clear() { m_shapes.clear(); }

void DrawNode::draw(RenderContext& ctx) {
    for (const Shape& s : m_shapes) {
        Color4B c = s.color;
        // The recorded colour stays untouched. Alpha 128 at opacity 128 draws at about 64.
        c.a = pixelops::mulDiv255(c.a, m_opacity);
        if (c.a == 0) continue;
        switch (s.kind) {
        case Shape::Line: DrawPrimitives::drawLine(ctx, s.points[0], s.points[1], c, s.size); break;
        case Shape::Segment: DrawPrimitives::drawSegment(ctx, s.points[0], s.points[1], s.size, c); break;
        case Shape::Dot: DrawPrimitives::drawDot(ctx, s.points[0], s.size, c); break;
        case Shape::Polygon: DrawPrimitives::drawSolidPolygon(ctx, s.points.data(), s.points.size(), c); break;
        }
    }
    // Runs after the loop, so a hook may clear or add shapes without upsetting the iteration;
    // additions show from the next draw.
    if (m_hook) {
        // A hook may replace itself; run a copy.
        DrawHook hook = m_hook;
        hook(ctx);
    }
}

} // namespace engine
