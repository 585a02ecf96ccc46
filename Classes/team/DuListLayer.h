#pragma once
// The team dungeon's first page: the bosses (60001) in a table of two-row
// minimum, the treasure-shop button, a caption and the help button (60032).
// It asks for the bosses when it is made and on RefleshDuBossList_Msg; it
// stays in the dungeon screen while hidden, keeping both ids then.
//
// A boss list without bosses changes nothing: the table shown before stays
// with its records. A refresh keeps the table where the player scrolled it.

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/base/Types.h"
#include "engine/base/Values.h"
#include "engine/nodes/Layer.h"
#include "engine/views/TableViewDataSource.h"
#include "engine/views/TableViewDelegate.h"

namespace engine {
class TableView;
}
class BaseButton;
class InputMessage;
class MessageRoutes;

class DuListLayer : public engine::Layer, public engine::TableViewDataSource, public engine::TableViewDelegate {
public:
    static constexpr int kMsgBossList = 60001;
    static constexpr int kMsgHelp = 60032;
    static constexpr int kMinRows = 2;
    static constexpr float kTableWidth = 303;
    static constexpr float kTableHeight = 260;
    static constexpr float kCellHeight = 130;

    static DuListLayer* create();
    bool init() override;
    void onEnter() override;
    void onExit() override;
    ~DuListLayer() override;

    // Sends 60001.
    void refleshDuBossListMsg(engine::Ref* object = nullptr);
    // 60001 and 60032.
    void getDuBossListMsg(InputMessage* msg);
    void getDUInfoMsg(InputMessage* msg);
    // The treasure-shop button.
    void pressBtn(engine::Ref* sender, unsigned int event);
    void helpBtnPressed(engine::Ref* sender, unsigned int event);

    engine::Size cellSizeForTable(engine::TableView* table) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, int idx) override;
    int numberOfCellsInTableView(engine::TableView* table) override;

    engine::Array* getRecords() const { return m_records.get(); }
    int getBossCount() const { return m_bossCount; }
    engine::TableView* getTableView() const { return m_table; }
    BaseButton* getShopButton() const { return m_shopButton; }
    BaseButton* getHelpButton() const { return m_helpButton; }

    std::string typeName() const override { return "DuListLayer"; }

private:
    static const MessageRoutes& routes();
    DuListLayer() = default;
    // Replaces the table by one showing the records.
    void showList();

    engine::Size m_win;
    engine::RefPtr<engine::Array> m_records;
    int m_bossCount = 0;
    engine::TableView* m_table = nullptr;  // a child, or null
    engine::Rect m_clipRect;
    bool m_hasOffset = false;
    float m_offsetY = 0;
    BaseButton* m_shopButton = nullptr;  // children
    BaseButton* m_helpButton = nullptr;
};
