#pragma once
// The panel of a fight refused for lack of stamina (or energy): the current
// value with its bar and the time to the next point, and a button to use a
// pill, or to buy one when none is left. For stamina a second, larger pill
// can be chosen. A reply to the use (39304) or to the countdown (39305)
// rebuilds the changing parts. The panel swallows every touch while it
// exists; making it hides the floating chat button, destroying it shows it.

#include <json/json.h>

#include "base/GameLayer.h"
#include "base/TouchPriority.h"

namespace engine {
class LabelTTF;
class Sprite;
}
class BaseButton;
class InputMessage;
class MessageRoutes;

class WarningLayer : public GameLayer {
public:
    static constexpr int kTouchPriority = TouchPriority::kDialog;
    static constexpr int kUseMsg = 39304;
    static constexpr int kRefreshMsg = 39305;
    static constexpr int kDailyLimitTag = 1000;
    static constexpr int kDialogZ = 2;
    static constexpr int kContainerZ = 1;
    // Button ids.
    enum { kUse = 0, kClose = 1, kBuy = 2 };
    // Pill types.
    enum { kLargeStaminaPill = 0, kStaminaPill = 1, kEnergyPill = 2 };
    static constexpr const char* kRefreshNotice = "WarningLayer_Reflesh_Msg";
    static constexpr const char* kDeleteNotice = "WarningLayer_delete_Msg";
    static constexpr float kBarWidth = 154;

    static WarningLayer* create();
    bool init() override;
    ~WarningLayer() override;

    void onEnter() override;
    void onExit() override;
    void registerWithTouchDispatcher() override;
    bool onTouchBegan(engine::Touch* touch) override;

    // Lays the panel out from the refusal's "m".
    void showWaringInfo(const Json::Value& m);
    // Rebuilds the changing parts from a new record.
    void refleshData(const Json::Value& m);

    void pressBtn(engine::Ref* sender, unsigned int event);
    // An offer: 1 the pill of the record, 2 the larger stamina pill.
    void selectGoods(engine::Ref* sender, unsigned int event);
    void countDownCallBack(engine::Ref* countdown);

    void onUseMsg(InputMessage* message);
    void waitRefleshMsg(engine::Ref* object);
    void waitDeleteMsg(engine::Ref* object);

    BaseButton* getMainButton() const { return m_mainButton; }
    engine::Node* getContainer() const { return m_container; }
    engine::LabelTTF* getCountLabel() const { return m_countLabel; }
    int getPillType() const { return m_type; }
    int getPropId() const { return m_propId; }
    int getPrice() const { return m_price; }

    std::string typeName() const override { return "WarningLayer"; }

private:
    static const MessageRoutes& routes();
    WarningLayer() = default;
    void takeRecord(const Json::Value& m);
    float fillRatio() const;
    bool isEnergy() const { return m_kind == kEnergyPill; }
    void buildChanging(bool refreshed);
    void addOffers(bool refreshed);
    void showDailyLimit(int left);
    void setMainButtonMode();
    void send(int id);

    engine::Size m_winSize;
    Json::Value m_record;
    engine::Sprite* m_picture = nullptr;       // children
    engine::LabelTTF* m_countLabel = nullptr;
    BaseButton* m_mainButton = nullptr;
    engine::Node* m_container = nullptr;
    // Energy panels stay energy panels whatever offer is chosen.
    int m_kind = kStaminaPill;
    int m_type = kStaminaPill;
    int m_propId = 0;
    int m_price = 0;
    int m_buyLimit = 0;
    bool m_countdownFired = false;
};
