#pragma once
// A layer filled with one colour. The colour is the node's colour, the alpha
// its opacity; the filled area is its content size (the window by default).

#include "engine/nodes/Layer.h"

namespace engine {

class LayerColor : public Layer {
public:
    ENGINE_CREATE_FUNC(LayerColor)
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);

    // Transparent black over the window.
    bool init() override;
    bool initWithColor(const Color4B& color);
    bool initWithColor(const Color4B& color, float width, float height);

    Color4B getColor4B() const;

    // Fills the content rectangle with the colour and opacity.
    void draw(RenderContext& ctx) override;

    std::string typeName() const override { return "LayerColor"; }
};

} // namespace engine
