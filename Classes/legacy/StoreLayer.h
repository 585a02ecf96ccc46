#pragma once
// The old store hub: "立即充值" to the old recharge page and three tabs -
// "聚贤阁" (the offered general with four refresh buttons, their
// countdowns, help and recruit; 70104, 70105, 70102, 70103), "道具" (the
// item rows, 39301 and 39303) and "vip礼包" (the gift rows, 39401 and
// 39403). One content layer at a time, replaced on each tab's answer; a use
// reply reopens its list where it stood.

#include <json/json.h>

#include "base/PartVisibleLayer.h"
#include "engine/base/RefPtr.h"
#include "engine/nodes/Layer.h"
#include "engine/sprites/Sprite.h"
#include "engine/views/ScrollView.h"
#include "ui/BaseButton.h"

class CountDownLabel;
class InputMessage;
class MessageRoutes;

class StoreLayer : public PartVisibleLayer {
public:
    static constexpr int kRecruitListMsg = 70104;
    static constexpr int kRefreshMsg = 70105;
    static constexpr int kRecruitMsg = 70102;
    static constexpr int kHelpMsg = 70103;
    static constexpr int kGoodsMsg = 39301;
    static constexpr int kUseMsg = 39303;
    static constexpr int kGiftsMsg = 39401;
    static constexpr int kUseGiftMsg = 39403;
    static constexpr int kFreeButtonTag = 1000;
    static constexpr int kFreeCountdownTag = 1001;
    static constexpr float kNoOffset = -500;
    static constexpr float kPaidCoolingSeconds = 1.5f;
    static constexpr float kListWidth = 320;
    static constexpr float kListHeight = 225;
    static constexpr float kRowGap = 10;

    static StoreLayer* create(int page);
    ~StoreLayer() override;
    virtual bool init(int page);
    void onEnter() override;
    void onExit() override;

    // Replaces the content on show.
    void addLayer(engine::Layer* layer);
    // The tabs.
    void createGeneral(engine::Ref* sender = nullptr, unsigned int event = 0);
    void sendGoodsMsg(engine::Ref* sender = nullptr, unsigned int event = 0);
    void sendMsgVipGift(engine::Ref* sender = nullptr, unsigned int event = 0);
    // The four refresh buttons, by id 1 to 4.
    void reflushGeneral(engine::Ref* button, unsigned int event);
    void zhaomuBtn(engine::Ref* sender = nullptr, unsigned int event = 0);
    void helpBtn(engine::Ref* sender = nullptr, unsigned int event = 0);
    void createRechargeLayer(engine::Ref* sender = nullptr, unsigned int event = 0);
    // Ends of the countdowns: the free one re-enables its button once.
    void countDown(engine::Ref* label = nullptr);
    void goldCountDown(engine::Ref* label = nullptr) {}
    void platinaCountDown(engine::Ref* label = nullptr) {}
    void powerCountDown(engine::Ref* label = nullptr) {}

    static std::string returnColorName(int quality);
    static std::string returnPingzhiName(int growth);

    // Replies.
    void getMsgCreateGeneral(InputMessage* msg);  // 70104
    void reflushCallback(InputMessage* msg);      // 70105
    void getMsgZhaomu(InputMessage* msg);         // 70102
    void getHelpMsg(InputMessage* msg);           // 70103
    void getGoodsMsgCallBack(InputMessage* msg);  // 39301
    void getMsgData(InputMessage* msg);           // 39303
    void createVipGiftLayer(InputMessage* msg);   // 39401
    void useVipGift(InputMessage* msg);           // 39403

    engine::Layer* getContent() const { return m_content; }
    engine::Sprite* getCard() const { return m_card; }
    engine::Sprite* getPanel() const { return m_panel; }
    int getGeneralId() const { return m_generalId; }
    int getPage() const { return m_page; }
    float getSavedItemOffset() const { return m_itemOffset; }
    float getSavedGiftOffset() const { return m_giftOffset; }
    bool wasFreeButtonEnabled() const { return m_freeEnabled; }
    BaseButton* getRechargeButton() const { return m_rechargeBtn; }
    BaseButton* getPaidButton(int i) const { return i >= 0 && i < 3 ? m_paidBtns[i].get() : nullptr; }
    engine::ScrollView* getItemScroll() const { return m_itemScroll; }

    std::string typeName() const override { return "StoreLayer"; }

private:
    static const MessageRoutes& routes();
    StoreLayer() = default;
    engine::Layer* recruitGeneralLayer(InputMessage* msg);
    void fillCard(const Json::Value& data);
    // The item list's page and its scroll view.
    engine::Layer* goodsLayer(InputMessage* msg, engine::ScrollView*& scroll);
    // The use replies' dialog, then the list again where it stood.
    void showUseResult(InputMessage* msg);
    BaseButton* addRefreshButton(engine::Node* panel, const char* caption, int id, const engine::Point& at);
    CountDownLabel* addCountdown(engine::Node* panel, int seconds, engine::SEL_CallFuncO done, int tag,
                                 const engine::Point& at);

    engine::Size m_size;
    engine::RefPtr<engine::Layer> m_content;
    engine::RefPtr<engine::Sprite> m_card;
    engine::RefPtr<engine::Sprite> m_panel;
    int m_generalId = -1;
    int m_page = 0;
    float m_itemOffset = kNoOffset;
    float m_giftOffset = kNoOffset;
    bool m_freeEnabled = false;
    engine::RefPtr<BaseButton> m_rechargeBtn;
    engine::RefPtr<BaseButton> m_paidBtns[3];
    engine::RefPtr<CountDownLabel> m_countdowns[4];
    engine::RefPtr<engine::ScrollView> m_itemScroll;
};
