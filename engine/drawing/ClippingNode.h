#pragma once
// A node whose own drawing and whole subtree are clipped to a rectangle in
// its own space (its content box unless a rectangle is set). Clipping can
// be switched off. Nested clips intersect. See ScissorScope for the same
// clip in other nodes' draw() or visit().

#include "engine/nodes/Node.h"

namespace engine {

class ClippingNode : public Node {
public:
    // Clips to its content box.
    ENGINE_CREATE_FUNC(ClippingNode)
    static ClippingNode* create(const Rect& clipRect);

    // In the node's own space.
    void setClipRect(const Rect& rect);
    // The set rectangle, or the content box when none was set.
    Rect getClipRect() const;
    void setClippingEnabled(bool on) { m_clipping = on; }
    bool isClippingEnabled() const { return m_clipping; }

    void visit(RenderContext& ctx) override;
    std::string typeName() const override { return "ClippingNode"; }

private:
    Rect m_clipRect;
    bool m_hasClipRect = false;
    bool m_clipping = true;
};

} // namespace engine
