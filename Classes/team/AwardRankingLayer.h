#pragma once
// Tab 3 of the assault arena: the reward panel with the player's seat, the
// claim button (22014) and the table of reward bands (22013), band 0 in
// the highest filled row; at least seven rows, the bands in the lowest.

#include <json/json.h>

#include "engine/base/RefPtr.h"
#include "engine/base/Types.h"
#include "engine/base/Values.h"
#include "engine/nodes/Layer.h"
#include "engine/views/TableViewDataSource.h"
#include "engine/views/TableViewDelegate.h"

namespace engine {
class LabelTTF;
class Sprite;
class TableView;
class TableViewCell;
}
class BaseButton;
class InputMessage;
class MessageRoutes;

class AwardRankingLayer : public engine::Layer, public engine::TableViewDataSource, public engine::TableViewDelegate {
public:
    static constexpr int kAwardMsg = 22013;
    static constexpr int kClaimMsg = 22014;
    static constexpr int kMinCells = 7;
    static constexpr float kCellHeight = 45;
    static constexpr float kTableWidth = 303;
    static constexpr float kTableHeight = 195;
    // Seats from 1 to below this are shown as a number.
    static constexpr int kNoSeat = 9999;
    static constexpr const char* kClaimText = "领取奖励";
    static constexpr const char* kClaimedText = "已领取";

    ENGINE_CREATE_FUNC(AwardRankingLayer)
    bool init() override;
    void onEnter() override;
    void onExit() override;

    // 22013.
    void getAssaultAwardMsg(InputMessage* msg);
    void showData(const Json::Value& m);
    // The claim button: 22014.
    void onAwardBtnClicked(engine::Ref* sender, unsigned int event);
    // 22014.
    void onGetAssaultAwardMsg(InputMessage* msg);

    engine::Sprite* getPanel() const { return m_panel; }
    BaseButton* getClaimButton() const { return m_claim; }
    engine::LabelTTF* getClaimLabel() const { return m_claimLabel; }
    engine::LabelTTF* getSeatLabel() const { return m_seatLabel; }
    engine::TableView* getTable() const { return m_table; }
    int getBandCount() const { return m_count; }

    // Table view.
    engine::Size cellSizeForTable(engine::TableView* table) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, int idx) override;
    int numberOfCellsInTableView(engine::TableView* table) override;

    std::string typeName() const override { return "AwardRankingLayer"; }
    ~AwardRankingLayer() override;

private:
    static const MessageRoutes& routes();
    AwardRankingLayer() = default;
    void showClaimed();
    engine::Rect tableArea() const;

    engine::Size m_winSize;
    engine::Sprite* m_panel = nullptr;         // a child
    BaseButton* m_claim = nullptr;             // on the panel
    engine::LabelTTF* m_claimLabel = nullptr;  // on the panel, above the button
    engine::LabelTTF* m_seatLabel = nullptr;   // on the panel, from the first reply
    engine::RefPtr<engine::Dictionary> m_bands;  // index -> band record
    int m_count = 0;
    engine::TableView* m_table = nullptr;  // on the panel
};
