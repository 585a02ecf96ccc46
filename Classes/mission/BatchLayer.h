#pragma once
// The sweep panel: repeats a stage up to 99 times without playing the
// battles. After the panel's figures arrive (20021) the player types a count
// and starts; the panel then asks for one sweep (20022 [stage id]) per
// interval the server prescribes and writes one log line per answered sweep.
// While it runs GlobalData IsBatching is set, so the panel's close button and
// the hub's bottom menu refuse.
//
// Pacing: at most one sweep request is in flight. A request is in flight
// until its reply, or until the link no longer holds its busy lock (an error
// reply, the lock's expiry); a tick that finds one in flight sends nothing.
// So a slow server never gets more sweeps than were asked, and a refused
// sweep is asked again at the next tick. An interval missing or below
// kMinInterval counts as kMinInterval.
//
// Stamina pills are bought through BuyDialog (a child, tag kBuyDialogTag).

#include <string>

#include <json/json.h>

#include "base/GameLayer.h"
#include "engine/base/RefPtr.h"
#include "ui/AotoEditBoxDelegate.h"

namespace engine {
class Dictionary;
class LabelTTF;
class ScrollView;
}
class BaseButton;
class GameEditBox;
class GameLabelTTF;
class InputMessage;
class MessageRoutes;

class BatchLayer : public GameLayer {
public:
    static constexpr int kFiguresMsg = 20021;
    static constexpr int kSweepMsg = 20022;
    static constexpr const char* kFiguresArgument = "1201";
    static constexpr int kBuyDialogTag = 1000;
    static constexpr int kPillCountTag = 1001;
    static constexpr int kGoldTag = 1002;
    static constexpr int kCaptionTag = 1003;
    static constexpr int kIdle = 1;
    static constexpr int kRunning = 2;
    static constexpr int kMaxCount = 99;
    static constexpr float kMinInterval = 0.1f;
    static constexpr float kLogHeight = 165;
    static constexpr const char* kTickImage = "0008_0001.png";
    static constexpr const char* kBusyText = "你需要停止扫荡才能进行其他操作";

    static BatchLayer* create(int stageId);
    ~BatchLayer() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;

    // ---- replies ------------------------------------------------------------------------
    void initMainLayer(InputMessage* message);
    void reflushMainLayer(InputMessage* message);
    void getMsgBuy(InputMessage* message);
    // The labels of the figures layer from a 20021 "m" or a 20022 "m"."info".
    void getDataReflush(const Json::Value& record);

    // ---- controls ------------------------------------------------------------------------
    void startBatch(engine::Ref* sender, unsigned int event);
    void sendMsgDuringTime(float dt);
    void closeBtnPressed(engine::Ref* sender, unsigned int event);
    void buyTili(engine::Ref* sender, unsigned int event);
    void clickBtnSet(engine::Ref* sender, unsigned int event);
    void waitEditBoxDidChange(engine::Ref* box);
    void waitEditBoxDidEnd(engine::Ref* box);
    // Only logs; nothing calls it.
    void sendMsgBuy();
    void addScrollText(const std::string& line);

    // The log line of one answered sweep (the 20022 "m" object) as mark-up.
    static std::string sweepLine(int done, const Json::Value& m);

    bool isTicked() const;
    bool isRunning() const;
    bool isInFlight() const { return m_inFlight; }
    int getDone() const { return m_done; }
    int getTarget() const { return m_target; }
    float getInterval() const { return m_interval; }
    int getAffordable() const { return m_affordable; }
    int getPurchaseLimit() const { return m_purchaseLimit; }
    int getStageId() const { return m_stageId; }
    float getLogTotalHeight() const { return m_logHeight; }
    GameEditBox* getCountBox() const { return m_countBox; }
    BaseButton* getCheckBox() const { return m_checkBox; }
    BaseButton* getStartButton() const { return m_startBtn; }
    BaseButton* getCloseButton() const { return m_closeBtn; }
    BaseButton* getBuyButton() const { return m_buyBtn; }
    engine::ScrollView* getLogView() const { return m_logView; }
    engine::Node* getFigures() const { return m_figures; }
    GameLabelTTF* getProgressLabel() const { return m_progress; }

    std::string typeName() const override { return "BatchLayer"; }

private:
    static const MessageRoutes& routes();
    explicit BatchLayer(int stageId) : m_stageId(stageId) {}
    int boxNumber() const;
    void setTicked(bool ticked);
    void stop();
    void showProgress();

    engine::Node* m_figures = nullptr;        // a child
    BaseButton* m_checkBox = nullptr;         // a child
    GameEditBox* m_countBox = nullptr;        // a child
    BaseButton* m_startBtn = nullptr;         // a child
    BaseButton* m_closeBtn = nullptr;         // a child
    BaseButton* m_buyBtn = nullptr;           // a child
    engine::ScrollView* m_logView = nullptr;  // a child
    float m_logHeight = 0;
    int m_affordable = 0;
    GameLabelTTF* m_progress = nullptr;       // a child
    int m_done = 0;
    int m_target = 0;
    float m_interval = 0;
    int m_purchaseLimit = 0;
    int m_pillPrice = 0;
    int m_pillPropId = 0;
    int m_stageId = 0;
    bool m_inFlight = false;
    engine::RefPtr<AotoEditBoxDelegate> m_boxDelegate;
};
