#pragma once
// Tests of the battle screens over BattleScreenTest, and helpers that write
// battle reports.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <json/json.h>

#include "fight/FightRole.h"
#include "fight/GameFight.h"
#include "fight/GameFightInfo.h"
#include "fight/GameFightResult.h"
#include "support/BattleScreenTest.h"
#include "support/GameFixtures.h"

namespace fighttest {

using testsupport::BattleScreenTest;
using testsupport::fixtureReply;
using testsupport::jsonText;

// One place of a side: name, image, level, id, hpMax, hp, quality.
struct Card {
    std::string name;
    int hpMax = 1000;
    int hp = 1000;
    int quality = 3;
    int id = 0;
    std::string image = "p";
    int level = 10;
};

// A side section: three unread fields and nine places; missing places are "0".
inline std::string side(const std::vector<Card>& cards) {
    std::string s = "0|0|0";
    for (std::size_t k = 0; k < 9; ++k) {
        if (k < cards.size() && !cards[k].name.empty()) {
            const Card& c = cards[k];
            s += "|" + c.name + "|" + c.image + "|" + std::to_string(c.level) + "|" + std::to_string(c.id) + "|" +
                 std::to_string(c.hpMax) + "|" + std::to_string(c.hp) + "|" + std::to_string(c.quality);
        } else {
            s += "|0|0|0|0|0|0|0";
        }
    }
    return s;
}

// Two sides and the operations, joined by ";".
inline std::string report(const std::vector<Card>& a, const std::vector<Card>& b, const std::vector<std::string>& ops) {
    std::string r = side(a) + ";" + side(b);
    for (const std::string& op : ops) r += ";" + op;
    return r;
}

// A battle reply body of status 1 with the report; `extra` members go into "m".
inline std::string battleBody(const std::string& reportText, const Json::Value& extra = Json::Value()) {
    Json::Value m(Json::objectValue);
    m["status"] = 1;
    m["battlereport"]["report"] = reportText;
    m["battlereport"]["evaluate"] = 3;
    m["battlereport"]["fround"] = 4;
    for (const std::string& key : extra.getMemberNames()) m[key] = extra[key];
    Json::Value body;
    body["m"] = m;
    return jsonText(body);
}

} // namespace fighttest
