#pragma once
// The shared general picker: a list of generals sent by the server, one of
// which is chosen (single mode) or up to eight (multiple mode). It answers
// its opener with a notification and closes itself:
//   kRadioAnswerMsg     single: the chosen general id as text;
//   kMultipleAnswerMsg  multiple: an array of id texts in the order chosen.
// Its close button and kBackToBossListMsg close it without an answer.
//
// Openers: the formation detail (single; the picker receives 20015), the
// rank-up tab (single with a masked general; the picker receives 23006),
// the level-up tab (multiple, earlier choice through alreadySelectedID,
// filled with its 23021 reply) and the team list (single, filled with its
// 60010 reply). Create, set the mode, push it with
// MainMenuLayer::addLayer(picker, true), then send or fill.

#include <vector>

#include "base/GameBackLayer.h"
#include "base/GeneralRecords.h"
#include "engine/views/TableView.h"
#include "engine/views/TableViewDataSource.h"
#include "engine/views/TableViewDelegate.h"
#include "socket/RecordRows.h"

class GeneralUpgradeListBar;
class InputMessage;
class MessageRoutes;
class VariableLabelTTF;

class GeneralUpgradeLayer : public GameBackLayer, public engine::TableViewDataSource, public engine::TableViewDelegate {
public:
    static constexpr int kFormationListMsg = 20015;
    static constexpr int kRankUpListMsg = 23006;
    static constexpr int kMaxChosen = 8;
    static constexpr int kMinCells = 4;
    static constexpr float kCellHeight = 70;
    static constexpr int kNone = -1;
    static constexpr const char* kRadioAnswerMsg = "GENERAL_UPGRADE_RADIOBTN_MSG";
    static constexpr const char* kMultipleAnswerMsg = "GENERAL_UPGRADE_MULTIPLEBTN_MSG";
    enum Mode { kSingle = 0, kMultiple = 1 };
    enum { kEnsureId = 0, kAllId = 1 };

    // Single mode, no rows.
    ENGINE_CREATE_FUNC(GeneralUpgradeLayer)
    bool init() override;
    void onEnter() override;
    void onExit() override;

    // 0 single, 1 multiple (adds "一键勾选"); any other value changes nothing.
    void generalUpgrade(int mode);
    // Fills that come later leave this general out.
    void setMaskID(int generalId) { m_maskId = generalId; }
    // Multiple mode's earlier choice: decimal id texts; null or empty
    // changes nothing.
    void alreadySelectedID(engine::Array* ids);
    // Fills the list from "m"."generals"; also the handler of 20015 and 23006.
    void reflushFormation(InputMessage* msg);
    void cleanData();
    void showTableView(int n);

    // A row's choice control.
    void waitRadioBtnPressedMsg(engine::Ref* sender, unsigned int event);
    // "一键勾选".
    void allBtn(engine::Ref* sender = nullptr, unsigned int event = 0);
    // "确 定".
    void ensureBtnPress(engine::Ref* sender = nullptr, unsigned int event = 0);
    void waitMultipleButtonWarnMsg(engine::Ref* maxText);
    void waitBackToBossListMsg(engine::Ref* object);

    engine::Size cellSizeForTable(engine::TableView* table) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, int idx) override;
    int numberOfCellsInTableView(engine::TableView* table) override;
    void tableCellTouched(engine::TableView*, engine::TableViewCell*) override {}

    int getMode() const { return m_mode; }
    int getChosenId() const { return m_chosenId; }
    const std::vector<int>& getChosenIds() const { return m_chosenIds; }
    int getShownCount() const { return m_shownCount; }
    engine::TableView* getTable() const { return m_table; }
    VariableLabelTTF* getCountLabel() const { return m_countLabel; }
    VariableLabelTTF* getChosenLabel() const { return m_chosenLabel; }
    BaseButton* getEnsureButton() const { return m_ensureBtn; }
    BaseButton* getAllButton() const { return m_allBtn; }
    GeneralUpgradeListBar* rowAt(int idx) const;

    std::string typeName() const override { return "GeneralUpgradeLayer"; }
    ~GeneralUpgradeLayer() override;

private:
    static const MessageRoutes& routes();
    GeneralUpgradeLayer() = default;
    void showChosenLabel();
    void closeHeld();

    engine::Size m_win;
    int m_mode = kSingle;
    int m_chosenId = kNone;
    std::vector<int> m_chosenIds;
    int m_maskId = kNone;
    RecordRows m_rows{[](const Json::Value& g) { return GeneralRecords::generalRow(g, GeneralRecords::Source::Picker); }};
    int m_shownCount = 0;
    engine::TableView* m_table = nullptr;  // children
    VariableLabelTTF* m_countLabel = nullptr;
    VariableLabelTTF* m_chosenLabel = nullptr;
    BaseButton* m_ensureBtn = nullptr;
    BaseButton* m_allBtn = nullptr;
};
