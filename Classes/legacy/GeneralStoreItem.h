#pragma once
// One row of the old item store (kind 0) and of the old VIP gift list
// (kind 1): the item's picture, name and description, old and current
// price, the owned count and, for limited items, today's allowance, with
// "使用" (39303, or 39403 for a gift) and "购买" (the quantity dialog,
// which buys with 39302 or 39402). The row receives the purchase reply
// while its dialog is open.

#include <json/json.h>

#include "engine/base/RefPtr.h"
#include "engine/labels/LabelTTF.h"
#include "engine/sprites/Sprite.h"
#include "store/BuyDialog.h"
#include "ui/BaseButton.h"

class InputMessage;

class GeneralStoreItem : public engine::Sprite {
public:
    enum Kind { kStoreKind = 0, kGiftKind = 1 };
    static constexpr int kUseMsg = 39303;
    static constexpr int kUseGiftMsg = 39403;
    static constexpr int kAllowanceTag = 10001;
    static constexpr int kUnlimited = 999;
    static constexpr float kTapTolerance = 25;
    static constexpr const char* kBackground = "MainView/0005_0006.png";

    // index counts the reply's "m"."goods" from 1. Null when the row's
    // background cannot be loaded.
    static GeneralStoreItem* create(int index, InputMessage* reply, int kind);

    void useBtnCallback(engine::Ref* sender, unsigned int event);
    void buyCallback(engine::Ref* sender, unsigned int event);
    // The dialog's confirm.
    void okCallback(engine::Ref* sender, unsigned int event);
    void getBuyMsg(InputMessage* msg);
    // The owned count from the list reply the row was built from.
    void reflushData(InputMessage* msg);

    // The rectangle (window) inside which the row's buttons fire.
    static engine::Rect visibleArea();

    unsigned int getPropId() const { return m_propId; }
    int getUnitPrice() const { return m_unitPrice; }
    int getMaxCount() const { return m_maxCount; }
    bool isLimited() const { return m_limited; }
    int getKind() const { return m_kind; }
    engine::LabelTTF* getOwnedLabel() const { return m_ownedLabel; }
    engine::LabelTTF* getAllowanceLabel() const { return m_allowanceLabel; }
    BaseButton* getUseButton() const { return m_useBtn; }
    BaseButton* getBuyButton() const { return m_buyBtn; }
    BuyDialog* getBuyDialog() const { return m_dialog; }

    std::string typeName() const override { return "GeneralStoreItem"; }

private:
    GeneralStoreItem(int index, InputMessage* reply);
    virtual bool initWithKind(int kind);
    BaseButton* addButton(const char* caption, float bottom, engine::SEL_EventHandler handler);

    Json::Value m_reply;
    int m_index = 0;
    int m_kind = kStoreKind;
    unsigned int m_propId = 0;
    int m_unitPrice = 0;
    int m_maxCount = kUnlimited;
    bool m_limited = false;
    engine::RefPtr<engine::LabelTTF> m_ownedLabel;
    engine::RefPtr<engine::LabelTTF> m_allowanceLabel;
    engine::RefPtr<BaseButton> m_useBtn;
    engine::RefPtr<BaseButton> m_buyBtn;
    engine::RefPtr<BuyDialog> m_dialog;
};
