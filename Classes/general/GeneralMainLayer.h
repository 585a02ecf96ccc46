#pragma once
// General training: one general's level-up (PromoteLayer), rank-up
// (EvolveLayer) and break-out (BreakOutLayer) tabs with the copper and
// gold counters. Only the general detail opens it:
//
//   GeneralMainLayer* screen = GeneralMainLayer::create(id, tab);  // 1, 2, 3
//   screen->maskBtn(2);                                             // optional
//   MainMenuLayer::addLayer(screen, true);
//
// Each tab press builds a fresh tab layer, which asks the server for its
// data. Leaving the scene posts kClosedMsg, so the detail below reloads
// its general.

#include "base/GameBackLayer.h"

namespace engine {
class LabelTTF;
class Sprite;
}
class MessageRoutes;
class RadioButton;

class GeneralMainLayer : public GameBackLayer {
public:
    // Tab button ids; create's tab numbers are these plus one.
    enum { kLevelUpTab = 0, kRankUpTab = 1, kBreakOutTab = 2, kTabCount = 3 };
    // The rebirth page: no tab button carries its id.
    static constexpr int kRebirthTab = 3;
    static constexpr const char* kRefreshCoinMsg = "REFLUSH_COIN_MSG";
    static constexpr const char* kClosedMsg = "Talent_Layer_Reflesh_Msg";

    // Tab 2 rank-up, 3 break-out, any other level-up. Null when the base fails.
    static GeneralMainLayer* create(int generalId, int tab);
    bool init(int generalId, int tab);
    void onEnter() override;
    void onExit() override;

    // 2: hides rank-up, break-out takes its place; 3 or 4: hides break-out;
    // any other value: hides level-up, rank-up and break-out move left.
    void maskBtn(int n);
    // Replaces the open tab's layer; null only removes it.
    void addLayer(engine::Node* layer);
    // Reads copper and gold again.
    void reflushCoin(engine::Ref* object = nullptr);
    // The tab buttons' handler.
    void selectLayer(engine::Ref* sender, unsigned int event);

    int getGeneralID() const { return m_generalId; }
    engine::Node* getContent() const { return m_content; }
    RadioButton* getTabButton(int id) const;
    engine::Sprite* getCopperIcon() const { return m_copperIcon; }
    engine::Sprite* getGoldIcon() const { return m_goldIcon; }
    engine::LabelTTF* getCopperLabel() const { return m_copperLabel; }
    engine::LabelTTF* getGoldLabel() const { return m_goldLabel; }

    std::string typeName() const override { return "GeneralMainLayer"; }
    ~GeneralMainLayer() override;

private:
    static const MessageRoutes& routes();
    GeneralMainLayer() = default;
    void openTab(int id);
    // Counter icon at `at`, its amount 2 points right of it.
    void placeCounter(engine::Sprite* icon, engine::LabelTTF* amount, const engine::Point& at);

    int m_generalId = 0;
    engine::Point m_centre;
    engine::Node* m_content = nullptr;  // children
    RadioButton* m_tabs[kTabCount] = {};
    engine::Sprite* m_copperIcon = nullptr;
    engine::Sprite* m_goldIcon = nullptr;
    engine::LabelTTF* m_copperLabel = nullptr;
    engine::LabelTTF* m_goldLabel = nullptr;
};
