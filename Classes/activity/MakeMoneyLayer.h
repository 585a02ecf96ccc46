#pragma once
// The money tree, first page of the activity centre: free shakes and
// aided shakes ("仙人相助", 1 to 99 at a time, paid in gold) for silver.
// The server decides every amount and price; the page shows the counts,
// the price of one aided shake and the silver won rising from the tree.
//
// 24001 fills the counts and builds the aid controls; 24002 is a free
// shake, 24004 aided shakes, confirmed first through GodHelpDialog (24003
// gives its price) when there are two or more.

#include <string>

#include <json/json.h>

#include "base/GameLayer.h"
#include "engine/base/RefPtr.h"
#include "engine/labels/LabelTTF.h"
#include "engine/sprites/Scale9Sprite.h"
#include "ui/AotoEditBoxDelegate.h"
#include "ui/BaseButton.h"
#include "ui/GameEditBox.h"
#include "ui/GameLabelTTF.h"

class InputMessage;
class MessageRoutes;

class MakeMoneyLayer : public GameLayer {
public:
    static constexpr int kInitMsg = 24001;
    static constexpr int kFreeShakeMsg = 24002;
    static constexpr int kAidPriceMsg = 24003;
    static constexpr int kAidShakeMsg = 24004;
    static constexpr int kFreeButtonId = 1;
    static constexpr int kPlusId = 1;
    static constexpr int kMinusId = 2;
    static constexpr int kDialogTag = 1000;
    static constexpr int kMaxCount = 99;
    // Below this level the tree does not shake.
    static constexpr int kFirstLevel = 5;
    // Up to this level a free shake lets a story guide go on.
    static constexpr int kGuideLevel = 25;
    static constexpr const char* kLeafFrames = "HD/yqfg.plist";
    static constexpr const char* kShakeFrames = "HD/yqdl.plist";

    // Builds the page and sends 24001. Null when it cannot be made.
    static MakeMoneyLayer* create();
    ~MakeMoneyLayer() override;

    void onEnter() override;
    void onExit() override;

    void getMsgInitData(InputMessage* message);
    void getMoney(InputMessage* message);
    void popUpGodHelpDialog(InputMessage* message);

    // The free-shake button (id 1) and the aid button.
    void sendMsgMakeMoney(engine::Ref* sender, unsigned int event);
    // "+" (id 1) and "-" (id 2).
    void addOrReduce(engine::Ref* sender, unsigned int event);
    // 24004 with the count box's number; the confirmation calls it.
    void sendMsgGodHelp();
    void removeSilvelSp(engine::Node* node);

    void waitEditBoxChange(engine::Ref* box);
    void waitEditBoxDidBegin(engine::Ref* box);
    void waitEditBoxDidEnd(engine::Ref* box);

    int getFreeShakesLeft() const { return m_freeLeft; }
    bool getLastShakeWasFree() const { return m_lastFree; }
    engine::LabelTTF* getGoldLabel() const { return m_goldLabel; }
    engine::LabelTTF* getSilverLabel() const { return m_silverLabel; }
    engine::LabelTTF* getFreeCountLabel() const { return m_freeCountLabel; }
    GameLabelTTF* getPriceLabel() const { return m_priceLabel; }
    BaseButton* getFreeButton() const { return m_freeButton; }
    BaseButton* getAidButton() const { return m_aidButton; }
    GameEditBox* getCountBox() const { return m_countBox; }
    engine::Node* getTreePanel() const { return m_treePanel; }

    std::string typeName() const override { return "MakeMoneyLayer"; }

private:
    static const MessageRoutes& routes();
    MakeMoneyLayer() = default;
    bool init() override;

    void buildAidControls();
    void showPrice(int gold);
    void showFreeCount(const Json::Value& m);
    void showCurrencies();
    // The count box's text as a number, when it is digits only (an empty
    // text is 0); false otherwise.
    bool countFromBox(int& count) const;
    void setCount(int count);
    void floatPlainAmount(int amount);
    void floatMultipliedAmount(int amount, int rate);
    void playShake();
    float panelBottom() const;
    float panelLeft() const;

    engine::RefPtr<engine::Scale9Sprite> m_treePanel;
    engine::RefPtr<engine::LabelTTF> m_goldLabel;
    engine::RefPtr<engine::LabelTTF> m_silverLabel;
    engine::RefPtr<engine::LabelTTF> m_freeCountLabel;
    engine::RefPtr<GameLabelTTF> m_priceLabel;
    engine::RefPtr<BaseButton> m_aidButton;
    engine::RefPtr<GameEditBox> m_countBox;
    int m_freeLeft = 0;
    bool m_lastFree = true;

    engine::RefPtr<BaseButton> m_freeButton;
    engine::RefPtr<AotoEditBoxDelegate> m_boxDelegate;
    float m_freeCountY = 0;
};
