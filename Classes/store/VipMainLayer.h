/*
 * Declares a layer that is also the data source and delegate of its own gift table. Tab presses
 * lead to requests, and the two reload methods turn the replies into views held in members. The
 * view pointers are null until a reply has built them, so users of the getters have to expect
 * null.
 */
#pragma once
// The VIP screen. Tab 0 (19004): a status line with the player's rank and
// the gold still to recharge for the next one, and a card of privileges per
// rank, first rank at the top. Tab 1 (39401): the VIP gift packs, sold and
// opened like store items through GoodsStoreSprite rows of kind 1.

#include <json/json.h>

#include "base/GameBackLayer.h"
#include "engine/base/RefPtr.h"
#include "engine/labels/LabelTTF.h"
#include "engine/sprites/Sprite.h"
#include "engine/views/ScrollView.h"
#include "engine/views/TableView.h"
#include "engine/views/TableViewDataSource.h"
#include "engine/views/TableViewDelegate.h"
#include "ui/RadioButton.h"
#include "ui/VariableLabelTTF.h"

class InputMessage;
class MessageRoutes;

class VipMainLayer : public GameBackLayer, public engine::TableViewDataSource, public engine::TableViewDelegate {
public:
    enum Tab { kPowerTab = 0, kGiftTab = 1 };
    static constexpr int kPowerMsg = 19004;
    static constexpr int kGiftMsg = 39401;
    // The status line compares with this: rank 9 still names a next rank, while 10 and above get
    // the closing text.
    static constexpr int kTopRank = 10;
    static constexpr float kRowHeight = 73;
    static constexpr float kPowerViewHeight = 267;

    static VipMainLayer* create();
    bool init() override;
    void onEnter() override;
    void onExit() override;

    void selectLayer(engine::Ref* sender, unsigned int event);
    void sendMsgPower();
    void sendMsgGift();
    // 19004.
    void reloadPowerLayer(InputMessage* msg);
    // 39401.
    void reloadGiftLayer(InputMessage* msg);

    engine::Size cellSizeForTable(engine::TableView* table) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, int idx) override;
    int numberOfCellsInTableView(engine::TableView* table) override;

    engine::ScrollView* getPowerView() const { return m_powerView; }
    VariableLabelTTF* getStatusLine() const { return m_statusLine; }
    engine::TableView* getGiftList() const { return m_giftList; }
    engine::LabelTTF* getGoldLabel() const { return m_goldLabel; }
    // An id other than kPowerTab yields the gift tab. The result is null when that button could
    // not be created.
    RadioButton* getTab(int id) const { return id == kPowerTab ? m_tab0 : m_tab1; }

    std::string typeName() const override { return "VipMainLayer"; }

private:
    static const MessageRoutes& routes();
    VipMainLayer() = default;
    RadioButton* addTab(int id, float left, float bottom);
    void setCaptions(const char* first, const char* second);
    void buildStatusLine(const Json::Value& vip);
    void buildPowerView(const Json::Value& vips);
    void removePowerView();
    void removeGiftList();

    engine::RefPtr<engine::Sprite> m_caption0;
    engine::RefPtr<engine::Sprite> m_caption1;
    engine::RefPtr<engine::LabelTTF> m_goldLabel;
    // Cleared together with the removal from the parent; reloadGiftLayer takes a set m_giftList as
    // a table that is still on screen.
    engine::RefPtr<engine::ScrollView> m_powerView;
    engine::RefPtr<VariableLabelTTF> m_statusLine;
    engine::RefPtr<engine::TableView> m_giftList;
    // The visible area of the gift table, not its row size, which comes from cellSizeForTable.
    engine::Size m_listSize{299, 285};
    // Has to match m_gifts.size(), as the table asks for that many rows; reloadGiftLayer sets the
    // two together.
    int m_rowCount = 0;
    Json::Value m_gifts{Json::arrayValue};
    engine::RefPtr<RadioButton> m_tab0;
    engine::RefPtr<RadioButton> m_tab1;
    engine::RefPtr<engine::Sprite> m_listPanel;
};
