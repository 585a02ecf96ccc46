#pragma once
// Base of the hub's full-screen feature screens: backdrop, title bar, bottom
// strip, close button and content panel, and a touch claim over the band
// above the bottom menu (touches in the strip below reach the menu).
//
// The parts are children kept in protected members that hold a reference
// each, so a subclass may replace, move, hide or remove any of them
// (engine::assignRetained keeps the counts right; a member may be null).

#include "base/GameLayer.h"

class BaseButton;
namespace engine {
class Sprite;
}

class GameBackLayer : public GameLayer {
public:
    static constexpr int kTouchPriority = -127;
    // Bottom of the claimed band, for the short and the tall design.
    static constexpr float kBandBottom = 60;
    static constexpr float kTallBandBottom = 98;

    bool init() override;

    // Claims touches in the band above the bottom strip.
    bool onTouchBegan(engine::Touch* touch) override;
    // MainMenuLayer::removeLayer(this).
    virtual void closeBtnPressed(engine::Ref* sender, unsigned int event);
    // Shows or hides the content panel.
    void setBgVisible(bool visible);

    // The band, in the layer's space, for the window size.
    static engine::Rect touchBand(const engine::Size& window);

    std::string typeName() const override { return "GameBackLayer"; }
    ~GameBackLayer() override;

protected:
    GameBackLayer() = default;

    engine::Sprite* m_background = nullptr;
    engine::Sprite* m_titleBar = nullptr;
    engine::Sprite* m_bottomStrip = nullptr;
    BaseButton* m_closeButton = nullptr;
    // A 300 x 302 nine-patch at first; any node will do.
    engine::Node* m_panel = nullptr;
};
