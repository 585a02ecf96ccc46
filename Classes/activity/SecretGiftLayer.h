#pragma once
// The gift packs, a hub screen of its own (bottom-menu entry 7, and the
// divine-weapon screen when its activation token is missing). The server
// decides the offer (50310): status 1 a message only, 2 the first gift pack
// (recharge, buy, and a view of the divine weapons it unlocks), 3 an
// ordinary pack with its title and up to four items; any other status
// changes nothing. Buying (50311) shows the server's message and asks for
// the offer again; the help button asks for the help text (50312).
//
// While in the scene it takes every touch above the bottom menu's strip
// that no button of its own takes (priority kTouchPriority, swallowing), so
// nothing below reacts while the bottom menu stays the way out. It keeps
// the head bar above it (z kHeadZ); the bottom menu puts the bar back when
// it opens another entry.

#include "base/GameLayer.h"
#include "base/TouchPriority.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Selectors.h"
#include "engine/sprites/Scale9Sprite.h"

class BaseButton;
class InputMessage;
class MessageRoutes;
namespace Json {
class Value;
}

class SecretGiftLayer : public GameLayer {
public:
    static constexpr int kOfferMsg = 50310;
    static constexpr int kBuyMsg = 50311;
    static constexpr int kHelpMsg = 50312;
    static constexpr int kTouchPriority = TouchPriority::kScreen;
    // The panels' buttons sit one above the screen's own touch.
    static constexpr int kButtonPriority = TouchPriority::kDialog;
    static constexpr int kHeadZ = 10;
    static constexpr int kMaxItems = 4;
    enum Status { kFirstPanel = 0, kMessage = 1, kFirstPack = 2, kOrdinaryPack = 3 };

    // Sends 50310. Null when the screen cannot be made.
    static SecretGiftLayer* create();
    ~SecretGiftLayer() override;

    void onEnter() override;
    void onExit() override;
    // Every touch above the bottom menu's strip is its own.
    bool onTouchBegan(engine::Touch* touch) override;

    void getGiftData(InputMessage* message);      // 50310
    void getBuyGiftData(InputMessage* message);   // 50311
    void getGiftHelpData(InputMessage* message);  // 50312

    // RechargeLayer::create() with the head bar hidden; this screen goes.
    void pressRecharge(engine::Ref* sender, unsigned int event);
    // 50311.
    void pressBuy(engine::Ref* sender, unsigned int event);
    // WeaponMainLayer::create(); this screen goes.
    void pressView(engine::Ref* sender, unsigned int event);
    // 50312.
    void pressHelp(engine::Ref* sender, unsigned int event);

    engine::Scale9Sprite* getPanel() const { return m_panel; }
    // The status of the panel on show (kFirstPanel before the first offer).
    int getPanelStatus() const { return m_panelStatus; }

    std::string typeName() const override { return "SecretGiftLayer"; }

private:
    static const MessageRoutes& routes();
    SecretGiftLayer() = default;
    bool init() override;

    // The panel's picture 5 points taller than it is, at the centre + (0, dy),
    // in place of the one on show.
    engine::Scale9Sprite* showPanel(const char* image, float dy, int status);
    void showMessage(const Json::Value& m);
    void showFirstPack(const Json::Value& data);
    void showOrdinaryPack(const Json::Value& data);
    // A panel button: fires on any release inside, above the screen's touch.
    BaseButton* addPanelButton(engine::Node* parent, const char* normal, const char* pressed, const engine::Point& at,
                               engine::SEL_EventHandler handler);

    int m_touchPriority = kTouchPriority;
    engine::RefPtr<engine::Scale9Sprite> m_panel;
    int m_panelStatus = kFirstPanel;
};
