#pragma once
// What a node's visit() and draw() see: the target canvas and the transform
// from the node's space to target pixels. The renderer fills it per frame.

#include <vector>

#include "engine/base/Types.h"

namespace engine {

class Canvas;

class RenderContext {
public:
    explicit RenderContext(Canvas* canvas, const AffineTransform& root = AffineTransform::identity())
        : m_canvas(canvas), m_transform(root) {}

    Canvas* canvas() const { return m_canvas; }
    // Node space -> target pixels for the node being drawn.
    const AffineTransform& transform() const { return m_transform; }

    void pushTransform(const AffineTransform& nodeToParent) {
        m_stack.push_back(m_transform);
        m_transform = nodeToParent.concat(m_transform);
    }
    void popTransform() {
        if (!m_stack.empty()) {
            m_transform = m_stack.back();
            m_stack.pop_back();
        }
    }

private:
    Canvas* m_canvas;
    AffineTransform m_transform;
    std::vector<AffineTransform> m_stack;
};

} // namespace engine
