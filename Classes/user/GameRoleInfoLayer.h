#pragma once
// The role screen the head bar's avatar opens: a title, a one-tab bar
// ("角色信息") and under it the player card of the latest 11105 reply. At
// most one exists; getInstance hands out the living one.

#include "base/GameBackLayer.h"

class InputMessage;
class MessageRoutes;
class RadioViewLayer;

class GameRoleInfoLayer : public GameBackLayer {
public:
    static constexpr int kRoleMsg = 11105;
    static constexpr int kStatisticsMsg = 11106;
    static constexpr const char* kRadioGroup = "GAME_ROLE_INFO_LAYER_MSG";

    // The living page, or a new one (which asks for 11105); null when it
    // cannot be built.
    static GameRoleInfoLayer* getInstance();
    ~GameRoleInfoLayer() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;

    void addUI();
    // Replaces the content on show.
    void addLayer(engine::Node* layer);
    void sendRoleMsg(engine::Ref* sender);
    void sendStatisticsMsg(engine::Ref* sender);
    void getRoleMsg(InputMessage* message);
    void getStatisticsMsg(InputMessage* message);
    // 0 the card (11105), 1 the statistics (11106), 2 the encyclopedia tabs.
    void radioUIBtnCallBack(engine::Ref* sender, unsigned int event);

    engine::Node* getContent() const { return m_content; }
    RadioViewLayer* getTabBar() const { return m_tabBar; }

    std::string typeName() const override { return "GameRoleInfoLayer"; }

private:
    static const MessageRoutes& routes();
    GameRoleInfoLayer() = default;
    static GameRoleInfoLayer* s_instance;

    engine::Node* m_content = nullptr;   // a child
    RadioViewLayer* m_tabBar = nullptr;  // a child
};
