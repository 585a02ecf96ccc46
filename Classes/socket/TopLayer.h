#pragma once
// A full-window layer that takes and swallows every touch before anything
// else for as long as it is in the scene, so nothing below can be touched.

#include "engine/nodes/Layer.h"

class TopLayer : public engine::Layer {
public:
    ENGINE_CREATE_FUNC(TopLayer)
    bool init() override;
    bool onTouchBegan(engine::Touch* touch) override;
    std::string typeName() const override { return "TopLayer"; }
};
