#include "engine/drawing/ScissorScope.h"

#include "engine/nodes/Node.h"
#include "engine/nodes/RenderContext.h"
#include "engine/render/Canvas.h"

namespace engine {

ScissorScope::ScissorScope(RenderContext& ctx, const Rect& rect) : m_canvas(ctx.canvas()) {
    push(ctx.transform(), rect);
}

ScissorScope::ScissorScope(RenderContext& ctx, const Node& node, const Rect& rect) : m_canvas(ctx.canvas()) {
    push(node.nodeToParentTransform().concat(ctx.transform()), rect);
}

ScissorScope::~ScissorScope() {
    if (m_canvas) m_canvas->popScissor();
}

Rect ScissorScope::targetRect(const AffineTransform& toTarget, const Rect& rect) { return toTarget.applyRect(rect); }

void ScissorScope::push(const AffineTransform& toTarget, const Rect& rect) {
    // The canvas pushes an empty clip for an empty or broken rectangle, so
    // the pop below always matches.
    if (m_canvas) m_canvas->pushScissor(targetRect(toTarget, rect));
}

} // namespace engine
