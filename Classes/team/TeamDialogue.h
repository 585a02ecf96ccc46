#pragma once
// The confirmation dialog of a team invitation: who invites, how full the
// team is and which boss it fights; "确定" asks the server to join (60025),
// "取消" closes it.

#include <string>

#include "base/BaseDialogLayer.h"

namespace engine {
class Dictionary;
class String;
}
class InputMessage;
class MessageRoutes;

class TeamDialogue : public BaseDialogLayer {
public:
    static constexpr int kMsgJoin = 60025;
    static constexpr int kConfirmId = 0;
    static constexpr int kCancelId = 1;

    static TeamDialogue* create();
    bool init() override;
    void onEnter() override;
    void onExit() override;

    // Fills the dialog from an invitation record (GlobalData's teamInviteInfo).
    void showInfo(engine::Dictionary* record);
    // "确定" and "取消".
    void pressBtn(engine::Ref* sender, unsigned int event);
    void sendDuJoinTeamMsg();
    // 60025.
    void getDuJoinTeamMsg(InputMessage* msg);

    const std::string& getTeamId() const;

    std::string typeName() const override { return "TeamDialogue"; }
    ~TeamDialogue() override;

private:
    static const MessageRoutes& routes();
    TeamDialogue() = default;
    engine::String* m_teamId = nullptr;  // retained
};
