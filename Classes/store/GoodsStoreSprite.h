#pragma once
// One goods row of the item store (kind 0) or of the VIP gift list (kind 1):
// picture (tap: the details dialog), name, former and current price, the
// limit still open today where the server limits purchases, and a buy
// button that opens the quantity dialog. The row receives the purchase
// reply itself (39302, or 39402 for gift packs) while its dialog is open.

#include <json/json.h>

#include "engine/base/RefPtr.h"
#include "engine/labels/LabelTTF.h"
#include "engine/sprites/Sprite.h"
#include "store/BuyDialog.h"
#include "ui/BaseButton.h"

namespace engine {
class TableViewCell;
}
class InputMessage;

class GoodsStoreSprite : public engine::Sprite {
public:
    enum Kind { kStoreKind = 0, kVipKind = 1 };
    static constexpr int kUnlimited = 999;
    static constexpr const char* kStoreLimitText = "今日可购买     个";
    static constexpr const char* kVipLimitText = "仅限购买     个";

    // owner: the list that made the row (not retained). Null when the row's
    // background cannot be loaded.
    static GoodsStoreSprite* create(const Json::Value& record, engine::Node* owner, int kind);

    // The cell of a goods list at table index idx: the table fills from the
    // bottom, so cell idx shows entry (count - 1 - idx) and the goods read
    // top to bottom in the server's order. Made anew every time.
    static engine::TableViewCell* createCell(const Json::Value& goods, int idx, engine::Node* owner, int kind);

    // The window area of the list: the row's buttons ignore touches outside.
    static engine::Rect listArea();

    void popUpgoodsInfo(engine::Ref* sender, unsigned int event);
    void popUpBuyDialog(engine::Ref* sender, unsigned int event);
    // The purchase reply while the row's dialog is open.
    void getBuyMsg(InputMessage* msg);

    const Json::Value& getRecord() const { return m_record; }
    int getOwnedCount() const { return m_count; }
    int getPropId() const { return m_propId; }
    int getUnitPrice() const { return m_unitPrice; }
    int getMaxCount() const { return m_maxCount; }
    int getKind() const { return m_kind; }
    BuyDialog* getBuyDialog() const { return m_buyDialog; }
    BaseButton* getBuyButton() const { return m_buyBtn; }
    BaseButton* getPictureButton() const { return m_pictureBtn; }
    engine::LabelTTF* getLimitCaption() const { return m_limitCaption; }
    engine::LabelTTF* getLimitCount() const { return m_limitCount; }

    std::string typeName() const override { return "GoodsStoreSprite"; }

private:
    GoodsStoreSprite() = default;
    bool initWithRecord(const Json::Value& record, engine::Node* owner, int kind);
    engine::LabelTTF* addPriceLine(const std::string& text, const engine::Color3B& colour, float x, float top);
    void addLimit(float lineY);
    void setLimitShown(bool shown);
    // Off when the limit is reached.
    void updateBuyButton();
    // The owner while this row is still in its list, else null.
    engine::Node* liveOwner() const;

    Json::Value m_record;
    engine::RefPtr<engine::LabelTTF> m_limitCaption;
    engine::RefPtr<engine::LabelTTF> m_limitCount;
    int m_count = 0;
    int m_propId = 0;
    int m_unitPrice = 0;
    int m_maxCount = kUnlimited;
    engine::RefPtr<BuyDialog> m_buyDialog;
    engine::RefPtr<BaseButton> m_buyBtn;
    engine::RefPtr<BaseButton> m_pictureBtn;
    int m_kind = kStoreKind;
    engine::Node* m_owner = nullptr;
};
