#pragma once
// The campaign screen, opened from the hub's campaign entry: the difficulty
// toggle (elite from the player data's "jingying" level), a bar of the
// chosen difficulty's powers (20002), the player's stamina, the scrolling
// landscape with its sparkles, and the chosen power's stage carousel
// (MissionLayer, one per stage reply 20003).
//
// While in the scene it holds 20002 and 20003, hides the hub's campaign
// pointer, and observes the reload notifications of the campaign and the
// battle pop-ups, "ShowTJGuide", kIndexMsg, the stamina refresh and
// "MISSION_SPRITE_ISVISIBLE" (the sweep panel hides the campaign's parts
// while it is up).

#include "base/GameBackLayer.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Values.h"

namespace engine {
class LabelTTF;
}
class InputMessage;
class MessageRoutes;
class MissionLayer;
class RadioViewLayer;

class MissionMainLayer : public GameBackLayer {
public:
    enum Difficulty { kNormal = 0, kElite = 1 };
    static constexpr int kPowerListMsg = 20002;
    static constexpr int kStageListMsg = 20003;
    static constexpr int kSparkleCount = 7;
    static constexpr float kTabCellWidth = 90;
    static constexpr int kMinTabCells = 3;
    static constexpr int kEliteGuideLevel = 41;

    static MissionMainLayer* create();
    ~MissionMainLayer() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;

    // ---- requests and replies ----------------------------------------------------------
    void sendSelectStroyLineMsg(int difficulty);
    void sendGotoStroyLineMsg(engine::Array* args);
    void getSelectStroyLineMsg(InputMessage* message);
    void getGotoStroyLineMsg(InputMessage* message);

    // ---- controls ----------------------------------------------------------------------------
    void pressRankBtn(engine::Ref* sender, unsigned int event);
    void pressMissionNaviBarBtn(engine::Ref* sender, unsigned int event);
    void addTopTitleInfo(engine::Node* node);
    void addMissionNaviBar();
    void addAnimationEffects();

    // ---- notifications ----------------------------------------------------------------------
    void waitRefleshListMsg(engine::Ref* object);
    void refreshMissionListData(engine::Ref* object);
    void PopUpTJGuide(engine::Ref* object);
    void waitMissionInfo(engine::Ref* index);
    void waitMsgRefleshTiLiTTF(engine::Ref* object);
    void setLayerVisible(engine::Ref* object);

    int getDifficulty() const { return m_difficulty; }
    int getCurrentPowerId() const { return m_powerId; }
    int getSelectedPowerIndex() const { return m_selectedIndex; }
    float getRememberedIndex() const { return m_rememberedIndex; }
    float getSavedBarOffset() const { return m_savedOffset; }
    int getPowerCount() const { return m_powerCount; }
    int getCurGuideFlag() const { return m_curGuideFlag; }
    bool isFirstReply() const { return m_firstReply; }
    engine::Array* getPowerList() const { return m_powers; }
    MissionLayer* getMissionLayer() const { return m_missionLayer; }
    RadioViewLayer* getPowerBar() const { return m_powerBar; }
    BaseButton* getDifficultyToggle() const { return m_toggle; }
    engine::Node* getPowerBarContainer() const { return m_barContainer; }
    engine::Node* getDifficultyContainer() const { return m_difficultyContainer; }
    engine::LabelTTF* getStaminaLabel() const { return m_staminaLabel; }
    engine::Node* getTitle() const { return m_title; }

    std::string typeName() const override { return "MissionMainLayer"; }

private:
    static const MessageRoutes& routes();
    MissionMainLayer() = default;
    void addDifficultyToggle(int id);
    void showPointer(bool visible);
    // The record's "powerId" becomes the current power and 20003 goes out.
    void goToPower(engine::Dictionary* record);

    engine::Node* m_title = nullptr;                 // a child
    engine::Size m_winSize;
    engine::Node* m_barContainer = nullptr;          // a child
    engine::Node* m_difficultyContainer = nullptr;   // a child
    engine::RefPtr<engine::Array> m_powers;
    int m_difficulty = kNormal;
    int m_powerId = 0;
    MissionLayer* m_missionLayer = nullptr;          // a child
    RadioViewLayer* m_powerBar = nullptr;            // a child of the bar container
    BaseButton* m_toggle = nullptr;                  // a child of the difficulty container
    float m_savedOffset = 0;
    int m_selectedIndex = -1;
    float m_rememberedIndex = -1;
    bool m_firstReply = true;
    int m_curGuideFlag = 0;
    int m_powerCount = 0;
    engine::LabelTTF* m_staminaLabel = nullptr;      // a child
};
