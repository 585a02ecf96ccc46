#pragma once
// The assault arena: three tabs (rank rewards, the opponent list, the
// leaderboards) over one content node that holds the tab shown, and a help
// button (22007). Drawn up to window height/2 + 130.

#include "base/PartVisibleLayer.h"

class BaseButton;
class InputMessage;
class MessageRoutes;

class AssaultMainLayer : public PartVisibleLayer {
public:
    static constexpr int kInfoMsg = 22007;
    // Tab ids.
    enum { kOpponentsTab = 0, kLeaderboardTab = 1, kRewardsTab = 3 };
    static constexpr float kClipAboveCentre = 130;

    ENGINE_CREATE_FUNC(AssaultMainLayer)
    bool init() override;
    void onEnter() override;
    void onExit() override;

    // A tab button: the tab of its id, built anew.
    void pressButton(engine::Ref* sender, unsigned int event);
    // The help button: "ShowDuGuideMsg", then 22007.
    void pressExplainBtn(engine::Ref* sender, unsigned int event);
    // 22007: the help popup.
    void getAssaultInfoMsg(InputMessage* msg);

    int getCurrentTab() const { return m_tab; }
    engine::Node* getContent() const { return m_content; }
    // The tab button of an id (0, 1, 3), or null.
    BaseButton* getTabButton(int id) const;
    BaseButton* getHelpButton() const { return m_help; }

    std::string typeName() const override { return "AssaultMainLayer"; }

private:
    static const MessageRoutes& routes();
    AssaultMainLayer() = default;
    void showTab(int id);
    void addTab(int id, const char* normal, const char* selected, float x, float frameStretch);

    engine::Node* m_content = nullptr;  // a child
    BaseButton* m_tabs[3] = {};         // children, left to right
    BaseButton* m_help = nullptr;       // a child
    int m_tab = kOpponentsTab;
};
