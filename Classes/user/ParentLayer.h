#pragma once
// The prestige screen: tab 0 shows the prestige title page (11110) with
// silver investment (11113, once per cool-down) and the rate re-roll
// (11112); tab 1 shows the official posts.

#include "base/GameBackLayer.h"

class InputMessage;
class CountDownLabel;
class MessageRoutes;
class RadioButton;
namespace engine {
class ScrollView;
}

class ParentLayer : public GameBackLayer {
public:
    static constexpr int kPrestigeMsg = 11110;
    static constexpr int kReRollMsg = 11112;
    static constexpr int kInvestMsg = 11113;
    static constexpr const char* kRadioGroup = "PRESTIGE_LAYER_MSG";
    enum Button { kInvestButton = 1, kRefreshButton = 2 };

    static ParentLayer* create();
    bool init() override;
    void onEnter() override;
    void onExit() override;

    void sendPrestigeMsg(engine::Ref* sender, unsigned int event);
    void prestigeMsg(InputMessage* message);
    engine::ScrollView* prestigeLayer(InputMessage* message);
    void addLayer(engine::Node* layer);
    void createOfficialLayer(engine::Ref* sender, unsigned int event);
    void sendInvestMsg(engine::Ref* sender, unsigned int event);
    void InvestMsg(InputMessage* message);
    void sendReflushInvest(engine::Ref* sender, unsigned int event);
    void getMsgReflush(InputMessage* message);
    // The cool-down reached zero: a new, enabled invest button.
    void setButtonWork(engine::Ref* sender);

    engine::Node* getPage() const { return m_page; }
    BaseButton* getInvestButton() const { return m_investButton; }
    engine::Node* getPageContainer() const { return m_pageContainer; }
    CountDownLabel* getCountdown() const { return m_countdown; }
    RadioButton* getTab(int id) const { return id == 0 ? m_tab0 : m_tab1; }
    bool isPanelVisible() const;

    std::string typeName() const override { return "ParentLayer"; }

private:
    static const MessageRoutes& routes();
    ParentLayer() = default;
    BaseButton* pageButton(const char* caption, int id, engine::SEL_EventHandler handler);

    engine::Node* m_page = nullptr;           // a child
    engine::Node* m_goldIcon = nullptr;       // in the page
    BaseButton* m_investButton = nullptr;     // in the page
    engine::Node* m_pageContainer = nullptr;  // in the page
    CountDownLabel* m_countdown = nullptr;    // in the page
    RadioButton* m_tab0 = nullptr;            // children
    RadioButton* m_tab1 = nullptr;
};
