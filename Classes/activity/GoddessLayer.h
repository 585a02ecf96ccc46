#pragma once
// The goddess (tab 104 of the activity centre): a general offered for a
// limited time, with her name and troop, three attribute bars, her mood and
// description, today's and tomorrow's price, how many are left and how long
// the offer runs (50300). Taking her asks first (SecondSureDialog), then
// sends 50301; the reply closes the question.

#include <json/json.h>

#include "base/GameLayer.h"
#include "engine/base/RefPtr.h"
#include "ui/BaseButton.h"
#include "ui/GameLabelTTF.h"

class InputMessage;
class MessageRoutes;
class SecondSureDialog;

class GoddessLayer : public GameLayer {
public:
    static constexpr int kPageMsg = 50300;
    static constexpr int kTakeMsg = 50301;

    // Sends 50300. Null when the page cannot be made.
    static GoddessLayer* create();
    ~GoddessLayer() override;

    void onEnter() override;
    void onExit() override;

    void reloadLayerData(InputMessage* message);  // 50300
    void ownGoddess(InputMessage* message);       // 50301
    // The take button: the question on the hub.
    void ownBtnClick(engine::Ref* sender, unsigned int event = 0);
    // The question's OK: 50301.
    void secondSure();

    // value x 100 / maximum within 0..100; 0 for a maximum of 0 or less.
    static float barPercent(int value, int maximum);

    GameLabelTTF* getCountLabel() const { return m_countLabel; }
    BaseButton* getTakeButton() const { return m_takeButton; }
    BaseButton* getCaptionButton() const { return m_captionButton; }
    SecondSureDialog* getDialog() const;
    engine::Node* getContent() const { return m_content; }

    std::string typeName() const override { return "GoddessLayer"; }

private:
    static const MessageRoutes& routes();
    GoddessLayer() = default;
    bool init() override;
    void build(const Json::Value& m);
    void addAttribute(const Json::Value& goddess, int row, float y);
    void showCount(int count);
    void forgetDialog(bool close);

    engine::RefPtr<engine::Node> m_content;
    engine::RefPtr<GameLabelTTF> m_countLabel;
    engine::RefPtr<BaseButton> m_takeButton;
    engine::RefPtr<BaseButton> m_captionButton;
    engine::RefPtr<SecondSureDialog> m_dialog;
    engine::Point m_countAt;
};
