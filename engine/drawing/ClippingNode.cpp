/*
 * Wraps the base visit in a ScissorScope, so the node and its subtree draw clipped.
 */
#include "engine/drawing/ClippingNode.h"

#include "engine/drawing/ScissorScope.h"

namespace engine {

ClippingNode* ClippingNode::create(const Rect& clipRect) {
    ClippingNode* node = create();
    if (node) node->setClipRect(clipRect);
    return node;
}

void ClippingNode::setClipRect(const Rect& rect) {
    m_clipRect = rect;
    m_hasClipRect = true;
}

Rect ClippingNode::getClipRect() const {
    // Read at each visit, so without a set rectangle the clip follows later changes of content
    // size.
    return m_hasClipRect ? m_clipRect : Rect(0, 0, m_contentSize.width, m_contentSize.height);
}

void ClippingNode::visit(RenderContext& ctx) {
    if (!m_visible) return;
    if (!m_clipping) {
        Node::visit(ctx);
        return;
    }
    // Must stay a named local: a temporary would pop the clip before the base visit draws.
    ScissorScope clip(ctx, *this, getClipRect());
    Node::visit(ctx);
}

} // namespace engine
