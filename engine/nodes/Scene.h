#pragma once
// The root of the running tree. Like a layer, it ignores the anchor for its
// position and covers the window.

#include "engine/nodes/Node.h"

namespace engine {

class Scene : public Node {
public:
    ENGINE_CREATE_FUNC(Scene)
    Scene();
    bool init() override;
    std::string typeName() const override { return "Scene"; }
};

} // namespace engine
