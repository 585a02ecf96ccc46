#pragma once
// Clips drawing to a rectangle for as long as the scope lives: the
// rectangle is turned into target pixels and pushed on the canvas's scissor
// stack (intersected with the clip already there), and popped when the
// scope ends. The scissor is axis-aligned: under rotation it is the
// rectangle's bounding box on the target.
//
// Two places to open one:
//   - inside draw() (or anywhere ctx.transform() is the node's own):
//       ScissorScope clip(ctx, rectInNodeSpace);
//   - in a visit() override, before the base visit(), where ctx.transform()
//     is still the parent's:
//       ScissorScope clip(ctx, *this, rectInNodeSpace);
//       Node::visit(ctx);
// Without a canvas a scope does nothing.

#include "engine/base/Types.h"

namespace engine {

class Canvas;
class Node;
class RenderContext;

class ScissorScope {
public:
    // `rect` in the space ctx.transform() maps from.
    ScissorScope(RenderContext& ctx, const Rect& rect);
    // `rect` in node's own space; ctx.transform() is node's parent's.
    ScissorScope(RenderContext& ctx, const Node& node, const Rect& rect);
    ~ScissorScope();
    ScissorScope(const ScissorScope&) = delete;
    ScissorScope& operator=(const ScissorScope&) = delete;

    // The rectangle in target pixels under `toTarget` (its bounding box).
    static Rect targetRect(const AffineTransform& toTarget, const Rect& rect);

private:
    void push(const AffineTransform& toTarget, const Rect& rect);
    Canvas* m_canvas = nullptr;
};

} // namespace engine
