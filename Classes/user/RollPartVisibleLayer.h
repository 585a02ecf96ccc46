#pragma once
// The guidebook's rolled-scroll strips: two strip pictures that move with
// the list in the opposite direction and wrap around, drawn clipped to a
// rectangle.

#include "base/GameLayer.h"

namespace engine {
class Sprite;
}

class RollPartVisibleLayer : public GameLayer {
public:
    static RollPartVisibleLayer* create(const engine::Rect& clip);

    // Moves both strips by dy and wraps them.
    void reflushBgPosition(float dy);
    void visit(engine::RenderContext& ctx) override;

    engine::Sprite* getStrip(int i) const { return i == 0 ? m_a : m_b; }
    const engine::Rect& getClipRect() const { return m_clip; }

    std::string typeName() const override { return "RollPartVisibleLayer"; }

private:
    RollPartVisibleLayer() = default;
    bool initWithRect(const engine::Rect& clip);

    engine::Sprite* m_a = nullptr;  // children
    engine::Sprite* m_b = nullptr;
    engine::Rect m_clip;
    engine::Size m_win;
};
