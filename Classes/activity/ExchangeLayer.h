#pragma once
// The exchange (tab 103 of the activity centre): recipes of a timed event,
// each turning two items given into one item received a limited number of
// times. The server holds the recipes, the player's stock and the counts
// (50280); a recipe's button sends the exchange (50281), whose message is
// toasted before the list is asked for again. The list comes back at the
// place the player had scrolled to.
//
// The last reply is kept as a string dictionary {"desc", "datas"}: each
// recipe with its numbers as text and its items under "item" ("itemA",
// "itemB", "itemC"), each item's picture already resolved to its path.

#include <json/json.h>

#include "base/GameLayer.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Values.h"
#include "engine/views/TableView.h"
#include "engine/views/TableViewDataSource.h"
#include "engine/views/TableViewDelegate.h"

class InputMessage;
class MessageRoutes;

class ExchangeLayer : public GameLayer, public engine::TableViewDataSource, public engine::TableViewDelegate {
public:
    static constexpr int kListMsg = 50280;
    static constexpr int kExchangeMsg = 50281;
    static constexpr float kRowHeight = 95;
    static constexpr float kNoOffset = -1;

    // Sends 50280. Null when the page cannot be made.
    static ExchangeLayer* create();
    ~ExchangeLayer() override;

    void onEnter() override;
    void onExit() override;

    void sendExchangeListMsg(engine::Ref* sender = nullptr);
    // The posted recipe id: 50281 [id].
    void waitExchangeMsg(engine::Ref* text);
    void sendExchangeMsg(const std::string& recipeId);
    void getExchangeListMsg(InputMessage* message);  // 50280
    void getExchangeMsg(InputMessage* message);      // 50281

    // Table view.
    int numberOfCellsInTableView(engine::TableView* table) override;
    engine::Size cellSizeForTable(engine::TableView* table) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, int idx) override;

    // A recipe of the reply as the page keeps it (auto-released).
    static engine::Dictionary* recipeRecord(const Json::Value& recipe);
    // The picture of an item by its "itemType": 1 silver, 2 gold, 3 general,
    // 4 prop, 5 equipment, "error.png" for any other type.
    static std::string itemImagePath(int itemType, const std::string& image);

    engine::TableView* getTable() const { return m_table; }
    engine::Node* getContent() const { return m_content; }
    engine::Dictionary* getRecord() const { return m_record; }
    float getSavedOffset() const { return m_savedOffset; }

    std::string typeName() const override { return "ExchangeLayer"; }

private:
    static const MessageRoutes& routes();
    ExchangeLayer() = default;
    bool init() override;
    void showHeader(const std::string& desc);
    engine::Array* recipes() const;

    engine::RefPtr<engine::Node> m_content;
    engine::RefPtr<engine::TableView> m_table;
    int m_rows = 0;
    engine::Size m_viewSize;
    engine::RefPtr<engine::Dictionary> m_record;
    float m_savedOffset = kNoOffset;
};
