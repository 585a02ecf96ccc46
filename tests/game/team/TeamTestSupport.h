#pragma once
// Tests of the team dungeon and the team room against the fake game server:
// the hub up with the player at level 30 and the dungeon open from 20,
// reply bodies built from a few fields, and the screens and rows found by
// their types.

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include <json/json.h>

#include "MainMenuLayer.h"
#include "base/GlobalData.h"
#include "engine/views/TableView.h"
#include "engine/views/TableViewCell.h"
#include "socket/SocketDataAndLoad.h"
#include "support/GameScreenFixture.h"
#include "support/NodeQuery.h"
#include "team/BuyTokenDialog.h"
#include "team/DuListBar.h"
#include "team/DuListLayer.h"
#include "team/DuMainLayer.h"
#include "team/DuTeamBar.h"
#include "team/DuTeamLayer.h"
#include "team/TeamListBar.h"
#include "team/TeamListLayer.h"
#include "team/TeamMainLayer.h"
#include "ui/GameMessBox.h"

namespace teamtest {

inline Json::Value boss(int id, const char* name, int isChallenge = 1) {
    Json::Value b;
    b["bossId"] = id;
    b["name"] = name;
    b["level"] = 30;
    b["pic"] = "boss.png";
    b["score"] = 50;
    b["suggestLevel"] = 25;
    b["isChallenge"] = isChallenge;
    return b;
}

inline std::string bossList(const std::vector<Json::Value>& bosses, int freeCount = 1, int propCount = 0) {
    Json::Value body;
    body["m"]["freeCount"] = freeCount;
    body["m"]["propCount"] = propCount;
    body["m"]["bossList"] = Json::Value(Json::arrayValue);
    for (const Json::Value& b : bosses) body["m"]["bossList"].append(b);
    return testsupport::jsonText(body);
}

inline Json::Value team(const char* id, const char* name, const char* params = "1,0,0,0,1,0,0,0,1") {
    Json::Value t;
    t["teamId"] = id;
    t["name"] = name;
    t["currentSize"] = 2;
    t["maxSize"] = 5;
    t["tech"]["name"] = "锋矢阵";
    t["tech"]["params"] = params;
    t["tech"]["formationId"] = 10;
    return t;
}

inline std::string teamList(const std::vector<Json::Value>& teams, int status = 1, int bossId = 1001) {
    Json::Value body;
    body["m"]["status"] = status;
    body["m"]["bossId"] = bossId;
    body["m"]["teamList"] = Json::Value(Json::arrayValue);
    for (const Json::Value& t : teams) body["m"]["teamList"].append(t);
    return testsupport::jsonText(body);
}

// A member of slot index; generalId 0 brings no general.
inline Json::Value member(int index, int playerId, const char* name, int generalId = 3001) {
    Json::Value m;
    m["index"] = index;
    m["playerId"] = playerId;
    m["playerName"] = name;
    m["general"]["generalId"] = generalId;
    m["general"]["generalName"] = "赵云";
    m["general"]["pic"] = "zhaoyun";
    m["general"]["generalLevel"] = 30;
    m["general"]["quality"] = 5;
    m["general"]["starLv"] = 3;
    return m;
}

inline Json::Value teamInfo(int leaderId, const std::vector<Json::Value>& members, int cd = 30,
                            const char* teamId = "t1") {
    Json::Value t;
    t["teamId"] = teamId;
    t["leaderId"] = leaderId;
    t["leaderName"] = leaderId == 1024 ? "本地主公" : "曹孟德";
    t["bossId"] = 1001;
    t["bossName"] = "董卓";
    t["cd"] = cd;
    t["currentSize"] = static_cast<int>(members.size());
    t["maxSize"] = 5;
    t["tech"]["name"] = "锋矢阵";
    t["tech"]["params"] = "0,1,0,1,1,1,0,1,0";
    t["tech"]["formationId"] = 10;
    t["members"] = Json::Value(Json::objectValue);
    for (const Json::Value& m : members) t["members"][std::to_string(m["index"].asInt())] = m;
    return t;
}

inline std::string teamState(int leaderId, const std::vector<Json::Value>& members, int cd = 30,
                             const char* teamId = "t1") {
    Json::Value body;
    body["m"]["teamInfo"] = teamInfo(leaderId, members, cd, teamId);
    return testsupport::jsonText(body);
}

// The five team flags of GlobalData.
struct Flags {
    bool showTeamBtn = true;
    bool teamShowFaultResult = true;
    bool isBossListOrTeam = false;
    bool showTeamBtnAnimation = false;
    int isExistWeaveTeam = 0;

    static Flags now() {
        GlobalData* d = GlobalData::Instance();
        return {d->getshowTeamBtn(), d->getTeamShowFaultResult(), d->getisBossListOrTeam(),
                d->getshowTeamBtnAnimation(), d->getisExistWeaveTeam()};
    }
    bool operator==(const Flags& o) const {
        return showTeamBtn == o.showTeamBtn && teamShowFaultResult == o.teamShowFaultResult &&
               isBossListOrTeam == o.isBossListOrTeam && showTeamBtnAnimation == o.showTeamBtnAnimation &&
               isExistWeaveTeam == o.isExistWeaveTeam;
    }
};
inline void PrintTo(const Flags& f, std::ostream* os) {
    *os << "{showTeamBtn " << f.showTeamBtn << ", TeamShowFaultResult " << f.teamShowFaultResult
        << ", isBossListOrTeam " << f.isBossListOrTeam << ", showTeamBtnAnimation " << f.showTeamBtnAnimation
        << ", isExistWeaveTeam " << f.isExistWeaveTeam << "}";
}
// Outside the dungeon and any room; in the dungeon; in a room.
constexpr Flags kNoTeam{true, true, false, false, 0};
constexpr Flags kInDungeon{true, true, true, false, 0};
constexpr Flags kInRoom{false, false, true, false, 0};

class DungeonTest : public testsupport::GameScreenTest {
protected:
    void SetUp() override {
        GameScreenTest::SetUp();
        if (answersFromFixtures()) static_cast<void>(closeNoticeBoard());
        GlobalData* d = GlobalData::Instance();
        d->setlevel(30);
        d->playerData["fuben"] = 20;
    }

    // The request id sent next, answered with body.
    void answer(int id, const std::string& body) {
        ASSERT_TRUE(waitForCommand(id).has_value()) << id;
        push(id, body);
    }
    // A tap as a player makes it once the busy lock is over and the toasts
    // (which take every touch while up) are gone.
    bool tap(const engine::Node* node) {
        SocketDataAndLoad::unlockMsg(-1);
        for (engine::Node* toast : testsupport::findAllByType(harness().scene(), "GameMessBox"))
            static_cast<GameMessBox*>(toast)->remove();
        return GameScreenTest::tap(node);
    }
    // Entry 0 of the bottom menu.
    void goHome() { EXPECT_TRUE(tap(hub()->getEntry(MainMenuLayer::kHome))); }
    // Entry 3 of the bottom menu, the bosses answered.
    DuMainLayer* openDungeon(const std::string& bosses) {
        EXPECT_TRUE(tap(hub()->getEntry(MainMenuLayer::kDungeon)));
        answer(DuListLayer::kMsgBossList, bosses);
        return DuMainLayer::getInstance();
    }
    // The dungeon with one boss, its challenge tapped and the teams answered.
    DuTeamLayer* openTeams(const std::string& teamsBody) {
        openDungeon(bossList({boss(1001, "董卓")}));
        DuListBar* row = bossRow(0);
        if (!row) return nullptr;
        EXPECT_TRUE(tap(row->getChallengeButton()));
        answer(DuTeamLayer::kMsgList, teamsBody);
        return teams();
    }
    // A room from the team list's "创  建", its team state answered.
    TeamMainLayer* openRoom(const std::string& state) {
        DuTeamLayer* list = openTeams(teamList({}));
        if (!list) return nullptr;
        EXPECT_TRUE(tap(list->getButton(DuTeamLayer::kCreateId)));
        answer(DuTeamLayer::kMsgCreate, R"({"m":{"teamId":"t1"}})");
        answer(TeamListLayer::kMsgTeamInfo, state);
        return room();
    }

    // Answered from the fixtures: ticks until the request just made is
    // answered (its busy lock is over).
    void settle() {
        EXPECT_TRUE(tickUntil([this] { return link()->getLockedId() == -1; }, 1000));
        tick(3);
    }
    // Answered from the fixtures: entry 3, the first boss challenged,
    // "创  建": the room with its state.
    TeamMainLayer* walkIntoARoom() {
        EXPECT_TRUE(tap(hub()->getEntry(MainMenuLayer::kDungeon)));
        settle();
        DuListBar* first = bossRow(0);
        if (!first) return nullptr;
        EXPECT_TRUE(tap(first->getChallengeButton()));
        settle();
        if (!teams()) return nullptr;
        EXPECT_TRUE(tap(teams()->getButton(DuTeamLayer::kCreateId)));
        settle();
        settle();
        return room();
    }

    DuListLayer* bossListLayer() const { return DuMainLayer::getInstance() ? DuMainLayer::getInstance()->getBossList() : nullptr; }
    DuTeamLayer* teams() const {
        DuMainLayer* d = DuMainLayer::getInstance();
        return d ? dynamic_cast<DuTeamLayer*>(d->getContent()->getChildByTag(DuMainLayer::kTeamTag)) : nullptr;
    }
    TeamMainLayer* room() const { return testsupport::findFirstOf<TeamMainLayer>(hub()); }
    TeamListLayer* members() const { return room() ? room()->getList() : nullptr; }
    BuyTokenDialog* tokenDialog() const { return testsupport::findFirstOf<BuyTokenDialog>(hub()); }

    // The row of a table's record (record 0 is the top row), or null.
    template <class Row>
    static Row* rowOf(engine::TableView* table, int record) {
        if (!table) return nullptr;
        engine::TableViewCell* cell = table->cellAtIndex(table->numberOfCells() - 1 - record);
        return cell ? testsupport::findFirstOf<Row>(cell) : nullptr;
    }
    DuListBar* bossRow(int record) const {
        return rowOf<DuListBar>(bossListLayer() ? bossListLayer()->getTableView() : nullptr, record);
    }
    DuTeamBar* teamRow(int record) const {
        return rowOf<DuTeamBar>(teams() ? teams()->getTableView() : nullptr, record);
    }
    // The row of a slot (1 at the top).
    TeamListBar* slotRow(int slot) const {
        return rowOf<TeamListBar>(members() ? members()->getTableView() : nullptr, slot - 1);
    }
    // Ids of the commands that arrive within a few ticks.
    std::vector<long long> sentIds(int ticks = 4) {
        std::vector<long long> ids;
        for (const auto& c : sent(ticks)) ids.push_back(c.id);
        return ids;
    }
};

} // namespace teamtest
