#pragma once
// Placing the parts of a screen: a child at a point of its parent with its
// anchor, added in one call. A null child (a picture that cannot be made)
// is skipped, so a screen shows what it can.

#include <string>

#include "engine/base/Types.h"
#include "engine/labels/LabelTTF.h"
#include "engine/nodes/Node.h"

class NodePlacer {
public:
    // The child at (x, y) with the anchor, added to parent; returns it (null for null).
    template <class T>
    static T* add(engine::Node* parent, T* child, float x, float y, const engine::Point& anchor = engine::Point(0.5f, 0.5f)) {
        if (!child || !parent) return child;
        child->setAnchorPoint(anchor);
        child->setPosition(x, y);
        parent->addChild(child);
        return child;
    }
    // A "Thonburi" label of the size, placed the same way.
    static engine::LabelTTF* label(engine::Node* parent, const std::string& text, float size, float x, float y,
                                   const engine::Point& anchor = engine::Point(0.5f, 0.5f)) {
        return add(parent, engine::LabelTTF::create(text, "Thonburi", size), x, y, anchor);
    }
};
