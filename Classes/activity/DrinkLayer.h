#pragma once
// The drink (welfare tab 6 of the activity centre). While the server says a
// drink is available (50250 "button" 1) the page shows a drink button and
// its effect; a tap plays the effect and claims the drink (50251), whose
// answer is toasted. Under the picture, two columns of the server's texts
// (each "list" entry one column, lines split at "|"; entries after the
// second are drawn over the second column).

#include <json/json.h>

#include "base/GameLayer.h"
#include "engine/base/RefPtr.h"
#include "engine/sprites/Sprite.h"

class BaseButton;
class InputMessage;
class MessageRoutes;

class DrinkLayer : public GameLayer {
public:
    static constexpr int kStateMsg = 50250;
    static constexpr int kDrinkMsg = 50251;
    static constexpr float kColumnOffset = 110;
    static constexpr float kLineGap = 15;
    static constexpr float kShrinkDelay = 0.5f;
    static constexpr float kStepSeconds = 0.5f;

    // Sends 50250. Null when the page cannot be made.
    static DrinkLayer* create();
    ~DrinkLayer() override;

    void onEnter() override;
    void onExit() override;

    void sendDrinkIsExistMsg();
    void sendDrinkMsg();
    void getDrinkIsExistMsg(InputMessage* message);  // 50250
    void getDrinkMsg(InputMessage* message);         // 50251
    // The drink button: the effect plays, 50251 goes out.
    void pressBtn(engine::Ref* sender = nullptr, unsigned int event = 0);
    // Shrinks the effect away.
    void disapear(float dt = 0);

    engine::Sprite* getEffect() const { return m_effect; }
    BaseButton* getDrinkButton() const { return m_button; }
    engine::Node* getTextNode() const { return m_texts; }

    std::string typeName() const override { return "DrinkLayer"; }

private:
    static const MessageRoutes& routes();
    DrinkLayer() = default;
    bool init() override;
    void showTexts(const Json::Value& m);

    engine::RefPtr<engine::Sprite> m_effect;
    engine::RefPtr<BaseButton> m_button;
    engine::RefPtr<engine::Node> m_texts;
};
