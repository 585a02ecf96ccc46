#pragma once
// The recruiting page of the store: four recruit kinds (normal, gold,
// platinum, supreme), each with its free-draw countdown and price, a single
// draw (a summoning animation, then the drawn general's card on the page)
// and a ten draw (the ten cards in BugTenGeneralDialog). The server sends
// the kinds (70104), decides every draw (70105 [kind, "1" | "2"]) and the
// help text (70103).

#include <json/json.h>

#include "base/GameLayer.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Values.h"
#include "engine/labels/LabelTTF.h"
#include "engine/sprites/Sprite.h"
#include "ui/BaseButton.h"
#include "ui/CountDownLabel.h"
#include "ui/RadioButton.h"

class InputMessage;
class MessageRoutes;

class GeneralStoreLayer : public GameLayer {
public:
    static constexpr int kInfoMsg = 70104;
    static constexpr int kDrawMsg = 70105;
    static constexpr int kHelpMsg = 70103;
    static constexpr int kKindCount = 4;
    enum Kind { kNormal = 1, kGold = 2, kPlatinum = 3, kSupreme = 4 };
    static constexpr const char* kSheet = "Base/lianchou.plist";
    static constexpr const char* kRefreshMsg = "SelectGeneralLayerDialog_MSG";
    static constexpr int kWaitTag = 101;
    static constexpr int kFreeTag = 102;
    // A single-draw result; any other status is a ten draw.
    static constexpr int kSingleStatus = 1;

    static GeneralStoreLayer* create();
    ~GeneralStoreLayer() override;

    void onEnter() override;
    void onExit() override;

    // The single draw (the guide's marked button).
    void buyGeneral(engine::Ref* sender, unsigned int event);
    void buyTenGeneral(engine::Ref* sender, unsigned int event);
    // A kind card.
    void selectKind(engine::Ref* sender, unsigned int event);
    // The drawn general's card: the general card popup.
    void openCard(engine::Ref* sender, unsigned int event);
    // The help button.
    void sendHelpMsg(engine::Ref* sender, unsigned int event);
    // The blessing recruit, bound to no button.
    void pressZhufuBtn(engine::Ref* sender, unsigned int event);
    // 70104 (the first reply builds the kinds), 70105, 70103.
    void getStoreInfo(InputMessage* msg);
    void getDrawResult(InputMessage* msg);
    void popUpHelpDialog(InputMessage* msg);
    // "SelectGeneralLayerDialog_MSG".
    void askStoreInfo(engine::Ref* object = nullptr);

    // Fills a string record of the drawn general for GeneralInfoFrame from
    // a reply's "general".
    static void fillDrawnRecord(engine::Dictionary* record, const Json::Value& general);

    int getChosenKind() const { return m_kind; }
    bool isBuilt() const { return m_built; }
    BaseButton* getSingleButton() const { return m_singleBtn; }
    BaseButton* getTenButton() const { return m_tenBtn; }
    RadioButton* getKindCard(int kind) const;
    CountDownLabel* getCountdown(int kind) const;
    BaseButton* getCardButton() const { return m_cardBtn; }
    engine::Dictionary* getRecord() const { return m_record; }
    engine::LabelTTF* getGoldLabel() const { return m_goldLabel; }
    engine::LabelTTF* getNameLabel() const { return m_nameLabel; }
    engine::LabelTTF* getTroopLabel() const { return m_troopLabel; }
    engine::LabelTTF* getTypeLabel() const { return m_typeLabel; }
    engine::Sprite* getSummoning() const { return m_summoning; }

    std::string typeName() const override { return "GeneralStoreLayer"; }

private:
    static const MessageRoutes& routes();
    GeneralStoreLayer();
    bool init() override;
    void buildKinds(const Json::Value& info);
    void buildKind(int kind, const Json::Value& info);
    // Free now: the countdown gives way to "免费一次" (or the supreme text).
    void refreshFreeState(int kind);
    void onCountdownEnd(engine::Ref* countdown);
    void showGeneral();
    void refreshPage();
    void setDrawButtonsOn(bool on);
    void removeCard();
    void showGold();
    void sendDraw(const char* count);
    engine::LabelTTF* addCaption(const char* text, float x, float y);

    bool m_built = false;
    engine::RefPtr<BaseButton> m_singleBtn;
    engine::RefPtr<BaseButton> m_tenBtn;
    engine::RefPtr<engine::Sprite> m_panel;
    engine::RefPtr<engine::Sprite> m_summoning;
    engine::RefPtr<engine::LabelTTF> m_goldLabel;
    engine::RefPtr<engine::LabelTTF> m_nameLabel;
    engine::RefPtr<engine::LabelTTF> m_troopLabel;
    engine::RefPtr<engine::LabelTTF> m_typeLabel;
    engine::RefPtr<CountDownLabel> m_countdowns[kKindCount];
    int m_kind = kSupreme;
    Json::Value m_lastDraw;
    engine::RefPtr<BaseButton> m_cardBtn;
    engine::RefPtr<engine::Dictionary> m_record;
    engine::RefPtr<RadioButton> m_cards[kKindCount];
};
