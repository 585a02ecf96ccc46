#pragma once
// The details of one goods record (item store kind 0, VIP gift list kind 1):
// picture, name, how many the player owns, description and a "使用" button.
// Using may need a key first (a chest: the key is offered for gold, bought
// with 39302, then the chest is opened with 39303), may ask whether a timed
// bonus replaces the one in force (39501, then 39502), and reports the
// result. The dialog stays open after every reply until the player closes it.

#include <json/json.h>

#include "base/BaseDialogLayer.h"
#include "engine/base/RefPtr.h"
#include "engine/labels/LabelTTF.h"
#include "general/BuyKeyDialog.h"
#include "general/CoverPropertyDialog.h"

class InputMessage;
class MessageRoutes;

class GoodsInfoDialog : public BaseDialogLayer {
public:
    static constexpr int kUseMsg = 39303;
    static constexpr int kUseVipMsg = 39403;
    static constexpr int kBonusMsg = 39501;
    static constexpr int kReplaceBonusMsg = 39502;
    static constexpr int kBuyMsg = 39302;
    static constexpr int kRelistMsg = 39301;
    // The prop type of a timed battle bonus.
    static constexpr int kBonusType = 7;
    static constexpr const char* kUsedBonusFormat = "你使用了%s，战斗时增加了%d点%s，有效时间%d分钟。";

    // count: how many the player owns. Null when the dialog cannot be made.
    static GoodsInfoDialog* create(const Json::Value& record, int count, int kind);

    void onEnter() override;
    void onExit() override;

    // The use button.
    void sendMsgUseGoods(engine::Ref* sender, unsigned int event);
    // 39303, 39403, 39501, 39502.
    void reflushData(InputMessage* msg);
    // 39302: the key purchase.
    void buyKeyResult(InputMessage* msg);
    // The key dialog's OK.
    void sureBuyKey(engine::Ref* sender, unsigned int event);
    // The cover dialog's OK.
    void sureUseAddGoods(engine::Ref* sender, unsigned int event);

    engine::LabelTTF* getCountLabel() const { return m_countLabel; }
    BaseButton* getUseButton() const { return m_useBtn; }
    int getPropId() const { return m_propId; }
    int getKind() const { return m_kind; }
    int getKeyPropId() const { return m_keyPropId; }
    BuyKeyDialog* getKeyDialog() const { return m_keyDialog; }
    CoverPropertyDialog* getCoverDialog() const { return m_coverDialog; }
    bool isBonusPending() const { return m_bonusPending; }

    std::string typeName() const override { return "GoodsInfoDialog"; }

private:
    static const MessageRoutes& routes();
    GoodsInfoDialog() = default;
    bool initWithRecord(const Json::Value& record, int count, int kind);
    int shownCount() const;
    // The count label shows count; the use button goes off at 0.
    void showCount(int count);

    engine::RefPtr<engine::LabelTTF> m_countLabel;
    int m_propId = 0;
    engine::RefPtr<BaseButton> m_useBtn;
    int m_kind = 0;
    int m_keyPropId = 0;
    engine::RefPtr<BuyKeyDialog> m_keyDialog;
    engine::RefPtr<CoverPropertyDialog> m_coverDialog;
    bool m_bonusPending = false;
};
