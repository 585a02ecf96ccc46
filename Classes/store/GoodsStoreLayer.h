#pragma once
// The item store, a page of the store: three category tabs, the player's
// gold and copper, and the goods of the chosen category (39310 [category])
// in a list of GoodsStoreSprite rows, top to bottom in the server's order.
// The close button calls the creator's (target, callback).

#include <json/json.h>

#include "base/GameLayer.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Selectors.h"
#include "engine/labels/LabelTTF.h"
#include "engine/sprites/Sprite.h"
#include "engine/views/TableView.h"
#include "engine/views/TableViewDataSource.h"
#include "engine/views/TableViewDelegate.h"
#include "ui/BaseButton.h"
#include "ui/RadioButton.h"

class InputMessage;
class MessageRoutes;

class GoodsStoreLayer : public GameLayer, public engine::TableViewDataSource, public engine::TableViewDelegate {
public:
    static constexpr int kListMsg = 39310;
    static constexpr int kRelistMsg = 39301;
    static constexpr const char* kGoldChangedMsg = "REFLUSH_GOLD";
    static constexpr int kCategoryCount = 3;
    static constexpr float kRowHeight = 73;
    static constexpr float kListWidth = 299;
    static constexpr float kListHeight = 280;

    // callback: a button callback of target, called by the close button.
    static GoodsStoreLayer* create(engine::Ref* target, engine::SEL_EventHandler callback);

    void onEnter() override;
    void onExit() override;

    // A category tab.
    void selectGoodsType(engine::Ref* sender, unsigned int event);
    // 39310 and 39301.
    void reLoadTableView(InputMessage* msg);
    // "REFLUSH_GOLD".
    void reflushGold(engine::Ref* object = nullptr);
    // Asks for the current category again (after a purchase from a row).
    void requestList();

    engine::Size cellSizeForTable(engine::TableView* table) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, int idx) override;
    int numberOfCellsInTableView(engine::TableView* table) override;

    int getCategory() const { return m_category; }
    const Json::Value& getGoods() const { return m_goods; }
    engine::TableView* getTable() const { return m_table; }
    engine::Sprite* getMarker() const { return m_marker; }
    RadioButton* getTab(int category) const;
    BaseButton* getCloseButton() const { return m_closeBtn; }
    engine::LabelTTF* getGoldLabel() const { return m_goldLabel; }
    engine::LabelTTF* getCopperLabel() const { return m_copperLabel; }

    std::string typeName() const override { return "GoodsStoreLayer"; }

private:
    static const MessageRoutes& routes();
    GoodsStoreLayer() = default;
    bool initWithTarget(engine::Ref* target, engine::SEL_EventHandler callback);
    void pressClose(engine::Ref* sender, unsigned int event);
    engine::LabelTTF* addAmount(const char* icon, float x, float y);
    static void sendList(int category);

    int m_category = 1;
    Json::Value m_goods{Json::arrayValue};
    engine::RefPtr<engine::Sprite> m_background;
    engine::RefPtr<engine::LabelTTF> m_goldLabel;
    engine::RefPtr<engine::LabelTTF> m_copperLabel;
    engine::RefPtr<engine::TableView> m_table;
    int m_rowCount = 0;
    engine::RefPtr<engine::Sprite> m_marker;
    bool m_scrollToTop = false;
    engine::RefPtr<RadioButton> m_tabs[kCategoryCount];
    engine::RefPtr<BaseButton> m_closeBtn;
    engine::Ref* m_target = nullptr;  // the store, this page's parent
    engine::SEL_EventHandler m_callback = nullptr;
};
