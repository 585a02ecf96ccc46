#pragma once
// The old recharge page (19001, no arguments): how much more gold leads to
// the next VIP rank, a "VIP特权" button to the old privilege page, the
// first-charge offer with its gifts, and the recharge amounts top-down in
// the reply's order. The rows' "充值" starts no purchase on this page.

#include <json/json.h>

#include "base/GameBackLayer.h"
#include "engine/base/RefPtr.h"
#include "engine/labels/LabelTTF.h"
#include "engine/sprites/Sprite.h"
#include "engine/views/TableView.h"
#include "engine/views/TableViewDataSource.h"
#include "engine/views/TableViewDelegate.h"

class InputMessage;
class MessageRoutes;
class RechargeItem;

class RechargeAtOnce : public GameBackLayer, public engine::TableViewDataSource, public engine::TableViewDelegate {
public:
    static constexpr int kListMsg = 19001;
    static constexpr float kRowHeight = 60;
    static constexpr float kTableHeight = 200;
    static constexpr int kTopRank = 10;

    static RechargeAtOnce* create();
    bool init() override;
    void onEnter() override;
    void onExit() override;

    void reloadData(InputMessage* msg);
    void setFirstCharge(const Json::Value& offer);
    void reLoadTableView(int rows);
    void cleanData();
    void createVipPowerLayer(engine::Ref* sender = nullptr, unsigned int event = 0);
    // The page's recharge hooks: a row's "充值" and the page's own.
    void ClickRecharge(engine::Ref* row, unsigned int event);
    void recharge(engine::Ref* sender, unsigned int event);

    engine::Size cellSizeForTable(engine::TableView* table) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, int idx) override;
    int numberOfCellsInTableView(engine::TableView* table) override;

    engine::LabelTTF* getProgressLabel() const { return m_progressLabel; }
    engine::LabelTTF* getOfferLabel() const { return m_offerLabel; }
    engine::Sprite* getBanner() const { return m_banner; }
    engine::TableView* getTable() const { return m_table; }
    int getFirstChargeFlag() const { return m_firstCharge; }
    const Json::Value& getChargeList() const { return m_chargeList; }

    std::string typeName() const override { return "RechargeAtOnce"; }

private:
    static const MessageRoutes& routes();
    RechargeAtOnce() = default;

    Json::Value m_chargeList;
    engine::RefPtr<engine::TableView> m_table;
    int m_rows = 0;
    int m_firstCharge = 0;
    engine::RefPtr<engine::LabelTTF> m_progressLabel;
    engine::RefPtr<engine::LabelTTF> m_offerLabel;
    engine::RefPtr<engine::Sprite> m_banner;
};
