#pragma once
// The invisible listener of team invitations: the hub creates it once and
// adds it to the head bar, so that the invitation pushes (60019) and the
// back-to-the-boss-list pushes (60029) are handled for the whole game. It
// owns the head bar's floating team button.

#include <string>

#include "engine/nodes/Layer.h"
#include "team/TeamNotices.h"

class InputMessage;
class MessageRoutes;
class TeamButtonLayer;

class TeamButtonMsgLayer : public engine::Layer {
public:
    static constexpr int kMsgInvite = 60019;
    static constexpr int kMsgBackToBossList = 60029;
    static constexpr const char* kBackToBossListMsg = TeamNotices::kBackToBossList;

    static TeamButtonMsgLayer* create();
    bool init() override;
    void onEnter() override;
    void onExit() override;

    // The button layer it created as its child.
    TeamButtonLayer* getTeamButtonLayer() const { return m_buttonLayer; }

    // 60019: keeps the latest invitation and makes every team button blink.
    void getTeamInvitePlayerNoticeMsg(InputMessage* msg);
    // 60029: toasts "msg" and tells the team screens while one exists.
    void getDuTeamReturnBossListMsg(InputMessage* msg);

    std::string typeName() const override { return "TeamButtonMsgLayer"; }

private:
    static const MessageRoutes& routes();
    TeamButtonMsgLayer() = default;
    TeamButtonLayer* m_buttonLayer = nullptr;
};
