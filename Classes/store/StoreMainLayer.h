#pragma once
// The store: one page at a time, the recruiting page (GeneralStoreLayer) or
// the item store (GoodsStoreLayer). Over the recruiting page sit two
// animated buttons, recharge and the way to the item page, each with a red
// "1" until it has been pressed once on this device (user defaults
// "chongzhi_jiemian" and "vip_jiemian").
//
// create(0) opens on the recruiting page, any other page on the item store.
// The screen has no close button: the bottom menu or a page leaves it.
// Leaving the scene posts "REFLESH_ASSAULT_LAYER_MSG".

#include "base/GameBackLayer.h"
#include "base/TouchPriority.h"
#include "engine/base/RefPtr.h"
#include "engine/sprites/Sprite.h"
#include "ui/BaseButton.h"
#include "ui/RadioButton.h"

class StoreMainLayer : public GameBackLayer {
public:
    enum Page { kRecruitPage = 0, kItemPage = 1 };

    static constexpr const char* kSheet = "Base/cz-gold.plist";
    static constexpr const char* kRechargeSeenKey = "chongzhi_jiemian";
    static constexpr const char* kItemsSeenKey = "vip_jiemian";
    static constexpr const char* kLeaveMsg = "REFLESH_ASSAULT_LAYER_MSG";
    // The second button's item page sits this much higher than the tab's.
    static constexpr float kRaisedItemPageY = 20;

    static StoreMainLayer* create(int page);
    ~StoreMainLayer() override;

    void onExit() override;

    // Replaces the current page (removed with clean-up).
    void addLayer(GameLayer* page);
    // The recruiting page, with the two buttons. A button callback, so the
    // item store's close button can call it.
    void showGeneralStoreLayer(engine::Ref* sender = nullptr, unsigned int event = 0);
    // The item store, without the two buttons.
    void showNormalStoreLayer();
    // The page tabs (hidden; the page chosen at creation stays).
    void selectStoreLayer(engine::Ref* sender, unsigned int event);
    void gotoRecharge(engine::Ref* sender, unsigned int event);
    void gotoVipLayer(engine::Ref* sender, unsigned int event);

    GameLayer* getCurrentPage() const { return m_page; }
    BaseButton* getRechargeButton() const { return m_rechargeBtn; }
    BaseButton* getSecondButton() const { return m_secondBtn; }
    engine::Sprite* getRechargeBadge() const { return m_rechargeBadge; }
    engine::Sprite* getSecondBadge() const { return m_secondBadge; }
    RadioButton* getTab(int id) const { return id == 0 ? m_tab0 : m_tab1; }

    std::string typeName() const override { return "StoreMainLayer"; }

private:
    StoreMainLayer();
    bool initWithPage(int page);
    BaseButton* addAnimatedButton(const char* normal, const char* pressed, bool right, bool flipped,
                                  engine::SEL_EventHandler handler);
    engine::Sprite* addCaption(const char* frame, BaseButton* button, float dx);
    engine::Sprite* addBadge(engine::Sprite* caption, const engine::Point& at, const char* seenKey);
    RadioButton* addTab(int id, float x, float top, const char* captionFrame, engine::RefPtr<engine::Sprite>& caption);
    void setButtonsVisible(bool visible);
    static void markSeen(const char* key);

    engine::RefPtr<engine::Sprite> m_tabCaption0;
    engine::RefPtr<engine::Sprite> m_tabCaption1;
    engine::RefPtr<GameLayer> m_page;
    engine::RefPtr<engine::Sprite> m_secondBadge;
    engine::RefPtr<engine::Sprite> m_rechargeBadge;
    engine::RefPtr<BaseButton> m_rechargeBtn;
    engine::RefPtr<BaseButton> m_secondBtn;
    engine::RefPtr<engine::Sprite> m_rechargeCaption;
    engine::RefPtr<engine::Sprite> m_secondCaption;
    engine::RefPtr<RadioButton> m_tab0;
    engine::RefPtr<RadioButton> m_tab1;
};
