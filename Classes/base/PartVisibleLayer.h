#pragma once
// Base of the hub's screens drawn only below the head bar: backdrop and
// bottom strip, drawing clipped to a band from the bottom of the window, and
// a touch claim over the part between the bottom menu and the head bar.

#include "base/GameLayer.h"

namespace engine {
class Sprite;
}

class PartVisibleLayer : public GameLayer {
public:
    static constexpr int kTouchPriority = -127;

    bool init() override;

    bool onTouchBegan(engine::Touch* touch) override;
    // Draws itself and its children only below the clip height (window
    // coordinates).
    void visit(engine::RenderContext& ctx) override;

    // Height of the drawn band from the bottom of the window; H/2 + 110 unless
    // a subclass sets another.
    float getClipHeight() const { return m_clipHeight; }

    // The claimed rectangle for the window size.
    static engine::Rect touchRect(const engine::Size& window);

    std::string typeName() const override { return "PartVisibleLayer"; }
    ~PartVisibleLayer() override;

protected:
    PartVisibleLayer() = default;
    void setClipHeight(float height) { m_clipHeight = height; }

    engine::Sprite* m_background = nullptr;   // retained
    engine::Sprite* m_bottomStrip = nullptr;  // retained
    // The window size at initialisation.
    engine::Size m_winSize;

private:
    float m_clipHeight = 0;
};
