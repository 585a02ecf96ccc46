#pragma once
// What the battle result screen shows, read from a battle reply's "m".

#include <string>

#include <json/json.h>

struct FightResultData {
    // Campaign: "copper" / "exp"; other battles: "prestige" / "exploit".
    int copperOrPrestige = 0;
    int expOrExploit = 0;
    // -1 in the campaign (no score row).
    int score = 0;
    int seriesKillScore = 0;
    // Stars won; 0 = lost.
    int evaluate = 0;
    int isNotCampaign = 0;
    // The dropped items (always an array).
    Json::Value items = Json::Value(Json::arrayValue);
    int gainStatus = 0;
    std::string guideDesc;
    std::string jumpButtons;
    int isGuide = 0;
    int fround = 0;
    int generalLevel = 0;
    int fGenerals = 0;
    int isUpgrade = 0;
    int isResult = 0;

    // 20018 and 20019 are campaign battles; every other id is not.
    static bool isCampaignReply(int msgId) { return msgId == 20018 || msgId == 20019; }
    // The record of a reply's "m"; a missing key reads 0 (or "").
    static FightResultData read(const Json::Value& m, int msgId);
};
