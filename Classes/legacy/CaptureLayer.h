#pragma once
// The card-flip treasure hunt: six face-down cards. A tap turns the tapped
// card for a free flip (24002 ["0"]), "仙人相助" turns a card chosen at
// random for a paid help (24002 ["1"]); the server draws the reward and the
// turned card shows "银币%d" with the silver won. 24001 keeps the counts.
// No screen constructs it: there is no create function.

#include <functional>

#include "base/PartVisibleLayer.h"
#include "engine/base/RefPtr.h"
#include "engine/labels/LabelTTF.h"
#include "engine/sprites/Scale9Sprite.h"
#include "socket/InputMessage.h"
#include "ui/BaseButton.h"

class MessageRoutes;

class CaptureLayer : public PartVisibleLayer {
public:
    static constexpr int kCountsMsg = 24001;
    static constexpr int kDiceMsg = 24002;
    static constexpr int kCardCount = 6;
    static constexpr int kVipCountTag = 1000;
    static constexpr float kCardSeconds = 0.1f;
    static constexpr const char* kCardBack = "MainView/0009_0008.png";
    static constexpr const char* kCardFace = "MainView/0009_0009.png";

    // A uniform draw of a non-negative integer; the card timer takes it
    // modulo 6, plus 1.
    using RandomSource = std::function<unsigned int()>;

    CaptureLayer();
    ~CaptureLayer() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;

    void setRandomSource(RandomSource source) { m_random = std::move(source); }

    void sendCapture(engine::Ref* sender = nullptr, unsigned int event = 0);
    void reflushData(InputMessage* msg);  // 24001
    void getDiceMsg(InputMessage* msg);   // 24002
    void setCardFlag(engine::Ref* card, unsigned int event);
    void godHelpAction(engine::Ref* sender = nullptr, unsigned int event = 0);
    void findBtnAction(engine::Ref* sender = nullptr, unsigned int event = 0);
    void sendDiceMsg(engine::Ref* sender = nullptr, unsigned int event = 0);
    void updatePic(float dt);
    void stopAction(float dt = 0);
    void resultAction(engine::Node* card);
    void objectReset(engine::Node* card);
    void setBtnUse();
    void setCardPicInit();
    void rechargeLayer(engine::Ref* sender = nullptr, unsigned int event = 0);

    BaseButton* getHelpButton() const { return m_helpBtn; }
    BaseButton* getCard(int id) const;
    int getChosenCard() const { return m_chosen; }
    int getPickedCard() const { return m_picked; }
    bool isPaidMode() const { return m_paid; }
    int getFlipsLeft() const { return m_flipsLeft; }
    int getHelpsLeft() const { return m_helpsLeft; }
    bool isTurning() const { return m_turning; }
    int getCountReplies() const { return m_countReplies; }
    engine::LabelTTF* getFreeLabel() const { return m_freeCount; }
    engine::LabelTTF* getPriceLabel() const { return m_price; }
    engine::LabelTTF* getHelpsLabel() const { return m_helps; }

    std::string typeName() const override { return "CaptureLayer"; }

private:
    static const MessageRoutes& routes();
    void stopTimers();
    // A new, enabled help button in the old one's place.
    void replaceHelpButton();
    BaseButton* makeHelpButton();
    // A label of size 11 with its left edge at x on the line y.
    engine::LabelTTF* addText(const std::string& text, float x, float y,
                              const engine::Color3B& colour = engine::colors::white);
    // Puts label right after `after`.
    static void follow(engine::LabelTTF* label, const engine::LabelTTF* after);

    engine::RefPtr<engine::Scale9Sprite> m_frame;
    engine::RefPtr<engine::LabelTTF> m_freeCount;
    engine::RefPtr<engine::LabelTTF> m_vipCount;
    engine::RefPtr<engine::LabelTTF> m_price;
    engine::RefPtr<engine::LabelTTF> m_priceUnit;
    engine::RefPtr<engine::LabelTTF> m_helps;
    engine::RefPtr<engine::LabelTTF> m_helpsUnit;
    engine::RefPtr<BaseButton> m_helpBtn;
    engine::Point m_helpPlace;
    int m_chosen = 1;
    int m_picked = 0;
    bool m_paid = false;
    int m_flipsLeft = 0;
    int m_helpsLeft = 0;
    engine::RefPtr<InputMessage> m_lastDice;
    int m_countReplies = 0;
    bool m_turning = false;
    RandomSource m_random;
};
