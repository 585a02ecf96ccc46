#pragma once
// The generals screen: three tabs over one list. The generals tab (23001)
// shows every owned general; a portrait opens its detail
// (GeneralEquipmentLayer) paging through the list, the formation button the
// formation list. The war-souls tab (23002) shows the souls held of each
// kind and recruits a general from them (23003). The sale tab embeds
// GeneralSellLayer.
//
// The list keeps its scroll offset while a detail or the formation list is
// open over it and reloads at that offset when the detail leaves
// (kReloadMsg); a level-up or rank-up elsewhere (kUpgradedMsg) drops it.

#include "base/GameBackLayer.h"
#include "base/GeneralRecords.h"
#include "engine/base/RefPtr.h"
#include "engine/views/TableView.h"
#include "engine/views/TableViewDataSource.h"
#include "engine/views/TableViewDelegate.h"
#include "socket/RecordRows.h"

class GeneralAndDraugListBar;
class GeneralSellLayer;
class InputMessage;
class MessageRoutes;

class General : public GameBackLayer, public engine::TableViewDataSource, public engine::TableViewDelegate {
public:
    static constexpr int kListMsg = 23001;
    static constexpr int kSoulsMsg = 23002;
    static constexpr int kRecruitMsg = 23003;
    static constexpr int kMinCells = 4;
    static constexpr float kCellWidth = 299;
    static constexpr float kCellHeight = 68;
    static constexpr const char* kReloadMsg = "GENERAL_REFLESH_MSG";
    static constexpr const char* kUpgradedMsg = "GENERAL_UPGRADE_MSG";
    static constexpr const char* kCloseMsg = "closeNotice_Msg";
    enum Mode { kGeneralsTab = 0, kSoulsTab = 1, kSaleTab = 2 };

    // The generals tab; requests 23001.
    ENGINE_CREATE_FUNC(General)
    bool init() override;
    void onEnter() override;
    void onExit() override;

    void sendGeneralListMsg(engine::Array* args);
    void refleshGeneralListMsg();
    void sendDraugListMsg(engine::Array* args);
    void refleshDraugListMsg();
    // [general id]
    void sendRecruitMsg(engine::Array* args);
    void getGeneralListMsg(InputMessage* msg);  // 23001
    void getDraugListMsg(InputMessage* msg);    // 23002
    void getRecruitMsg(InputMessage* msg);      // 23003

    // The three tabs, by the pressed button's id.
    void pressRadioBtn(engine::Ref* sender, unsigned int event);
    // A row's formation or recruit button (sender: the row).
    void pressRowBtn(engine::Ref* row, unsigned int event);
    // A general's portrait (sender: the portrait button).
    void pressPortrait(engine::Ref* sender, unsigned int event);
    void waitRefleshMsg(engine::Ref* object);
    void waitUpgradeMsg(engine::Ref* object);
    void waitCloseMsg(engine::Ref* object);
    // Not reached by any button: the store's general recruit page.
    void collectGeneralBtnPressed(engine::Ref* sender = nullptr, unsigned int event = 0);

    // The list for count rows, at the saved offset when one is kept.
    void reLoadTableView(int count);

    engine::Size cellSizeForTable(engine::TableView* table) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, int idx) override;
    int numberOfCellsInTableView(engine::TableView* table) override;
    void tableCellTouched(engine::TableView*, engine::TableViewCell*) override {}

    int getMode() const { return m_mode; }
    engine::TableView* getTable() const { return m_table; }
    const engine::Point& getSavedOffset() const { return m_savedOffset; }
    GeneralSellLayer* getSalePanel() const { return m_salePanel; }
    int getRowCount() const { return m_rowCount; }
    // The row shown in built cell idx, null when none.
    GeneralAndDraugListBar* rowAt(int idx) const;

    std::string typeName() const override { return "General"; }
    ~General() override;

private:
    static const MessageRoutes& routes();
    General() = default;
    void clear();
    void keepOffset();

    int m_mode = kGeneralsTab;
    engine::Point m_centre;
    engine::TableView* m_table = nullptr;  // a child
    engine::Point m_savedOffset;
    GeneralSellLayer* m_salePanel = nullptr;  // a child
    RecordRows m_generals{[](const Json::Value& g) { return GeneralRecords::generalRow(g, GeneralRecords::Source::List); }};
    RecordRows m_souls{&GeneralRecords::warSoulRow};
    RecordRows* m_rows = &m_generals;  // the list shown
    int m_rowCount = 0;
};
