#pragma once
// Tests of the team room's sub-screens: a room the player (1024) leads with
// a second member, and reply bodies for the chat, the allotment, the
// formation and the invitations built from a few fields.

#include <string>
#include <vector>

#include <json/json.h>

#include "game/team/TeamTestSupport.h"
#include "support/NodeQuery.h"
#include "team/TeamChatLayer.h"
#include "team/TeamFormationLayer.h"
#include "team/TeamInviteLayer.h"

namespace teamtest {

using testsupport::chatPush;

// A formation list entry with its open cells.
inline Json::Value formationEntry(int id, const std::vector<int>& open, int isUsing = 0) {
    Json::Value e;
    e["formationid"] = id;
    e["isUsing"] = isUsing;
    for (int cell = 1; cell <= 9; ++cell) e["p" + std::to_string(cell)] = 0;
    for (int cell : open) e["p" + std::to_string(cell)] = 1;
    return e;
}

inline Json::Value placed(int generalId, int location, const char* name = "赵云") {
    Json::Value g;
    g["generalid"] = generalId;
    g["generalname"] = name;
    g["pic"] = "zhaoyun";
    g["quality"] = 5;
    g["location"] = location;
    return g;
}

inline std::string formationState(const std::vector<Json::Value>& entries, const std::vector<Json::Value>& generals,
                                  int isUsing = 0) {
    Json::Value body;
    body["m"]["formation"]["isUsing"] = isUsing;
    body["m"]["formation"]["generals"] = Json::Value(Json::arrayValue);
    for (const Json::Value& g : generals) body["m"]["formation"]["generals"].append(g);
    body["m"]["formationdto"] = Json::Value(Json::arrayValue);
    for (const Json::Value& e : entries) body["m"]["formationdto"].append(e);
    return testsupport::jsonText(body);
}

class TeamRoomTest : public DungeonTest {
protected:
    // The room, its team state answered: the player leads, 曹孟德 in slot 2.
    TeamMainLayer* openLeaderRoom() {
        return openRoom(teamState(1024, {member(1, 1024, "本地主公"), member(2, 2048, "曹孟德")}));
    }
    TeamChatLayer* chat() const { return room() ? testsupport::findFirstOf<TeamChatLayer>(room()) : nullptr; }
    TeamFormationLayer* formation() const { return testsupport::findFirstOf<TeamFormationLayer>(hub()); }
    TeamInviteLayer* invitations() const { return testsupport::findFirstOf<TeamInviteLayer>(hub()); }
    template <class T>
    T* onScene() {
        return testsupport::findFirstOf<T>(harness().scene());
    }
    template <class T>
    std::size_t countOnScene() {
        return testsupport::findAll(harness().scene(), [](const engine::Node* n) {
                   return dynamic_cast<const T*>(n) != nullptr;
               }).size();
    }
    // "队伍设置" of the member list: the formation screen with its first state answered.
    TeamFormationLayer* openFormation(const std::string& state) {
        if (!members()) return nullptr;
        EXPECT_TRUE(tap(members()->getHeaderButton(TeamListLayer::kSettingsId)));
        answer(TeamFormationLayer::kMsgState, state);
        return formation();
    }
    // "邀请好友" of the member list: the invitations with the friends answered.
    TeamInviteLayer* openInvitations(const std::string& players) {
        if (!members()) return nullptr;
        EXPECT_TRUE(tap(members()->getHeaderButton(TeamListLayer::kInviteId)));
        answer(TeamInviteLayer::kMsgPlayers, players);
        return invitations();
    }
};

} // namespace teamtest
