/*
 * The page is its own data source, so the table's answers come straight from the row count, row
 * height and records kept here. Those three are replaced together by a list reply, while the
 * scroll range and the last scrolled distance link that data to the timer that moves the
 * decoration. The nodes are held as plain pointers to children, and each can be null when its
 * picture or control could not be made.
 */
#pragma once
// The guidebook's generals page: four kingdom tabs, the count line, the
// list of portrait rows (60100) and its decoration that follows the scroll
// (a knob and two rolled-scroll strips). A portrait's reply (60101) opens
// the general's card.

#include <json/json.h>

#include "base/GameLayer.h"
#include "engine/views/TableView.h"
#include "engine/views/TableViewDataSource.h"
#include "engine/views/TableViewDelegate.h"

class InputMessage;
class MessageRoutes;
class RadioButton;
class RollPartVisibleLayer;
namespace engine {
class LabelTTF;
class Sprite;
}

class GeneralDicLayer : public GameLayer, public engine::TableViewDataSource, public engine::TableViewDelegate {
public:
    static constexpr int kListMsg = 60100;
    static constexpr int kGeneralMsg = 60101;
    static constexpr const char* kRadioGroup = "GENERAL_DIC_MSG";
    // Used both for the cell height and for the scroll range, so the two stay in agreement.
    static constexpr float kRowHeight = 87;
    static constexpr float kListHeight = 270;
    // Decides the row count and which record a row starts with.
    static constexpr int kCardsPerRow = 4;

    static GeneralDicLayer* create();
    void onEnter() override;
    void onExit() override;

    void selectCountry(engine::Ref* sender, unsigned int event);
    // Also accepts null, which leaves an empty list.
    void reLoadTableView(InputMessage* message);
    // Works from the offset alone; dt is not used.
    void updatePosition(float dt);
    void popUpGeneralInfoLayer(InputMessage* message);

    // The code a kingdom tab sends ("1" for an unknown id).
    static const char* kingdomCode(int id);

    engine::Size cellSizeForTable(engine::TableView* table) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, int idx) override;
    int numberOfCellsInTableView(engine::TableView* table) override;

    engine::TableView* getList() const { return m_list; }
    engine::Sprite* getKnob() const { return m_knob; }
    engine::Sprite* getHighlight() const { return m_highlight; }
    // Any index other than 0 gives the lower strip.
    RollPartVisibleLayer* getStrips(int i) const { return i == 0 ? m_upper : m_lower; }
    RadioButton* getKingdom(int id) const { return id >= 0 && id < 4 ? m_kingdoms[id] : nullptr; }
    engine::LabelTTF* getCollected() const { return m_collected; }
    engine::LabelTTF* getTotal() const { return m_total; }
    float getScrollRange() const { return m_range; }
    int getRowCount() const { return m_rows; }

    std::string typeName() const override { return "GeneralDicLayer"; }

private:
    static const MessageRoutes& routes();
    GeneralDicLayer() = default;
    // A false result makes create delete the page and return null.
    bool initPage();

    engine::LabelTTF* m_caption = nullptr;      // children
    engine::Sprite* m_highlight = nullptr;
    // Null until the first list reply, then a new table for each one; do not keep the pointer
    // across replies.
    engine::TableView* m_list = nullptr;
    float m_rowHeight = kRowHeight;
    int m_rows = 0;
    engine::Sprite* m_knob = nullptr;           // in the clipping view
    // Content height minus kListHeight, so it is negative when all the rows fit.
    float m_range = 0;
    RollPartVisibleLayer* m_upper = nullptr;
    RollPartVisibleLayer* m_lower = nullptr;
    // Scrolled distance at the previous timer tick, from which the strips' next step is taken.
    float m_last = 0;
    // Starts as an empty array, so its size can be read before a reply.
    Json::Value m_records{Json::arrayValue};
    engine::LabelTTF* m_collected = nullptr;
    engine::LabelTTF* m_total = nullptr;
    RadioButton* m_kingdoms[4] = {};
    engine::Size m_win;
};
