#pragma once
// A node that draws shapes recorded on it, every frame, in its own space,
// in the order they were added; then calls its draw hook, if any, with the
// render context (ctx.transform() is the node's own, so DrawPrimitives and
// the canvas can be used directly). The node's opacity multiplies the
// shapes' alpha. clear() forgets the shapes.

#include <functional>
#include <vector>

#include "engine/nodes/Node.h"

namespace engine {

class DrawNode : public Node {
public:
    using DrawHook = std::function<void(RenderContext&)>;

    ENGINE_CREATE_FUNC(DrawNode)

    // widthInPixels target pixels wide (see DrawPrimitives::drawLine).
    void drawLine(const Point& from, const Point& to, const Color4B& color, float widthInPixels = 1.0f);
    // 2 * radius wide in local units.
    void drawSegment(const Point& from, const Point& to, float radius, const Color4B& color);
    void drawDot(const Point& centre, float radius, const Color4B& color);
    // Even-odd fill; fewer than three points draw nothing.
    void drawPolygon(const std::vector<Point>& points, const Color4B& fillColor);
    void clear();
    std::size_t getShapeCount() const { return m_shapes.size(); }

    // Called after the shapes; an empty hook removes it.
    void setDrawHook(DrawHook hook) { m_hook = std::move(hook); }

    void draw(RenderContext& ctx) override;
    std::string typeName() const override { return "DrawNode"; }

private:
    struct Shape {
        enum Kind { Line, Segment, Dot, Polygon } kind = Line;
        std::vector<Point> points;
        float size = 0;  // line width, segment or dot radius
        Color4B color;
    };
    std::vector<Shape> m_shapes;
    DrawHook m_hook;
};

} // namespace engine
