#pragma once
// The beauty-general exchange (welfare tab 10 of the activity centre): one
// special general as a large card, offered for the assault points the
// player earns in the arena. The server decides the offer and whether it
// can be taken (22011); the exchange (22012) is toasted and the offer asked
// for again, which rebuilds the page.

#include <json/json.h>

#include "base/GameLayer.h"
#include "engine/base/RefPtr.h"

class BaseButton;
class InputMessage;
class MessageRoutes;

class SexyGeneralLayer : public GameLayer {
public:
    static constexpr int kOfferMsg = 22011;
    static constexpr int kExchangeMsg = 22012;
    // Scores above this show in units of ten thousand ("万").
    static constexpr int kPlainScoreMax = 9999;

    // Sends 22011. Null when the page cannot be made.
    static SexyGeneralLayer* create();
    ~SexyGeneralLayer() override;

    void onEnter() override;
    void onExit() override;

    void sendWJDHInfoMsg(engine::Ref* sender = nullptr);
    void sendWJDHMsg(engine::Ref* sender = nullptr);
    void getWJDHInfoMsg(InputMessage* message);  // 22011
    void getWJDHMsg(InputMessage* message);      // 22012
    // Empties the page and builds it from the offer's "m".
    void showInfo(const Json::Value& m);
    // The exchange button: 22012.
    void pressBtn(engine::Ref* sender = nullptr, unsigned int event = 0);

    // "%d" up to 9999, else "%0.4f万" of score / 10000.
    static std::string scoreText(int score);
    // "讨伐积分%0.1f万" of the price / 10000.
    static std::string priceText(int price);

    engine::Node* getContent() const { return m_content; }
    BaseButton* getExchangeButton() const { return m_exchangeButton; }
    BaseButton* getPlateButton() const { return m_plateButton; }

    std::string typeName() const override { return "SexyGeneralLayer"; }

private:
    static const MessageRoutes& routes();
    SexyGeneralLayer() = default;
    bool init() override;
    void addCard(const Json::Value& m, const engine::Point& at);

    engine::RefPtr<engine::Node> m_content;
    BaseButton* m_exchangeButton = nullptr;  // in the content
    BaseButton* m_plateButton = nullptr;     // in the content
};
