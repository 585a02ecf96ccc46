#pragma once
// The guidebook's card of one general, built from a 60101 reply
// ("m"."general"): the big card picture, three attributes, the introduction
// and the troop line. Openers push it with MainMenuLayer::addLayer(popup,
// false); its close button pops it.
//
// It takes the touches that begin above the bottom menu strip (y 60, or 98
// on a 568-point window) at kTouchPriority and swallows them, so the screen
// below reacts to nothing while the bottom menu stays usable.

#include "base/GameBackLayer.h"
#include "base/TouchPriority.h"

class InputMessage;
namespace Json {
class Value;
}

class PopUpInfoLayer : public GameBackLayer {
public:
    static constexpr int kTouchPriority = TouchPriority::kDialog;

    // Null when the popup cannot be made; a null message gives an empty card.
    static PopUpInfoLayer* create(InputMessage* message);

    bool onTouchBegan(engine::Touch* touch) override;

    engine::Node* getCardFrame() const { return m_cardFrame; }
    engine::Node* getTextPanel() const { return m_textPanel; }

    std::string typeName() const override { return "PopUpInfoLayer"; }

private:
    PopUpInfoLayer() = default;
    bool initWithGeneral(const Json::Value& general);

    engine::Node* m_cardFrame = nullptr;  // a child
    engine::Node* m_textPanel = nullptr;  // a child
};
