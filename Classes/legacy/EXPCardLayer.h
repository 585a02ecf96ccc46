#pragma once
// The player's EXP cards (23032) in rows of the general picker, with up to
// eight ticked by hand or with "一键勾选" and thrown away with "丢弃" in one
// request (23033), after which the list loads again. A plain layer to embed
// in a screen: no frame, title or close button, and no create function (an
// embedding screen makes it with new and init).

#include <vector>

#include "base/GeneralRecords.h"
#include "engine/nodes/Layer.h"
#include "engine/views/TableView.h"
#include "engine/views/TableViewDataSource.h"
#include "engine/views/TableViewDelegate.h"
#include "socket/RecordRows.h"

namespace engine {
class LabelTTF;
}
class BaseButton;
class GeneralUpgradeListBar;
class InputMessage;
class MessageRoutes;

class EXPCardLayer : public engine::Layer, public engine::TableViewDataSource, public engine::TableViewDelegate {
public:
    static constexpr int kListMsg = 23032;
    static constexpr int kDiscardMsg = 23033;
    static constexpr int kMaxTicked = 8;
    static constexpr int kMinCells = 4;
    static constexpr float kRowHeight = 70;
    enum { kTickAllId = 1, kDiscardId = 2 };

    EXPCardLayer() = default;
    ~EXPCardLayer() override;
    // The buttons and the count; sends 23032.
    bool init() override;
    void onEnter() override;
    void onExit() override;

    void sendMsgGetList();
    void getListMsg(InputMessage* msg);     // 23032
    void getDiscardMsg(InputMessage* msg);  // 23033
    void pressBtn(engine::Ref* sender, unsigned int event);
    // A row's check box changed.
    void rowCallback(engine::Ref* sender, unsigned int event);
    void waitMultipleButtonWarnMsg(engine::Ref* maxText);

    engine::Size cellSizeForTable(engine::TableView* table) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, int idx) override;
    int numberOfCellsInTableView(engine::TableView* table) override;
    void tableCellTouched(engine::TableView*, engine::TableViewCell*) override {}

    int getCardCount() const { return m_cardCount; }
    const std::vector<int>& getSelectedIds() const { return m_selected; }
    engine::TableView* getTable() const { return m_table; }
    engine::LabelTTF* getCountLabel() const { return m_countLabel; }
    BaseButton* getTickAllButton() const { return m_tickAllBtn; }
    BaseButton* getDiscardButton() const { return m_discardBtn; }
    GeneralUpgradeListBar* rowAt(int idx) const;

    std::string typeName() const override { return "EXPCardLayer"; }

private:
    static const MessageRoutes& routes();
    engine::Size m_win;
    RecordRows m_rows{[](const Json::Value& g) { return GeneralRecords::generalRow(g, GeneralRecords::Source::Picker); }};
    engine::TableView* m_table = nullptr;  // children
    int m_cardCount = 0;
    engine::Size m_tableSize{299, 290};
    std::vector<int> m_selected;
    engine::LabelTTF* m_countLabel = nullptr;
    BaseButton* m_tickAllBtn = nullptr;
    BaseButton* m_discardBtn = nullptr;
};
