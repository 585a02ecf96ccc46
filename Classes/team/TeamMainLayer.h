#pragma once
// The team room: the screen a player sits in while in a team-dungeon team,
// pushed on the hub with the head bar hidden. It holds the member list
// (TeamListLayer) and the team chat, leaves the team through its leave
// dialog (60005), and closes when the player is removed (60020) or the team
// is sent back to the boss list. What the room opened over itself closes
// with it: the shared general picker and the general card here, the
// formation, invitation and allotment screens and the confirmations by
// themselves.
//
// While a room exists: GlobalData showTeamBtn and TeamShowFaultResult are
// false (the bottom menu refuses, new screens get no team button, battles
// end without a result screen) and isBossListOrTeam is true. The destructor
// restores all three, whatever closed the room.

#include <string>

#include "base/GameBackLayer.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Values.h"

class InputMessage;
class MessageRoutes;
class TeamListLayer;

class TeamMainLayer : public GameBackLayer {
public:
    static constexpr int kMsgLeave = 60005;
    static constexpr int kMsgRemoved = 60020;

    static TeamMainLayer* create();
    // Makes a room for the team, fills it and pushes it on the hub with the
    // head bar hidden; the room, or null.
    static TeamMainLayer* open(const std::string& teamId);

    bool init() override;
    void onEnter() override;
    void onExit() override;
    ~TeamMainLayer() override;

    // Keeps the team id, then fills the list holder (which asks for the
    // team) and the chat holder.
    void showInfo(const char* teamId);
    // The leave dialog, over every screen.
    void closeBtnPressed(engine::Ref* sender, unsigned int event) override;

    // 60005 and 60020.
    void getTeamInfoMsg(InputMessage* msg);
    void getTeamRejectPlayerNoticeMsg(InputMessage* msg);
    // TeamLeaveDialogMsg, TeamMainLayerHideOrShowMsg, TeamButtonMsgLayerIsBossListOrTeamMsg.
    void waitLeaveMsg(engine::Ref* object);
    void waitHideOrShowMsg(engine::Ref* value);
    void waitBackToBossListMsg(engine::Ref* object);

    std::string getTeamId() const { return m_teamId ? m_teamId->getString() : std::string(); }
    engine::Node* getListHolder() const { return m_listHolder; }
    engine::Node* getChatHolder() const { return m_chatHolder; }
    TeamListLayer* getList() const;
    BaseButton* getCloseButton() const { return m_closeButton; }

    std::string typeName() const override { return "TeamMainLayer"; }

private:
    static const MessageRoutes& routes();
    TeamMainLayer();
    void close();

    engine::RefPtr<engine::String> m_teamId;
    engine::Sprite* m_title = nullptr;       // children
    engine::Node* m_listHolder = nullptr;
    engine::Node* m_chatHolder = nullptr;
};
