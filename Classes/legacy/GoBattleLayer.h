#pragma once
// The older placement of one formation: a 3 x 3 grid of seats (tags 1-9,
// row by row from the top left), a "选择武将" button on each open seat
// (opening the general picker, 20015), and the portraits of the placed
// generals (tag 10 x seat, z 10; each with its name label, tagged general
// id + 1000, and its quality frame). A portrait dragged to another open
// seat moves its general there, dropped on a closed seat takes it out; each
// change is 20008 and the screen redraws from the next formation reply
// (20011, or the pushed 20006). A plain screen layer: its back button calls
// the creator.

#include <vector>

#include "base/GameLayer.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Selectors.h"
#include "socket/InputMessage.h"

namespace engine {
class LabelTTF;
class Sprite;
}
class BaseButton;
class MessageRoutes;

class GoBattleLayer : public GameLayer {
public:
    static constexpr int kFormationMsg = 20011;
    static constexpr int kPushedMsg = 20006;
    static constexpr int kPlaceMsg = 20008;
    static constexpr int kPickerMsg = 20015;
    static constexpr int kSeatCount = 9;
    static constexpr int kPortraitTagStep = 10;
    static constexpr int kNameTagBase = 1000;
    static constexpr int kNoGeneral = -1;
    static constexpr const char* kChosenMsg = "GENERAL_UPGRADE_RADIOBTN_MSG";
    static constexpr const char* kLeaveMsg = "GENERAL_REFLESH_MSG";

    // Sends 20011; the back button calls (target, back) with itself.
    static GoBattleLayer* create(engine::Ref* target, int formationId, engine::SEL_EventHandler back);
    virtual bool init(engine::Ref* target, int formationId, engine::SEL_EventHandler back);
    void onEnter() override;
    void onExit() override;

    void sendMsgFormation();
    // 20008 ["9", seat, general id or -1].
    void sendMsgUpDown(int seat, int generalId);
    void reflushFormation(InputMessage* msg);  // 20011, 20006
    void getMsgUpDown(InputMessage* msg);      // 20008
    // A choose button (its id is its seat).
    void selectGeneral(engine::Ref* sender, unsigned int event);
    void getGeneralId(engine::Ref* idText);

    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchMoved(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;

    // The band a drag may begin in, for the window.
    static bool inBand(float y, const engine::Size& window);
    // The general id of a portrait: its name label's tag - 1000; -1 without one.
    static int portraitGeneral(const engine::Node* portrait);

    int getFormationId() const { return m_formationId; }
    int getTouchedSeat() const { return m_touchedSeat; }
    int getChosenGeneral() const { return m_chosenGeneral; }
    bool isMoved() const { return m_moved; }
    engine::Node* getSeat(int seat) const { return getChildByTag(seat); }
    engine::Node* getPortrait(int seat) const { return getChildByTag(kPortraitTagStep * seat); }
    std::size_t getPortraitCount() const { return m_portraits.size(); }
    engine::LabelTTF* getCountLabel() const { return m_countLabel; }
    engine::LabelTTF* getTextLabel() const { return m_textLabel; }
    BaseButton* getBackButton() const { return m_backBtn; }
    InputMessage* getLastReply() const { return m_lastReply; }

    std::string typeName() const override { return "GoBattleLayer"; }
    ~GoBattleLayer() override;

private:
    static const MessageRoutes& routes();
    GoBattleLayer() = default;
    // The seat whose box holds the point, 0 for none.
    int seatAt(const engine::Point& p) const;
    engine::Rect seatBox(int seat) const;
    engine::Point home(int seat) const;
    void removePortraits();
    void addPortrait(const Json::Value& general);

    int m_formationId = 0;
    std::vector<engine::RefPtr<engine::Node>> m_portraits;
    bool m_buttonsPending = true;
    int m_touchedSeat = 0;
    engine::Node* m_dragged = nullptr;  // a child
    bool m_moved = false;
    int m_chosenGeneral = kNoGeneral;
    engine::Point m_touchPoint;
    engine::LabelTTF* m_countLabel = nullptr;  // children
    engine::LabelTTF* m_textLabel = nullptr;
    BaseButton* m_backBtn = nullptr;
    engine::RefPtr<InputMessage> m_lastReply;
};
