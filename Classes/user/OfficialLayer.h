/*
 * Declares a list screen that is its own table data source and delegate, so the table view calls
 * back into the same object for its row count, cell size and cells. The two buttons each pair a
 * tap handler with a handler for the reply, while the list reply has one of its own. The chosen
 * post is held as a single integer that outside code can set and read through the accessors.
 */
#pragma once
// The official posts of the prestige screen (11111): a list of the posts
// the player's title has unlocked, "全部卸任" (11118) and "自动任命" (11119),
// and a tap on a post opens the appoint dialog for it.

#include <json/json.h>

#include "base/GameLayer.h"
#include "engine/views/TableView.h"
#include "engine/views/TableViewDataSource.h"
#include "engine/views/TableViewDelegate.h"

class InputMessage;
class BaseButton;
class MessageRoutes;
namespace engine {
class LabelTTF;
}

class OfficialLayer : public GameLayer, public engine::TableViewDataSource, public engine::TableViewDelegate {
public:
    static constexpr int kListMsg = 11111;
    static constexpr int kPastAllMsg = 11118;
    static constexpr int kAutoAppointMsg = 11119;
    static constexpr float kRowHeight = 60;
    static constexpr int kMinRows = 4;

    static OfficialLayer* create();
    bool init() override;
    void onEnter() override;
    void onExit() override;

    void reLoadTableView(InputMessage* message);
    void pastAllBtn(engine::Ref* sender, unsigned int event);
    void autoAppointBtn(engine::Ref* sender, unsigned int event);
    void getMsgPastAll(InputMessage* message);
    void getMsgAutoAppoint(InputMessage* message);
    // The rows' callback: the appoint dialog for the chosen officer.
    void clickPopUpDialog(engine::Ref* sender, unsigned int event);

    void setChosenOfficer(int id) { m_chosen = id; }
    int getChosenOfficer() const { return m_chosen; }

    engine::Size cellSizeForTable(engine::TableView* table) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, int idx) override;
    int numberOfCellsInTableView(engine::TableView* table) override;

    engine::TableView* getList() const { return m_list; }
    BaseButton* getPastAllButton() const { return m_pastAll; }
    BaseButton* getAutoButton() const { return m_auto; }
    engine::LabelTTF* getCountText() const { return m_count; }

    std::string typeName() const override { return "OfficialLayer"; }

private:
    static const MessageRoutes& routes();
    // Private, so outside code has to go through create() and cannot build the layer without its
    // init step.
    OfficialLayer() = default;
    void placeButtons(const engine::Point& at, bool working);

    int m_chosen = 0;
    // Starts as an empty array, so its size reads 0 before anything has been put in it.
    Json::Value m_officers{Json::arrayValue};
    engine::TableView* m_list = nullptr;  // children
    int m_officerCount = 0;
    engine::Size m_listSize;
    engine::LabelTTF* m_count = nullptr;
    BaseButton* m_pastAll = nullptr;
    BaseButton* m_auto = nullptr;
};
