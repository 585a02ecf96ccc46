#pragma once
// The items that fit one equipment slot of a general (39107), with the one
// the slot holds chosen at first. Confirming a different item announces it
// (kChosenMsg, the id as text) and closes the list; an item another general
// wears is confirmed in a dialog first. The general detail sends the wear
// request.

#include <string>

#include "base/EquipRecords.h"
#include "base/GameBackLayer.h"
#include "engine/views/TableView.h"
#include "engine/views/TableViewDataSource.h"
#include "engine/views/TableViewDelegate.h"
#include "socket/RecordRows.h"

class EquipmentListBar;
class InputMessage;
class VariableLabelTTF;

class EquipmentListLayer : public GameBackLayer, public engine::TableViewDataSource, public engine::TableViewDelegate {
public:
    static constexpr const char* kChosenMsg = "EQUIPMENT_LIST_LAYER_MSG";
    static constexpr int kNone = -1;
    // The worn id of an empty slot.
    static constexpr int kEmptySlot = -2;
    static constexpr int kMinCells = 4;
    static constexpr float kCellHeight = 70;

    ENGINE_CREATE_FUNC(EquipmentListLayer)
    bool init() override;

    // Shows the candidates of a 39107 reply for slot 1-8; wornId is the
    // slot's item (kEmptySlot for none).
    void showList(InputMessage* reply, int slot, int wornId);
    // A row's radio choice.
    void waitRadioBtnPressedMsg(engine::Ref* sender, unsigned int event);
    // "确 定".
    void pressEnsureBtn(engine::Ref* sender = nullptr, unsigned int event = 0);
    // The confirm dialog's "确   定" for an item worn elsewhere.
    void pressDialogEnsureBtn(engine::Ref* sender, unsigned int event);

    engine::Size cellSizeForTable(engine::TableView* table) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, int idx) override;
    int numberOfCellsInTableView(engine::TableView* table) override;
    void tableCellTouched(engine::TableView*, engine::TableViewCell*) override {}

    int getSelectedId() const { return m_selectedId; }
    int getCurrentId() const { return m_currentId; }
    bool isWornElsewhere() const { return m_wornElsewhere; }
    const std::string& getGeneralName() const { return m_generalName; }
    engine::TableView* getTable() const { return m_table; }
    VariableLabelTTF* getCounter() const { return m_counter; }
    VariableLabelTTF* getHint() const { return m_hint; }
    BaseButton* getEnsureButton() const { return m_ensureBtn; }
    EquipmentListBar* rowAt(int idx) const;

    std::string typeName() const override { return "EquipmentListLayer"; }
    ~EquipmentListLayer() override;

private:
    EquipmentListLayer() = default;
    void announceAndClose();

    engine::Point m_centre;
    int m_selectedId = kNone;
    int m_currentId = kNone;
    bool m_wornElsewhere = false;
    RecordRows m_rows{&EquipRecords::candidateEquipRow};
    std::string m_generalName;
    std::string m_selectedName;
    VariableLabelTTF* m_counter = nullptr;  // children
    VariableLabelTTF* m_hint = nullptr;
    engine::TableView* m_table = nullptr;
    BaseButton* m_ensureBtn = nullptr;
};
