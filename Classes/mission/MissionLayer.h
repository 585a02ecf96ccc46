#pragma once
// The stages of one power as a carousel of cards (MissionInfoBar): two empty
// cells, the chapter card, the stages, the power's reward card and two empty
// cells. Under the carousel the middle stage's possible rewards and its
// buttons: fight (20019), extra challenge (MagicalLayer) and sweep
// (BatchLayer). A tap on a card opens its dialog. The campaign screen makes a
// new layer for every stage reply (20003).
//
// While in the scene it observes MyTabelViewEx::kMiddleMsg (the carousel
// settled on a cell: the award row follows) and "FightReturnMsg" (the hub
// started a campaign battle: the extra challenge closes and the campaign
// reloads). A touch that begins in the carousel's band hides the award row
// until the touch ends.

#include <vector>

#include "base/GameLayer.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Selectors.h"
#include "engine/base/Values.h"
#include "engine/views/TableViewDataSource.h"
#include "engine/views/TableViewDelegate.h"

class BaseButton;
class InputMessage;
class MessageRoutes;
class MyTabelViewEx;

class MissionLayer : public GameLayer, public engine::TableViewDataSource, public engine::TableViewDelegate {
public:
    static constexpr float kCarouselHeight = 250;
    static constexpr float kCellWidthShare = 0.2f;
    static constexpr float kBelowCentre = 80;
    static constexpr int kFightMsg = 20019;
    static constexpr int kGuideDoneMsg = 12007;
    static constexpr const char* kIndexMsg = "MISSION_LAYER_INDEX_MSG";
    static constexpr const char* kFightReturnMsg = "FightReturnMsg";

    static MissionLayer* create();
    ~MissionLayer() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;

    // Fills the layer from the stage reply and builds the carousel around the
    // remembered cell (-1: none). difficulty and powerCount decide the soft
    // guide; powerId is not used.
    void showMission(InputMessage* message, int index, int powerCount, int difficulty, int powerId);

    // ---- carousel ------------------------------------------------------------------------
    engine::Size cellSizeForTable(engine::TableView* table) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, int idx) override;
    int numberOfCellsInTableView(engine::TableView* table) override;

    // The middle cell changed (object: its index as text).
    void waitMissionInfoBarMsg(engine::Ref* index);
    void showAwardGeneralAndBtn(engine::Array* items, int armyid, int attackable, int tjsbButton, int saodangButton);
    void getFightBack(engine::Ref* object);

    // ---- buttons ---------------------------------------------------------------------------
    void pressFightBtn(engine::Ref* sender, unsigned int event);
    void pressSBBtn(engine::Ref* sender, unsigned int event);
    void pressSDBtn(engine::Ref* sender, unsigned int event);
    void pressMissionInfoBtn(engine::Ref* sender, unsigned int event);

    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;
    void onTouchCancelled(engine::Touch* touch) override;

    int getCurrentStageId() const { return m_stageId; }
    int getCurrentIndex() const { return m_currentIndex; }
    int getCellCount() const { return m_cellCount; }
    engine::Array* getStageList() const { return m_stages; }
    engine::Node* getAwardNode() const { return m_awardNode; }
    MyTabelViewEx* getCarousel() const { return m_carousel; }
    BaseButton* getFightButton() const { return m_fightCaption; }
    BaseButton* getChallengeButton() const { return m_challengeCaption; }
    BaseButton* getSweepButton() const { return m_sweepCaption; }
    // The reward icons of the award row, in item order.
    const std::vector<BaseButton*>& getAwardIcons() const { return m_icons; }

    std::string typeName() const override { return "MissionLayer"; }

private:
    static const MessageRoutes& routes();
    MissionLayer() = default;
    // A base and its caption button on it; the caption takes the base's
    // touch area. Both null when the base cannot be made.
    struct ButtonPair {
        BaseButton* base = nullptr;
        BaseButton* caption = nullptr;
        void place(float x, float y);
        void setVisible(bool visible);
    };
    ButtonPair addButtonPair(const char* normal, const char* pressed, float x, float scale,
                             engine::SEL_EventHandler action);
    BaseButton* createAvator(engine::Dictionary* item);
    void postIndex();
    engine::Rect carouselBand() const;

    engine::Size m_winSize;
    int m_stageId = 0;
    int m_cellCount = 0;
    int m_currentIndex = 0;
    engine::RefPtr<engine::Array> m_stages;
    engine::RefPtr<engine::Dictionary> m_chapter;
    engine::Node* m_awardNode = nullptr;    // a child
    MyTabelViewEx* m_carousel = nullptr;    // a child
    std::vector<BaseButton*> m_icons;       // children of the award node
    BaseButton* m_fightCaption = nullptr;   // children of the award node
    BaseButton* m_challengeCaption = nullptr;
    BaseButton* m_sweepCaption = nullptr;
};
