#pragma once
// Base of the hub's full-screen feature screens: backdrop, title bar, bottom
// strip, close button and content panel, and a touch claim over the band
// above the bottom menu (touches in the strip below reach the menu).
//
// The parts are children kept in protected holders (engine::RefPtr), so a
// subclass may replace, move, hide or remove any of them by assigning the
// holder; a holder may be empty.
//
// The hub and the team button sit above this folder, so they come in through
// two seams that AppDelegate::installSeams installs: the close route takes the
// screen off the hub (MainMenuLayer::removeLayer), the team button factory
// makes the floating team button (TeamButtonLayer). Without a close route the
// close button does nothing; without a factory no team button is added.

#include <functional>

#include "base/GameLayer.h"
#include "base/TouchPriority.h"
#include "engine/base/RefPtr.h"
#include "engine/sprites/Sprite.h"
#include "ui/BaseButton.h"


class GameBackLayer : public GameLayer {
public:
    static constexpr int kTouchPriority = TouchPriority::kScreen;
    // Bottom of the claimed band, for the short and the tall design.
    static constexpr float kBandBottom = 60;
    static constexpr float kTallBandBottom = 98;

    using CloseRoute = std::function<void(GameLayer* screen)>;
    static void setCloseRoute(CloseRoute route);
    // The team button, blinking when asked; null when it cannot be made.
    using TeamButtonFactory = std::function<engine::Node*(bool blinking)>;
    static void setTeamButtonFactory(TeamButtonFactory factory);

    bool init() override;

    // Claims touches in the band above the bottom strip.
    bool onTouchBegan(engine::Touch* touch) override;
    // The close route with this screen.
    virtual void closeBtnPressed(engine::Ref* sender, unsigned int event);
    // Shows or hides the content panel.
    void setBgVisible(bool visible);

    // The band, in the layer's space, for the window size.
    static engine::Rect touchBand(const engine::Size& window);

    std::string typeName() const override { return "GameBackLayer"; }
    ~GameBackLayer() override;

protected:
    GameBackLayer() = default;
    // Puts panel in the content panel's place (z 0, at position); null only
    // removes the old one.
    void replacePanel(engine::Node* panel, const engine::Point& position);
    // A title of a sprite frame over the title bar: on the bar's x, its
    // centre half its own height plus `lift` above the bar's centre, z 1.
    // Null without the bar or the frame.
    engine::Sprite* addTitle(const char* frame, float lift = 3);

    engine::RefPtr<engine::Sprite> m_background;
    engine::RefPtr<engine::Sprite> m_titleBar;
    engine::RefPtr<engine::Sprite> m_bottomStrip;
    engine::RefPtr<BaseButton> m_closeButton;
    // A 300 x 302 nine-patch at first; any node will do.
    engine::RefPtr<engine::Node> m_panel;

private:
    static CloseRoute s_closeRoute;
    static TeamButtonFactory s_teamButtonFactory;
};
