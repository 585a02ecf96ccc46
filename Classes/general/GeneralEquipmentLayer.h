#pragma once
// The detail of one general (23004): the card with its four main values and
// a lock (23031), eight equipment slots around it, the attribute, troop and
// talent panel below, previous and next through the list it was opened
// from, and the three ways into training. A filled slot opens its popup
// (EquipmentPopupDialog), an empty one the list of items for it (39107);
// wearing (39108) and taking off (39109) reload the general.
//
// Everything below the title scrolls in one view (addScrollLayer). Leaving
// the scene posts kLeaveMsg, so the list below reloads.

#include <string>
#include <vector>

#include <json/json.h>

#include "base/GameBackLayer.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Values.h"
#include "engine/views/ScrollView.h"
#include "engine/views/ScrollViewDelegate.h"
#include "socket/InputMessage.h"

namespace engine {
class Layer;
}

class MessageRoutes;

class GeneralEquipmentLayer : public GameBackLayer, public engine::ScrollViewDelegate {
public:
    static constexpr int kDetailMsg = 23004;
    static constexpr int kLockMsg = 23031;
    static constexpr int kCandidatesMsg = 39107;
    static constexpr int kWearMsg = 39108;
    static constexpr int kUndressMsg = 39109;
    static constexpr float kViewHeight = 370;
    static constexpr float kContentHeight = 710;
    static constexpr const char* kChosenMsg = "EQUIPMENT_LIST_LAYER_MSG";
    static constexpr const char* kPromotedMsg = "Talent_Layer_General_Promote_Msg";
    static constexpr const char* kTrainingClosedMsg = "Talent_Layer_Reflesh_Msg";
    static constexpr const char* kLeaveMsg = "GENERAL_REFLESH_MSG";
    enum { kPrevId = 0, kNextId = 1 };
    enum { kRankUpId = 0, kLevelUpId = 1, kBreakOutId = 2 };

    // What a training button does: open a tab of the training screen (1
    // level-up, 2 rank-up, 3 break-out; 0 opens nothing) with tabs hidden,
    // or show a toast.
    struct TrainingGate {
        int tab = 0;
        bool hideRankUp = false;
        bool hideBreakOut = false;
        std::string toast;
    };
    // The gate of training button `button` from the general's "stepUp" and
    // "stepUpMsg", the player data's "playerLevel" and "tuipo", and the
    // player's level.
    static TrainingGate trainingGate(int button, int stepUp, const std::string& stepUpMsg, int playerLevel, int tuipo,
                                     int level);

    // An empty detail; setGeneralID asks for its general.
    ENGINE_CREATE_FUNC(GeneralEquipmentLayer)
    bool init() override;
    void onEnter() override;
    void onExit() override;

    // Stores the general and requests 23004.
    void setGeneralID(int id);
    // Appends the ids (decimal texts) to the paging list; null adds nothing.
    void setAllGeneralID(engine::Array* ids);
    void refleshGeneralInfoMsg();
    // The scroll view with its container and the two scroll hints.
    void addScrollLayer();

    void getGeneralInfoMsg(InputMessage* msg);                 // 23004
    void getGeneralProtectMsg(InputMessage* msg);              // 23031
    void getChangeGeneralEquipmentListMsg(InputMessage* msg);  // 39107
    void getGetGeneralEquipmentMsg(InputMessage* msg);         // 39108
    void getUndressGeneralEquipmentMsg(InputMessage* msg);     // 39109

    void pressUpgradeBtn(engine::Ref* sender, unsigned int event);
    // An open slot.
    void pressEquipmentBtn(engine::Ref* sender, unsigned int event);
    // A locked slot: the level it opens at.
    void pressLockedSlot(engine::Ref* sender, unsigned int event);
    // "更换" or "卸下" of a slot's popup (sender: the popup).
    void pressEquipmentPopupDialogBtn(engine::Ref* sender, unsigned int event);
    void pressPageBtn(engine::Ref* sender, unsigned int event);
    void pressLockBtn(engine::Ref* sender, unsigned int event);
    void waitEquipmentListMsg(engine::Ref* idText);
    void waitPromoteMsg(engine::Ref* idText);
    void waitTrainingClosedMsg(engine::Ref* object);
    // One step of the level-up button's caption.
    void showLevelUpCaption();

    void scrollViewDidScroll(engine::ScrollView* view) override;

    int getGeneralID() const { return m_generalId; }
    const std::vector<int>& getPagingIds() const { return m_pagingIds; }
    bool isLocked() const { return m_locked; }
    int getChangingSlot() const { return m_changingSlot; }
    engine::ScrollView* getScrollView() const { return m_scroll; }
    engine::Node* getContainer() const { return m_container; }
    engine::Sprite* getUpperHint() const { return m_upper; }
    engine::Sprite* getLowerHint() const { return m_lower; }
    // The built slot button of slot 1-8, null before a reply.
    BaseButton* getSlotButton(int slot) const;
    BaseButton* getLockButton() const { return m_lockBtn; }
    BaseButton* getTrainingButton(int id) const;
    BaseButton* getPageButton(int id) const;
    const engine::Rect& getVisibleRect() const { return m_visibleRect; }
    engine::Dictionary* getSlotMap() const { return m_slotMap; }

    std::string typeName() const override { return "GeneralEquipmentLayer"; }
    ~GeneralEquipmentLayer() override;

private:
    static const MessageRoutes& routes();
    GeneralEquipmentLayer() = default;
    const Json::Value& detail() const;
    void showGeneral(int id);
    // The slots, the card and the panel of the kept reply.
    void addSlots();
    BaseButton* equipmentBtn(int slot);
    void addCard();
    void addDetailPanel();
    // A content button: clipped to the view, 25 x 25 tap tolerance.
    void asContentButton(BaseButton* button);

    int m_generalId = 0;
    std::vector<int> m_pagingIds;
    engine::RefPtr<InputMessage> m_reply;
    Json::Value m_equipRecord;
    engine::RefPtr<engine::Dictionary> m_slotMap;
    engine::Rect m_visibleRect{0, 0, BaseButton::kNoLimit, BaseButton::kNoLimit};
    int m_stepUp = 0;
    std::string m_stepUpMsg;
    bool m_locked = false;
    int m_level = 0;
    int m_captionPhase = 0;
    int m_changingSlot = 0;
    engine::Size m_viewSize;
    engine::ScrollView* m_scroll = nullptr;  // children
    engine::Layer* m_container = nullptr;    // in the scroll view
    engine::Sprite* m_upper = nullptr;
    engine::Sprite* m_lower = nullptr;
    // In the container, rebuilt with every reply.
    BaseButton* m_slots[8] = {};
    BaseButton* m_lockBtn = nullptr;
    BaseButton* m_trainingBtns[3] = {};
    BaseButton* m_pageBtns[2] = {};
};
