#pragma once
// The formation list: every formation of the player, which one is in use,
// which are activated and what activates the others; a formation's icon
// opens its detail (FormationDetailLayer) over the list.
//
// The list keeps the last 20010 reply it received. While the detail is open
// the list does not rebuild; when the detail's back button returns, the list
// is rebuilt from the kept reply at the scroll offset it had.

#include <json/json.h>

#include "base/GameBackLayer.h"
#include "engine/base/RefPtr.h"
#include "engine/views/TableView.h"
#include "engine/views/TableViewDataSource.h"
#include "engine/views/TableViewDelegate.h"
#include "fight/FormationDetailLayer.h"
#include "socket/InputMessage.h"

class MessageRoutes;

class FormationSelectLayer : public GameBackLayer, public engine::TableViewDataSource, public engine::TableViewDelegate {
public:
    static constexpr int kListMsg = 20010;
    static constexpr int kActivateMsg = 20012;
    static constexpr float kNoOffset = 10086.0f;
    static constexpr int kMinScrollingCount = 4;
    static constexpr float kCellHeight = 88;

    // Sends 20010 while it is built.
    ENGINE_CREATE_FUNC(FormationSelectLayer)
    bool init() override;
    void onEnter() override;
    void onExit() override;

    void reflushMsg(InputMessage* msg);       // 20010
    void formationIsWork(InputMessage* msg);  // 20012
    void reloadMainLayer(InputMessage* msg);
    // The activate button: 20012 [formation id].
    void makeWork(engine::Ref* sender, unsigned int event);
    // A formation icon, or any BaseButton whose id is a formation id.
    void enterDetailLayer(engine::Ref* sender, unsigned int event = 0);
    // The detail's back button.
    void goBack();

    engine::Size cellSizeForTable(engine::TableView* table) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, int idx) override;
    int numberOfCellsInTableView(engine::TableView* table) override;
    void tableCellTouched(engine::TableView*, engine::TableViewCell*) override {}

    engine::TableView* getTable() const { return m_table; }
    engine::Node* getContainer() const { return m_container; }
    FormationDetailLayer* getDetail() const { return m_detail; }
    InputMessage* getLastReply() const { return m_lastReply; }
    float getSavedOffset() const { return m_savedOffset; }

    std::string typeName() const override { return "FormationSelectLayer"; }
    ~FormationSelectLayer() override;

private:
    static const MessageRoutes& routes();
    FormationSelectLayer() = default;
    // Keeps the table's vertical offset, empties the container.
    void clearList();

    engine::Size m_cellSize;
    engine::RefPtr<engine::Node> m_container;
    engine::TableView* m_table = nullptr;  // in the container
    engine::RefPtr<FormationDetailLayer> m_detail;
    engine::RefPtr<InputMessage> m_lastReply;
    Json::Value m_formations;
    int m_count = 0;
    float m_savedOffset = kNoOffset;
    bool m_reloadAllowed = true;
};
