/*
 * Copies the fields of a battle reply into one flat record, with the message id deciding which
 * keys are read and which fields get fixed values instead.
 */
#include "fight/FightResultData.h"

#include "base/JsonRead.h"

FightResultData FightResultData::read(const Json::Value& m, int msgId) {
    FightResultData d;
    const bool campaign = isCampaignReply(msgId);
    d.isNotCampaign = campaign ? 0 : 1;
    d.copperOrPrestige = jsonInt(m, campaign ? "copper" : "prestige");
    d.expOrExploit = jsonInt(m, campaign ? "exp" : "exploit");
    // A campaign reply gets -1 here and 0 below without these keys being looked at, even when it
    // carries them.
    d.score = campaign ? -1 : jsonInt(m, "score");
    d.seriesKillScore = campaign ? 0 : jsonInt(m, "seriesKillScore");
    d.evaluate = jsonInt(m, {"battlereport", "evaluate"});
    d.fround = jsonInt(m, {"battlereport", "fround"});
    d.items = jsonArray(m, "items");
    d.gainStatus = jsonInt(m, "gainStatus");
    d.guideDesc = jsonString(m, "guideDesc");
    d.jumpButtons = jsonString(m, "jumpButtons");
    d.isGuide = jsonInt(m, "isGuide");
    d.generalLevel = jsonInt(m, "generalLevel");
    d.fGenerals = jsonInt(m, "fGenerals");
    d.isUpgrade = jsonInt(m, "isUpgrade");
    d.isResult = jsonInt(m, "isResult");
    return d;
}
