#pragma once
// The godly generals (tab 9 of the activity centre): the special generals
// the event's paid draw can yield, in a grid of up to twelve, the price of
// one draw and the war souls every draw brings. A general's picture asks
// for its card (60101) and opens the card popup on the hub; the draw button
// draws once (50291) and shows the server's text rising for 3 s; the info
// button shows the event's rules (50292).
//
// 60101 is also the guidebook's: the registry keeps both holders, the newest
// gets the reply, and leaving hands it back to the earlier one.

#include <json/json.h>

#include "base/GameLayer.h"
#include "engine/base/RefPtr.h"
#include "engine/sprites/Scale9Sprite.h"

class BaseButton;
class InputMessage;
class MessageRoutes;

class GodlyGeneralLayer : public GameLayer {
public:
    static constexpr int kListMsg = 50290;
    static constexpr int kDrawMsg = 50291;
    static constexpr int kRulesMsg = 50292;
    static constexpr int kCardMsg = 60101;
    static constexpr int kMaxGenerals = 12;
    static constexpr int kRows = 4;
    static constexpr float kBannerSeconds = 3;

    // Sends 50290. Null when the page cannot be made.
    static GodlyGeneralLayer* create();
    ~GodlyGeneralLayer() override;

    void onEnter() override;
    void onExit() override;

    void getGoldyGeneraListMsg(InputMessage* message);   // 50290
    void getGoldyGeneralMsg(InputMessage* message);      // 50291
    void getGoldyGeneralInfoMsg(InputMessage* message);  // 50292
    void getGoldyTuJianMsg(InputMessage* message);       // 60101

    // Builds the panel from the 50290 reply's "m".
    void showInfo(const Json::Value& m);
    // A general's picture: 60101 [its id].
    void pressGeneralBtn(engine::Ref* sender, unsigned int event);
    // 50291.
    void pressBtn(engine::Ref* sender = nullptr, unsigned int event = 0);
    // 50292.
    void pressInfoBtn(engine::Ref* sender = nullptr, unsigned int event = 0);
    // Removes the draw banner at the end of its rise.
    void actionEnd(engine::Node* node);

    engine::Scale9Sprite* getPanel() const { return m_panel; }

    std::string typeName() const override { return "GodlyGeneralLayer"; }

private:
    static const MessageRoutes& routes();
    GodlyGeneralLayer() = default;
    bool init() override;

    engine::RefPtr<engine::Scale9Sprite> m_panel;
};
