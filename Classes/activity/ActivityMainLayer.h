#pragma once
// The activity centre: a full hub screen with a bar of activity tabs and
// the page of the chosen tab. Kind 0 shows the activities, any other kind
// the welfare side; the tabs shown come from the switches of the player
// data at login and do not change while the screen lives.
//
// One page at a time: choosing another tab removes the old page (it leaves
// the scene and lets its message ids go) before the new one is made, so two
// pages that share ids never hold them together. Pages come from
// ActivityPageTable, the ranking tabs (200 + i) from the player data's
// "activity_tops"; a tab without a page leaves the page area empty.

#include <string>
#include <vector>

#include "base/GameBackLayer.h"
#include "engine/base/RefPtr.h"
#include "engine/nodes/Layer.h"

class RadioViewLayer;

class ActivityMainLayer : public GameBackLayer {
public:
    static constexpr int kActivityKind = 0;
    static constexpr int kWelfareKind = 1;
    static constexpr int kWelfareDefaultTab = 3;
    static constexpr int kLoginGiftTab = 8;
    static constexpr int kUpgradeGiftTab = 7;
    static constexpr int kRankingTabBase = 200;
    static constexpr const char* kRadioGroup = "ActivityMainLayerMsg";
    static constexpr const char* kSelectedImage = "MainView/0012_0151.png";
    static constexpr float kBarWidth = 255;
    static constexpr float kCellWidth = 65;
    // Tabs wholly visible in the bar before it has to start scrolled.
    static constexpr int kTabsInView = 5;

    // tab 0 asks for the kind's default. Null when the screen cannot be made.
    static ActivityMainLayer* create(int kind, int tab);
    ~ActivityMainLayer() override;

    using GameBackLayer::init;
    virtual bool init(int kind, int tab);
    void onEnter() override;
    void onExit() override;

    // The tabs' callback: opens the page of the button's id.
    void sendUserInit(engine::Ref* sender, unsigned int event);

    int getKind() const { return m_kind; }
    int getCurrentTab() const { return m_currentTab; }
    int getDefaultTab() const { return m_defaultTab; }
    // The ids of the tabs on the bar, in bar order.
    const std::vector<int>& getShownTabs() const { return m_shownTabs; }
    engine::Layer* getPageContainer() const { return m_pageContainer; }
    // The page on show, or null.
    GameLayer* getPage() const;
    RadioViewLayer* getTabBar() const { return m_tabBar; }

    std::string typeName() const override { return "ActivityMainLayer"; }

private:
    ActivityMainLayer() = default;

    struct Tab {
        int id;
        std::string image;
        bool shown;
    };
    // The tab table of the kind, with the switches read.
    std::vector<Tab> buildTabs() const;
    float topFrameBase() const;
    void addTitle(float base);
    void addTabBar(const std::vector<Tab>& tabs, float base, float stripHeight);
    // Opens the page of a tab id (the tab handler's work).
    void openTab(int tabId);
    GameLayer* createPage(int tabId) const;
    bool isKnownTab(int tabId) const;

    engine::RefPtr<engine::Layer> m_pageContainer;
    int m_currentTab = -1;
    int m_kind = kActivityKind;
    int m_defaultTab = 0;
    std::vector<int> m_shownTabs;
    RadioViewLayer* m_tabBar = nullptr;  // a child
};
