#pragma once
// The older bag: a full-screen hub screen with two tabs. "装  备" lists the
// equipment (39100) filtered by nine type tabs, with the bag's capacity and
// a way to buy one more slot (39102, 39103); a row opens the equipment
// popup or sells its piece (39101). "道  具" lists the props (39306) with a
// use button: 39303, or 39501 for timed bonuses; a chest without its key
// offers the key (39302), a bonus over a running one asks first (39502).
//
// The list keeps its place across refreshes of the same type (a sale
// keeps it 70 points higher, one row fewer); a type tab starts at the top.
// The open dialogs are held while they are up and forgotten when the
// screen leaves the scene.

#include <json/json.h>

#include "base/GameBackLayer.h"
#include "base/BaseDialogLayer.h"
#include "engine/base/RefPtr.h"
#include "engine/views/TableView.h"
#include "engine/views/TableViewDataSource.h"
#include "engine/views/TableViewDelegate.h"

namespace engine {
class LabelTTF;
class Layer;
}
class InputMessage;
class MessageRoutes;
class RadioButton;

class PackageLayer : public GameBackLayer, public engine::TableViewDataSource, public engine::TableViewDelegate {
public:
    static constexpr int kListMsg = 39100;
    static constexpr int kSellMsg = 39101;
    static constexpr int kSlotPriceMsg = 39102;
    static constexpr int kBuySlotMsg = 39103;
    static constexpr int kBuyKeyMsg = 39302;
    static constexpr int kUseMsg = 39303;
    static constexpr int kGoodsMsg = 39306;
    static constexpr int kUseBonusMsg = 39501;
    static constexpr int kReplaceBonusMsg = 39502;
    static constexpr int kPopupTag = 10086;
    static constexpr int kBonusPropType = 7;
    static constexpr int kMinCells = 4;
    static constexpr float kNoPosition = 5000;
    static constexpr float kEquipRowHeight = 70;
    static constexpr float kPropRowHeight = 95;
    static constexpr float kSaleLift = 70;
    enum Mode { kEquipMode = 1, kPropMode = 2 };
    enum Tab { kEquipTab = 0, kPropTab = 1 };

    ENGINE_CREATE_FUNC(PackageLayer)
    bool init() override;
    void onEnter() override;
    void onExit() override;

    void sendPackData(int type);
    void sendMsgGoods();
    void selectPage(engine::Ref* sender, unsigned int event);
    void radioUIBtnCallBack(engine::Ref* sender, unsigned int event);
    void reloadRollBar();
    void reLoadTableView(int count);
    void cleanData();
    void addPackageSpace(engine::Ref* sender = nullptr, unsigned int event = 0);
    void senMsgBuyPack(engine::Ref* sender = nullptr, unsigned int event = 0);
    void sureBuyKey(engine::Ref* sender = nullptr, unsigned int event = 0);
    void sureUseAddGoods(engine::Ref* sender = nullptr, unsigned int event = 0);

    void getPackageMsg(InputMessage* msg);   // 39100
    void loadGoodsLayer(InputMessage* msg);  // 39306
    void getMsgNeedGold(InputMessage* msg);  // 39102
    void getMsgBuyPack(InputMessage* msg);   // 39103
    void sellEquipMsg(InputMessage* msg);    // 39101
    void useGoodsMsg(InputMessage* msg);     // 39303
    void buyKeyResult(InputMessage* msg);    // 39302
    void useAddGoodsMsg(InputMessage* msg);  // 39501, 39502

    // What the rows tell the screen.
    void setLastPropId(int id) { m_lastPropId = id; }
    int getLastPropId() const { return m_lastPropId; }
    int getType() const { return m_type; }

    engine::Size cellSizeForTable(engine::TableView* table) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, int idx) override;
    int numberOfCellsInTableView(engine::TableView* table) override;
    void tableCellTouched(engine::TableView*, engine::TableViewCell*) override {}

    int getMode() const { return m_mode; }
    int getRecordCount() const { return m_count; }
    int getKeyPropId() const { return m_keyPropId; }
    float getSavedPosition() const { return m_savedPosition; }
    bool isHeaderBuilt() const { return m_headerBuilds > 0; }
    engine::TableView* getTable() const { return m_table; }
    engine::LabelTTF* getCapacityLabel() const { return m_capacity; }
    engine::Layer* getContent() const { return m_content; }
    RadioButton* getMainTab(int tab) const { return tab == 0 || tab == 1 ? m_tabs[tab] : nullptr; }
    BaseDialogLayer* getSlotDialog() const { return m_slotDialog; }
    BaseDialogLayer* getKeyDialog() const { return m_keyDialog; }
    BaseDialogLayer* getReplaceDialog() const { return m_replaceDialog; }
    // The row of cell idx (a PackageItemSprite or GoodsItemSprite), null for an empty cell.
    engine::Node* rowAt(int idx) const;

    std::string typeName() const override { return "PackageLayer"; }
    ~PackageLayer() override;

private:
    static const MessageRoutes& routes();
    PackageLayer() = default;
    // Replaces a held dialog by a new one on the hub (the old one closes).
    void holdDialog(engine::RefPtr<BaseDialogLayer>& held, BaseDialogLayer* dialog, bool hideHead);
    static void closeHeld(engine::RefPtr<BaseDialogLayer>& held);
    engine::Size tableSize() const;

    engine::Size m_win;
    int m_type = 0;
    int m_lastPropId = 0;
    int m_keyPropId = 0;
    engine::LabelTTF* m_capacity = nullptr;  // in the content layer
    engine::TableView* m_table = nullptr;
    Json::Value m_records{Json::arrayValue};
    int m_count = 0;
    engine::RefPtr<BaseDialogLayer> m_slotDialog;
    engine::RefPtr<BaseDialogLayer> m_keyDialog;
    engine::RefPtr<BaseDialogLayer> m_replaceDialog;
    float m_savedPosition = kNoPosition;
    bool m_typeSwitched = false;
    bool m_afterSale = false;
    engine::Layer* m_content = nullptr;  // a child
    int m_headerBuilds = 0;
    int m_mode = kEquipMode;
    RadioButton* m_tabs[2] = {};
};
