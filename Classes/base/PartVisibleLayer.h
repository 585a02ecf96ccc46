#pragma once
// Base of the hub's screens drawn only below the head bar: backdrop and
// bottom strip, drawing clipped to a band from the bottom of the window, and
// a touch claim over the part between the bottom menu and the head bar.

#include "base/GameLayer.h"
#include "base/TouchPriority.h"
#include "engine/base/RefPtr.h"
#include "engine/sprites/Sprite.h"


class PartVisibleLayer : public GameLayer {
public:
    static constexpr int kTouchPriority = TouchPriority::kScreen;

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

    engine::RefPtr<engine::Sprite> m_background;
    engine::RefPtr<engine::Sprite> m_bottomStrip;
    // The window size at initialisation.
    engine::Size m_winSize;

private:
    float m_clipHeight = 0;
};
