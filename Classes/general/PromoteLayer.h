#pragma once
// The level-up tab of training: feeds up to eight cards to one general.
// 23020 shows the general (experience bar, level digits, portrait); a slot
// or "选择吞噬武将" asks for the cards (23021) and opens the picker with
// the earlier choice ticked; the picker's answer asks for the preview
// (23022: experience, copper, the cards' portraits, the red-quality
// warning); "武将升级" feeds them (23023), after a confirm when warned.
// A level gained plays a short animation and shows SuccessDialog.

#include <string>

#include "base/GameLayer.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Values.h"
#include "engine/labels/LabelTTF.h"
#include "engine/labels/ProgressTimer.h"
#include "engine/sprites/Sprite.h"
#include "socket/InputMessage.h"

class BaseButton;
class MessageRoutes;
class VariableLabelTTF;

class PromoteLayer : public GameLayer {
public:
    static constexpr int kInfoMsg = 23020;
    static constexpr int kCardsMsg = 23021;
    static constexpr int kPreviewMsg = 23022;
    static constexpr int kFeedMsg = 23023;
    static constexpr int kSlotCount = 8;
    static constexpr int kFirstSlotId = 1001;  // slot buttons and their pictures' tags
    static constexpr int kSelectId = 0;
    static constexpr int kPromoteId = 1;
    static constexpr const char* kSheet = "Base/wjsj.plist";
    static constexpr const char* kEmptySlot = "0008_0052.png";
    static constexpr int kAnimationFrames = 21;
    static constexpr float kFrameDelay = 0.05f;

    ENGINE_CREATE_FUNC(PromoteLayer)
    bool init() override;
    void onEnter() override;
    void onExit() override;

    // Stores the general and requests 23020.
    void sendMsgGetInfo(int generalId);

    void reflushData(InputMessage* msg);                  // 23020
    void getGeneralPromoteListMsg(InputMessage* msg);     // 23021
    void getgetGeneralPromoteEXPMsg(InputMessage* msg);   // 23022
    void isSucceedPromote(InputMessage* msg);             // 23023
    // The picker's answer: an array of id texts.
    void waitMultipleBtnPressMsg(engine::Ref* ids);

    // A slot or "选择吞噬武将".
    void selectBtn(engine::Ref* sender, unsigned int event);
    // "武将升级".
    void startPromote(engine::Ref* sender, unsigned int event);
    // The warning's confirm button (sender: the button on the dialog).
    void pressDialogEnsureBtn(engine::Ref* sender, unsigned int event);
    // The end of the level-up animation (the sprite carries the 23023 reply).
    void showLevelUpDialog(engine::Node* sprite);

    int getGeneralID() const { return m_generalId; }
    engine::Node* getContent() const { return m_content; }
    engine::ProgressTimer* getExpBar() const { return m_expBar; }
    VariableLabelTTF* getExpLabel() const { return m_expLabel; }
    engine::LabelTTF* getCopperLabel() const { return m_copperLabel; }
    engine::Sprite* getPortrait() const { return m_portrait; }
    engine::Sprite* getLevelBadge() const { return m_badge; }
    engine::Array* getChosenIds() const { return m_chosen; }
    const std::string& getChosenText() const { return m_chosenText; }
    int getWarn() const { return m_warn; }
    bool isBusy() const { return m_busy; }
    engine::Dictionary* getRecord() const { return m_record; }
    BaseButton* getSelectButton() const { return m_selectBtn; }
    BaseButton* getPromoteButton() const { return m_promoteBtn; }
    BaseButton* getSlotButton(int i) const { return i >= 0 && i < kSlotCount ? m_slots[i] : nullptr; }
    // The picture of slot i (0-7), tagged kFirstSlotId + i.
    engine::Sprite* getSlotPicture(int i) const;
    // The sprite names of the level digits shown, left to right.
    std::string levelDigits() const;

    // Frame names of the level-up animation, in order.
    static engine::Array* animationFrames();

    std::string typeName() const override { return "PromoteLayer"; }
    ~PromoteLayer() override;

private:
    static const MessageRoutes& routes();
    PromoteLayer() = default;
    void showExp(const std::string& current, const std::string& gain, const std::string& needed);
    void showLevel(int level);
    void setSlotPicture(int i, engine::Sprite* picture);
    void forgetChoice();
    void sendFeeding();

    int m_generalId = 0;
    engine::Size m_win;
    engine::Layer* m_content = nullptr;  // children
    engine::Sprite* m_cardFrame = nullptr;
    engine::Sprite* m_badge = nullptr;
    engine::ProgressTimer* m_expBar = nullptr;
    engine::Point m_expAt;
    VariableLabelTTF* m_expLabel = nullptr;
    BaseButton* m_slots[kSlotCount] = {};
    engine::Point m_slotPlaces[kSlotCount];
    BaseButton* m_selectBtn = nullptr;
    BaseButton* m_promoteBtn = nullptr;
    // In the content layer; null until a 23020 built them.
    engine::LabelTTF* m_copperLabel = nullptr;
    engine::Sprite* m_portrait = nullptr;

    float m_current = 0;
    float m_needed = 0;
    engine::RefPtr<engine::Array> m_chosen;
    std::string m_chosenText;
    int m_warn = 0;
    engine::RefPtr<engine::Dictionary> m_record;
    bool m_busy = false;
};
