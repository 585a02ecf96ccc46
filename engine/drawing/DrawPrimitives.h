#pragma once
// Shapes drawn at once into the target of a render context, in the space
// that ctx.transform() maps from (a node's own space inside its draw()).
// For draw() overrides that add a stroke or a box to what a node draws.
// Colours are straight alpha; nothing happens without a canvas.

#include <cstddef>

#include "engine/base/Types.h"

namespace engine {

class RenderContext;

class DrawPrimitives {
public:
    // A line `widthInPixels` target pixels wide whatever the scale (a
    // hairline stays one pixel), square ends at the end points.
    static void drawLine(RenderContext& ctx, const Point& from, const Point& to, const Color4B& color,
                         float widthInPixels = 1.0f);
    // A band `2 * radius` wide in local units, ending flat at the end points.
    static void drawSegment(RenderContext& ctx, const Point& from, const Point& to, float radius,
                            const Color4B& color);
    static void drawSolidRect(RenderContext& ctx, const Rect& rect, const Color4B& color);
    // Even-odd fill.
    static void drawSolidPolygon(RenderContext& ctx, const Point* points, std::size_t count, const Color4B& color);
    // A disc as a polygon fine enough for its size on the target.
    static void drawDot(RenderContext& ctx, const Point& centre, float radius, const Color4B& color);
};

} // namespace engine
