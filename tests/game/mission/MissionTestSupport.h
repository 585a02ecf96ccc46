#pragma once
// Tests of the campaign: the hub up with the battle route
// (testsupport::BattleScreenTest), replies from the devserver's campaign
// fixtures, and, for the screens that talk to the server, the hub's link to
// a loopback game server.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <json/json.h>

#include "engine/menu/MenuItemSprite.h"
#include "base/RecordDict.h"
#include "mission/MissionLayer.h"
#include "mission/MissionMainLayer.h"
#include "mission/StageRecords.h"
#include "support/BattleScreenTest.h"
#include "support/FakeGameServer.h"
#include "support/GameFixtures.h"
#include "support/NodeQuery.h"
#include "support/ServerLink.h"
#include "ui/BaseButton.h"
#include "ui/GameMessBox.h"

namespace missiontest {

using testsupport::fixtureReply;
using testsupport::jsonText;

// A stage of a 20003 "armys" list.
inline Json::Value army(int armyid, int attackable, int evaluate, int tjsb = 1, int saodang = 0, int items = 2) {
    Json::Value a;
    a["armyid"] = armyid;
    a["armyname"] = "关" + std::to_string(armyid);
    a["attackable"] = attackable;
    a["evaluate"] = evaluate;
    a["tjsbButton"] = tjsb;
    a["saodangButton"] = saodang;
    a["image"] = "t" + std::to_string(armyid);
    a["type"] = 1;
    a["items"] = Json::arrayValue;
    for (int i = 0; i < items; ++i) {
        Json::Value item;
        item["name"] = "物品" + std::to_string(i);
        item["pic"] = "2" + std::to_string(i);
        item["quality"] = 2 + i % 6;
        a["items"].append(item);
    }
    return a;
}

// A 20003 reply of the stages (chapter 3, a reward rated `evaluate`).
inline Json::Value stageReply(const std::vector<Json::Value>& armys, int evaluate = 0, int tjsbGuide = 0) {
    Json::Value r;
    Json::Value& m = r["m"];
    m["chapter"] = 3;
    m["powerName"] = "群雄割据";
    m["tjsbGuide"] = tjsbGuide;
    m["armys"] = Json::arrayValue;
    for (const Json::Value& a : armys) m["armys"].append(a);
    m["reward"]["evaluate"] = evaluate;
    m["reward"]["gotReward"] = 1;
    m["reward"]["powerId"] = 103;
    m["reward"]["rewards"] = Json::arrayValue;
    return r;
}

// A 20002 reply of n powers with ids 101, 102, ...
inline Json::Value powerReply(int n) {
    Json::Value r;
    r["m"]["powerList"] = Json::arrayValue;
    for (int i = 0; i < n; ++i) {
        Json::Value p;
        p["powerId"] = 101 + i;
        p["powerName"] = "势力" + std::to_string(i);
        r["m"]["powerList"].append(p);
    }
    return r;
}

// The hub, the battle route and nothing on the wire: replies handed to the
// handlers as the link would.
class CampaignTest : public testsupport::BattleScreenTest {
protected:
    void TearDown() override {
        if (m_linkHooks) LinkHooks::install(m_linkHooks);
        GlobalData* d = GlobalData::Instance();
        d->setIsStoryGuideLayer(false);
        d->setIsHardModel(0);
        d->setstrength(0);
        d->setmaxStrength(0);
        GlobalData::setUserGold(0);
        BattleScreenTest::TearDown();
    }
    static void deliver(int id, const Json::Value& reply) { testsupport::deliverLocally(id, jsonText(reply)); }
    // From now on commands are recorded instead of queued.
    void recordCommands() {
        m_linkHooks = LinkHooks::installed();
        LinkHooks::install(&hooks);
    }
    // The arguments of every recorded command with the id, in order.
    std::vector<std::vector<std::string>> sent(long long id) const {
        std::vector<std::vector<std::string>> out;
        for (const testsupport::ReceivedCommand& c : hooks.sent)
            if (c.id == id) out.push_back(c.args);
        return out;
    }
    float w() const { return engine::Director::getInstance()->getWinSize().width; }
    float h() const { return engine::Director::getInstance()->getWinSize().height; }

private:
    LinkHooks* m_linkHooks = nullptr;
};

// The same with the hub's link to a loopback game server, which answers
// nothing by itself.
class CampaignLinkTest : public CampaignTest {
protected:
    void SetUp() override {
        CampaignTest::SetUp();
        link = std::make_unique<testsupport::ServerLink>(harness());
        link->connect();
    }
    void TearDown() override {
        link.reset();
        CampaignTest::TearDown();
    }
    std::optional<testsupport::ReceivedCommand> command(long long id, int ticks = 40) {
        return link->commandWithId(id, ticks);
    }
    // The arguments of the next command with the id, or {"missing"}.
    std::vector<std::string> argsOf(long long id) {
        auto c = command(id);
        return c ? c->args : std::vector<std::string>{"missing"};
    }
    // Sends the reply (or an error reply with the text) and ticks until done.
    void answer(int id, const Json::Value& reply, const std::function<bool()>& done) {
        link->deliver(testsupport::reply(id, jsonText(reply)), done);
    }
    void refuse(int id, const std::string& text, const std::function<bool()>& done) {
        Json::Value r;
        r["m"]["message"] = text;
        link->deliver(testsupport::reply(id, jsonText(r), 1), done);
    }
    bool tickUntil(const std::function<bool()>& pred, int maxTicks = 200) { return link->tickUntil(pred, maxTicks); }
    bool unlocked() const { return SocketDataAndLoad::Instance()->getLockedId() == -1; }
    // A reply's handler may send the next request, which takes the lock.
    static bool lockedOn(int id) { return SocketDataAndLoad::Instance()->getLockedId() == id; }

    // Presses the hub's campaign entry and answers 20002 and 20003 (the
    // fixtures unless given); the campaign screen then shows its carousel.
    MissionMainLayer* openCampaign(const Json::Value& powers = fixtureReply(20002),
                                   const Json::Value& stages = fixtureReply(20003)) {
        hub->mainLayer(hub->getMenuItem(MainMenuLayer::kCampaign));
        auto* screen = dynamic_cast<MissionMainLayer*>(testsupport::findFirstOf<MissionMainLayer>(hub));
        EXPECT_NE(screen, nullptr);
        if (!screen) return nullptr;
        EXPECT_TRUE(command(MissionMainLayer::kPowerListMsg).has_value());
        answer(MissionMainLayer::kPowerListMsg, powers, [] { return !lockedOn(MissionMainLayer::kPowerListMsg); });
        if (!command(MissionMainLayer::kStageListMsg)) return screen;
        answer(MissionMainLayer::kStageListMsg, stages, [screen] { return screen->getMissionLayer() != nullptr; });
        link->tickUntil([this] { return unlocked(); });
        return screen;
    }

    std::unique_ptr<testsupport::ServerLink> link;
};

} // namespace missiontest
