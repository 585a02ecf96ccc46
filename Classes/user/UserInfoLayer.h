#pragma once
// The player card under the role screen's tab bar, one per 11105 reply:
// name, level, nation, gold, silver, prestige with its rank, and stamina and
// energy with live countdowns to the next point and to full. A scrolling
// column of caption and value rows, no buttons.

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/labels/LabelTTF.h"
#include "engine/nodes/Layer.h"
#include "engine/views/ScrollView.h"
#include "ui/CountDownLabel.h"

class InputMessage;
class MessageRoutes;

class UserInfoLayer : public engine::Layer {
public:
    static constexpr int kStatusMsg = 39500;
    // Rows of the card, top to bottom.
    enum Value { kName, kLevel, kNation, kGold, kCopper, kPrestige, kStrength, kEnergy, kValueCount };
    enum Countdown { kNextStrength, kAllStrength, kNextEnergy, kAllEnergy, kCountdownCount };

    // The message is not read here; initUserInfo fills the card.
    static UserInfoLayer* create(InputMessage* message);
    bool init() override;
    void onEnter() override;
    void onExit() override;

    void initUserInfo(InputMessage* message);
    // 39500: the active-bonuses dialog over the hub.
    void popUpAddStatusDialog(InputMessage* message);
    // Id 0 the VIP screen, 1 asks for the active bonuses (39500).
    void createVipPowerLayer(engine::Ref* sender, unsigned int event);

    engine::LabelTTF* getValue(Value v) const { return m_values[v]; }
    CountDownLabel* getCountdown(Countdown c) const { return m_countdowns[c]; }
    engine::ScrollView* getScrollView() const { return m_view; }
    // Formed from "vipLevel" and shown nowhere yet.
    const std::string& getVipBadgeName() const { return m_vipBadge; }

    std::string typeName() const override { return "UserInfoLayer"; }

private:
    static const MessageRoutes& routes();
    UserInfoLayer() = default;

    engine::LabelTTF* m_values[kValueCount] = {};          // children
    CountDownLabel* m_countdowns[kCountdownCount] = {};    // children
    engine::ScrollView* m_view = nullptr;                  // a child
    std::string m_vipBadge;
};
