/*
 * Hands a purchase to the shell's activity together with the player's identity and the server
 * stored in the user defaults. The other two methods pass straight through to the shell and keep
 * no state here.
 */
#include "platform/SDKDrumoJniHelper.h"

#include "base/GlobalData.h"
#include "engine/base/Log.h"
#include "engine/platform/UserDefault.h"
#include "platform/ShellJni.h"

CHANNEL_HELPER_SINGLETON_DEF(SDKDrumoJniHelper, shareInstance, destroy)

void SDKDrumoJniHelper::buy(const std::string& orderSerial, const std::string& productId,
                            const std::string& productName, int price) {
    engine::log("szOrderSerial:%s,strProductId:%s,strProductName:%s,nPrice:%u", orderSerial.c_str(),
                productId.c_str(), productName.c_str(), static_cast<unsigned>(price));
    engine::UserDefault* defaults = engine::UserDefault::getInstance();
    // This class's own signature hides the one in ChannelJniHelper. The arguments must follow its
    // order of five strings and an int, so a change to either needs the other and the Java method
    // changed too.
    ShellJni::callActivityVoid("buyGold", kBuyGoldSignature, orderSerial, GlobalData::getUserId(),
                               GlobalData::Instance()->getname(), defaults->getStringForKey("serverName"),
                               defaults->getStringForKey("serverID"), price);
}

void SDKDrumoJniHelper::setAvalidUser() {
    engine::log("调用android设置有效用户接口");
    ShellJni::callActivityVoid("setAvalidUser", ShellJni::kNoArguments);
}

std::string SDKDrumoJniHelper::getChannelId() { return ChannelJniHelper::channelIdFromShell(); }
