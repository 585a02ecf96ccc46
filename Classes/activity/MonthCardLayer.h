#pragma once
// The month card (tab 2 of the activity centre): bought once for gold, then
// a daily reward claimed on this page for as long as the server counts.
// The page is built from the server's 50240 reply: the remaining recharged
// gold, a line about the card's remaining time, the three daily rewards,
// the old and the current price, and the buy (50241) and claim (50242)
// buttons, each enabled only where the server says so.

#include <string>

#include <json/json.h>

#include "base/GameLayer.h"
#include "engine/base/RefPtr.h"
#include "engine/labels/LabelTTF.h"
#include "engine/sprites/Scale9Sprite.h"
#include "ui/BaseButton.h"
#include "ui/VariableLabelTTF.h"

class InputMessage;
class MessageRoutes;

class MonthCardLayer : public GameLayer {
public:
    static constexpr int kPageMsg = 50240;
    static constexpr int kBuyMsg = 50241;
    static constexpr int kClaimMsg = 50242;
    enum ButtonId { kBuyId = 0, kClaimId = 1 };

    // Sends 50240. Null when the page cannot be made.
    static MonthCardLayer* create();
    ~MonthCardLayer() override;

    void onEnter() override;
    void onExit() override;

    void getPageData(InputMessage* message);   // 50240
    void getBuyData(InputMessage* message);    // 50241
    void getClaimData(InputMessage* message);  // 50242
    // Both buttons: 1 claims, any other id buys.
    void pressBtn(engine::Ref* sender, unsigned int event);

    int getCardId() const { return m_cardId; }
    BaseButton* getBuyButton() const { return m_buyButton; }
    BaseButton* getClaimButton() const { return m_claimButton; }
    VariableLabelTTF* getTimeLine() const { return m_timeLine; }
    engine::LabelTTF* getGoldLabel() const { return m_goldLabel; }

    // The reply's "surplus" when it is a text, else "" (no running card).
    static std::string surplusOf(const Json::Value& m);

    std::string typeName() const override { return "MonthCardLayer"; }

private:
    static const MessageRoutes& routes();
    MonthCardLayer() = default;
    bool init() override;

    void build(const Json::Value& m);
    // The remaining-time line for the "surplus", its left end centred on x,
    // in place of the one on show.
    void showTimeLine(const std::string& surplus, float y);
    void addReward(const Json::Value& reward, const engine::Point& at, float textDrop);
    void enableButtons(const Json::Value& m);

    engine::RefPtr<engine::Scale9Sprite> m_frame;
    engine::RefPtr<engine::Node> m_content;
    engine::RefPtr<BaseButton> m_buyButton;
    engine::RefPtr<BaseButton> m_claimButton;
    int m_cardId = -1;
    engine::RefPtr<VariableLabelTTF> m_timeLine;
    engine::RefPtr<engine::LabelTTF> m_goldLabel;
};
