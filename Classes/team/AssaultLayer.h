#pragma once
// Tab 0 of the assault arena: the player's energy and arena score and the
// server's list of opponents (22003), each row with its challenge button
// (22006, played by the hub's battle route). The list is asked again when a
// battle starts ("ASSAULT_LAYER_MSG"); the energy label follows
// "REFLESH_ASSAULT_LAYER_MSG". The protection purchase (22010) and the
// reload are operations without a control on this screen.

#include "engine/base/RefPtr.h"
#include "engine/base/Types.h"
#include "engine/base/Values.h"
#include "engine/nodes/Layer.h"
#include "engine/views/TableViewDataSource.h"
#include "engine/views/TableViewDelegate.h"

namespace engine {
class LabelTTF;
class TableView;
class TableViewCell;
}
class InputMessage;
class MessageRoutes;

class AssaultLayer : public engine::Layer, public engine::TableViewDataSource, public engine::TableViewDelegate {
public:
    static constexpr int kListMsg = 22003;
    static constexpr int kChallengeMsg = 22006;
    static constexpr int kProtectMsg = 22010;
    static constexpr int kMinCells = 4;
    static constexpr float kCellHeight = 110;
    static constexpr float kTableWidth = 303;
    static constexpr float kTableHeight = 220;
    // Children of a filled cell stand this much higher.
    static constexpr float kRowRaise = 58;
    static constexpr const char* kReloadNotice = "ASSAULT_LAYER_MSG";
    static constexpr const char* kEnergyNotice = "REFLESH_ASSAULT_LAYER_MSG";
    static constexpr const char* kProtectNotice = "AssaultProtectDialogMsg";

    ENGINE_CREATE_FUNC(AssaultLayer)
    bool init() override;
    void onEnter() override;
    void onExit() override;

    // 22003: the labels and the table, built anew.
    void getAssaultListMsg(InputMessage* msg);
    // 22010: the new price.
    void getAssaultProtectMsg(InputMessage* msg);
    // A row's challenge: 22006 with the row's player id.
    void barBtnPressed(engine::Ref* row);
    // Free: 22010 at once; otherwise the confirmation dialog first.
    void pressprotectBtn();
    void pressRefleshBtn();
    void refleshAssaultMsg(engine::Ref* object);
    void waitReloadMsg(engine::Ref* object);
    void waitProtectMsg(engine::Ref* object);

    engine::TableView* getTable() const { return m_table; }
    engine::LabelTTF* getEnergyLabel() const { return m_energyLabel; }
    engine::LabelTTF* getScoreLabel() const { return m_scoreLabel; }
    int getRecordCount() const { return static_cast<int>(m_records->count()); }
    int getProtectGold() const { return m_protectGold; }

    // Table view.
    engine::Size cellSizeForTable(engine::TableView* table) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, int idx) override;
    int numberOfCellsInTableView(engine::TableView* table) override;

    std::string typeName() const override { return "AssaultLayer"; }
    ~AssaultLayer() override;

private:
    static const MessageRoutes& routes();
    AssaultLayer() = default;
    void setEnergyText();

    engine::Size m_winSize;
    engine::RefPtr<engine::Array> m_records;
    engine::Node* m_container = nullptr;       // a child; holds the table
    engine::TableView* m_table = nullptr;      // in the container
    engine::LabelTTF* m_energyLabel = nullptr;  // children, from the first reply
    engine::LabelTTF* m_scoreLabel = nullptr;
    int m_protectGold = 0;
};
