#pragma once
// The recharge list (19001 ["0"]): the first-recharge gifts on a banner and
// the gold packages, top to bottom in the server's order, at least four
// rows. A package goes to the platform bridge, which places the order and
// starts the channel's payment; nothing comes back to this screen. While
// the first-recharge offer is open, a package other than the first one
// first shows the offer dialog, which proposes the first package.
//
// Leaving the screen shows the hub's new-mail indicator again.

#include <json/json.h>

#include "base/GameBackLayer.h"
#include "engine/base/RefPtr.h"
#include "engine/sprites/Sprite.h"
#include "engine/views/TableView.h"
#include "engine/views/TableViewDataSource.h"
#include "engine/views/TableViewDelegate.h"
#include "ui/BaseButton.h"

class InputMessage;
class MessageRoutes;

class RechargeLayer : public GameBackLayer, public engine::TableViewDataSource, public engine::TableViewDelegate {
public:
    static constexpr int kListMsg = 19001;
    static constexpr int kMinRows = 4;
    static constexpr float kRowHeight = 73;
    static constexpr int kButtonTagBase = 1000;
    // The offer dialog's "充2000".
    static constexpr int kFirstPackageTag = 102;

    static RechargeLayer* create();
    bool init() override;

    void onEnter() override;
    void onExit() override;

    // 19001.
    void reloadData(InputMessage* msg);
    void reloadTabelView(const Json::Value& chargeList);
    // A row's buy button.
    void rechargeCallback(engine::Ref* sender, unsigned int event);
    // The offer dialog's buttons.
    void recharge(engine::Ref* sender, unsigned int event);

    engine::Size cellSizeForTable(engine::TableView* table) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, int idx) override;
    int numberOfCellsInTableView(engine::TableView* table) override;

    engine::Sprite* getBanner() const { return m_banner; }
    engine::TableView* getTable() const { return m_table; }
    const Json::Value& getPackages() const { return m_packages; }
    int getFirstRechargeFlag() const { return m_firstRecharge; }
    int getChosenId() const { return m_chosenId; }
    int getChosenRow() const { return m_chosenRow; }

    std::string typeName() const override { return "RechargeLayer"; }

private:
    static const MessageRoutes& routes();
    RechargeLayer() = default;
    void showGifts(const Json::Value& gifts);
    // PlatformHelper::Buy of the package in that row; nothing for a row
    // the list does not have.
    void buy(int id, int row);

    engine::RefPtr<engine::Sprite> m_banner;
    engine::RefPtr<engine::TableView> m_table;
    int m_rowCount = 0;
    Json::Value m_packages{Json::arrayValue};
    int m_firstRecharge = 0;
    int m_chosenId = 0;
    int m_chosenRow = -1;
    engine::RefPtr<BaseButton> m_pressed;
};
