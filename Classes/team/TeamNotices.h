#pragma once
// The notifications the team dungeon and the team room screens tell each
// other by, in one place, and the two ways they are posted (no object, or a
// text object such as "0" / "1").

#include <string>

namespace engine {
class Ref;
}

namespace TeamNotices {

// "1": the boss list shows and asks again; other: it hides.
constexpr const char* kDuMain = "DuMainLayer_MSG";
// The boss list asks again.
constexpr const char* kRefreshBossList = "RefleshDuBossList_Msg";
// A team room went: a live dungeon hub sets isBossListOrTeam again.
constexpr const char* kRoomDestroyed = "TeamMainLayerIsBossListOrTeamMsg";
// The server sent the team back to the boss list: every team screen closes.
constexpr const char* kBackToBossList = "TeamButtonMsgLayerIsBossListOrTeamMsg";
// "1": a boss's team list asks at once and polls again; other: it stops and hides.
constexpr const char* kRefreshTeamList = "DuTeamRefleshListMsg";
// A team row's join: the array [team id, "*"].
constexpr const char* kJoinTeam = "DuTeamBarMsg";
// "1": the team room shows; other: it hides.
constexpr const char* kRoomHideOrShow = "TeamMainLayerHideOrShowMsg";
// The leave dialog's "确定".
constexpr const char* kLeaveRoom = "TeamLeaveDialogMsg";
// The room left the scene: the slot allotment screens close.
constexpr const char* kAllocateRemove = "TeamAllocate_RemoveDialog";
// The chat panels' size: "1" the large panel (short member list).
constexpr const char* kChatPanel = "TeamChatLayer_showChatUI";
// A member row asks to change its general: {"teamId", "index"}.
constexpr const char* kReplaceGeneral = "TeamListBar_ReplaceGeneral";
// The shared general picker's choice: the general id as text.
constexpr const char* kGeneralPicked = "GENERAL_UPGRADE_RADIOBTN_MSG";
// The member-row dialogs' "确定": [team id, player id] and [team id, slot].
constexpr const char* kTransferLeader = "TeamListBar_TransferTeamMsg";
constexpr const char* kClosePosition = "TeamListBar_Close_Position";
// The slot allotment screen's choice: three values.
constexpr const char* kAllocate = "TeamAllocateLayer_Msg";
// The team chat lines are kept again (the head bar stored a player chat push).
constexpr const char* kPlayerChat = "ChAT_PLAYER";
// The slot allotment's rows: [team id, player id, slot]; the line-up dialog
// "0" (opened) / "1" (closed).
constexpr const char* kAllocateChoice = "TeamAllocateBar_Msg";
constexpr const char* kLineUp = "TeamDetailInfoDialog_Msg";
// "1": the team formation shows; other: it hides.
constexpr const char* kFormationHideOrShow = "TeamFormationLayerHideOrShowMsg";
// The invitation screen left after showing the room: a formation under it hides the room again.
constexpr const char* kInviteLeft = "TeamInviteLayerMsg";
// An invitation row's "邀请": [team id, player id].
constexpr const char* kInvite = "TeamInviteBarMsg";
// After a treasure purchase: the shop asks for its list again.
constexpr const char* kRefreshJewels = "DuTreasureLayerRefleshJewelsMsg";
// Lets a running guide go on.
constexpr const char* kGuide = "ShowDuGuideMsg";

void post(const char* name);
void post(const char* name, const char* text);
// A notification's text object, or "" for anything else.
std::string text(engine::Ref* object);

} // namespace TeamNotices
