/*
 * Hands purchase orders and share requests to the Java shell through ShellJni, from a singleton
 * that is created on first use.
 */
#include "platform/CaduJniHelper.h"

#include "base/GlobalData.h"
#include "engine/platform/UserDefault.h"
#include "platform/ShellJni.h"

CHANNEL_HELPER_SINGLETON_DEF(CaduJniHelper, ShareInstance, Destroy)

void CaduJniHelper::Buy(const std::string& order) { ShellJni::callActivityVoid("buy", kBuySignature, order); }

// Player name and server name are read afresh for each share.
void CaduJniHelper::share() {
    ShellJni::callStaticVoid("shareGame", kShareSignature, GlobalData::Instance()->getname(),
                             engine::UserDefault::getInstance()->getStringForKey("serverName"));
}

std::string CaduJniHelper::getChannelId() { return ChannelJniHelper::channelIdFromShell(); }
