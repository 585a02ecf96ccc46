/*
 * Turns two server pushes into notifications for the game's screens. An invitation is stored in
 * GlobalData first and then announced, so that a press on a team button finds it there; a return
 * to the boss list is toasted and passed on. The routes are held from onEnter to onExit, so the
 * layer has to stay in the scene to hear the pushes. Its child button layer reacts to the same
 * notification as the others.
 */
#include "team/TeamButtonMsgLayer.h"

#include "base/GlobalData.h"
#include "base/JsonRead.h"
#include "engine/base/Values.h"
#include "engine/platform/NotificationCenter.h"
#include "socket/InputMessage.h"
#include "socket/MessageRoutes.h"
#include "socket/SocketDataAndLoad.h"
#include "team/TeamButtonLayer.h"

TeamButtonMsgLayer* TeamButtonMsgLayer::create() {
    auto* layer = new TeamButtonMsgLayer();
    if (layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool TeamButtonMsgLayer::init() {
    if (!engine::Layer::init()) return false;
    m_buttonLayer = TeamButtonLayer::create();
    if (!m_buttonLayer) return false;
    addChild(m_buttonLayer);
    return true;
}

const MessageRoutes& TeamButtonMsgLayer::routes() {
    static const MessageRoutes r{{{kMsgInvite, msg_selector(TeamButtonMsgLayer::getTeamInvitePlayerNoticeMsg)},
                                  {kMsgBackToBossList, msg_selector(TeamButtonMsgLayer::getDuTeamReturnBossListMsg)}}};
    return r;
}

void TeamButtonMsgLayer::onEnter() {
    engine::Layer::onEnter();
    routes().enter(this);
}

void TeamButtonMsgLayer::onExit() {
    routes().leave(this);
    engine::Layer::onExit();
}

void TeamButtonMsgLayer::getTeamInvitePlayerNoticeMsg(InputMessage* msg) {
    if (!msg) return;
    const Json::Value& m = jsonObject(msg->value, "m");
    engine::Dictionary* invite = GlobalData::Instance()->teamInviteInfo;
    if (!invite) return;
    // The shared dictionary is refilled in place, so the latest invitation replaces the one
    // before. Numbers are stored as text, and the post comes last because observers may read the
    // entries at once.
    invite->removeAllObjects();
    invite->setObject(engine::String::createWithFormat("%d", jsonInt(m, "currentSize")), "currentSize");
    invite->setObject(engine::String::createWithFormat("%d", jsonInt(m, "maxSize")), "maxSize");
    invite->setObject(engine::String::create(jsonString(m, "leaderName")), "leaderName");
    invite->setObject(engine::String::create(jsonString(m, "teamId")), "teamId");
    invite->setObject(engine::String::create(jsonString(m, "bossName")), "bossName");
    engine::NotificationCenter::getInstance()->postNotification(TeamButtonLayer::kInviteMsg);
}

void TeamButtonMsgLayer::getDuTeamReturnBossListMsg(InputMessage* msg) {
    // While the GlobalData flag is off the push is dropped whole, with neither toast nor
    // notification.
    if (!msg || !GlobalData::Instance()->getisBossListOrTeam()) return;
    SocketDataAndLoad::popMessage(jsonString(msg->value, {"m", "msg"}), 10);
    engine::NotificationCenter::getInstance()->postNotification(kBackToBossListMsg);
}
