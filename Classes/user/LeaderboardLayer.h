/*
 * Declares a layer that is data source and delegate of its own table, so the list's rows come
 * straight from the records the layer keeps. Requests go out by tab number, replies come back
 * through the message route, and the cell methods read what the last reply stored.
 */
#pragma once
// The leaderboards' tab bar (level, prestige and, past the "jingying"
// level, collection), the list of one tab's top players (60150) and the
// player's own rank with its "查看" button.

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/base/Values.h"
#include "engine/nodes/Layer.h"
#include "engine/views/TableView.h"
#include "engine/views/TableViewDataSource.h"
#include "engine/views/TableViewDelegate.h"

class InputMessage;
class BaseButton;
class MessageRoutes;
class RadioViewLayer;
namespace Json {
class Value;
}

class LeaderboardLayer : public engine::Layer, public engine::TableViewDataSource, public engine::TableViewDelegate {
public:
    static constexpr int kListMsg = 60150;
    static constexpr const char* kRadioGroup = "LeaderboardLayerMsg";
    // Also the step of the scroll offset in pressViewBtn, so cells and scrolling must share it.
    static constexpr float kRowHeight = 60;
    // Fewest cells the table gets; missing rows become empty cells below the last rank.
    static constexpr int kMinRows = 4;
    // Shown when the player's id isn't in the received list, whatever its length.
    static constexpr const char* kOutsideText = "你在100名之外，请继续努力";

    static LeaderboardLayer* create();
    bool init() override;
    void onEnter() override;
    void onExit() override;

    void getLeaderboardInfo(int tab);
    void sendLeaderboardListMsg(const std::string& tab);
    void getLeaderboardListMsg(InputMessage* message);
    void showLeaderboardInfo(const Json::Value& m);
    void pressBtn(engine::Ref* sender, unsigned int event);
    void pressViewBtn(engine::Ref* sender, unsigned int event);

    engine::Size cellSizeForTable(engine::TableView* table) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, int idx) override;
    int numberOfCellsInTableView(engine::TableView* table) override;

    // Null until a reply with at least one row, and again after a tab press.
    engine::TableView* getListView() const { return m_list; }
    RadioViewLayer* getTabBar() const { return m_tabBar; }
    engine::Node* getContainer() const { return m_container; }
    BaseButton* getViewButton() const { return m_viewButton; }
    int getTab() const { return m_tab; }
    int getOwnRank() const { return m_ownRank; }

    std::string typeName() const override { return "LeaderboardLayer"; }

private:
    static const MessageRoutes& routes();
    LeaderboardLayer() = default;

    engine::Size m_win;
    engine::Node* m_container = nullptr;     // a child
    engine::TableView* m_list = nullptr;     // in the container
    BaseButton* m_viewButton = nullptr;      // in the container
    RadioViewLayer* m_tabBar = nullptr;      // a child
    // Entries in the last reply that had any, without the padding cells.
    int m_rowCount = 0;
    // Counts from 1, one more than the tab button's id.
    int m_tab = 1;
    // 0 while the player isn't in the list.
    int m_ownRank = 0;
    // Not part of the node tree, so the layer holds this reference itself to keep the records for
    // cells built later.
    engine::RefPtr<engine::Dictionary> m_rows;
};
