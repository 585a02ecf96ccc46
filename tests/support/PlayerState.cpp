/*
 * Puts the GlobalData singleton back field by field: the arrays are emptied in place, not
 * replaced, so pointers to them stay good, and a field not named here keeps its value from the
 * previous test.
 */
#include "support/PlayerState.h"

#include "base/GlobalData.h"
#include "engine/base/Values.h"

namespace testsupport {

void resetPlayerState() {
    GlobalData* gd = GlobalData::Instance();
    for (engine::Array* list : {gd->marqueeTexts, gd->playerChat, gd->edictChat, gd->systemChat})
        list->removeAllObjects();
    gd->teamInviteInfo->removeAllObjects();
    gd->playerData = Json::Value();
    gd->generals = Json::Value();
    gd->setIsAppearChatBar(0);
    gd->setIsChat(0.0f);
    gd->setguideStep(0);
    gd->setlevel(0);
    gd->setshowTeamBtnAnimation(false);
    gd->setisBossListOrTeam(false);
    gd->setTaskVectort({});
    GlobalData::setUserGold(0);
    GlobalData::setUserCopper(0);
}

} // namespace testsupport
