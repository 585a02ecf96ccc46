/*
 * Forwards each user action to an instance method of the shell's activity and keeps no state of
 * its own. The class derives from engine::Ref, not ChannelJniHelper, so it inherits no login or
 * payment and borrows only that class's static members.
 */
#include "platform/SDKVornJniHelper.h"

#include "engine/base/Log.h"
#include "platform/ShellJni.h"

CHANNEL_HELPER_SINGLETON_DEF(SDKVornJniHelper, ShareInstance, Destroy)

void SDKVornJniHelper::Login() { ShellJni::callActivityVoid("accountLogin", ShellJni::kNoArguments); }

void SDKVornJniHelper::Buy(const std::string& orderSerial, const std::string& productId,
                           const std::string& productName, int price) {
    engine::log("szOrderSerial:%s,strProductId:%s,strProductName:%s,nPrice:%u", orderSerial.c_str(),
                productId.c_str(), productName.c_str(), static_cast<unsigned>(price));
    // The signature needs its class name because it is not inherited here. The result is not read,
    // so a skipped call goes unreported to the caller.
    ShellJni::callActivityVoid("buyGold", ChannelJniHelper::kBuyGoldSignature, orderSerial, productId, productName,
                               price);
}

void SDKVornJniHelper::UserFeedBack() { ShellJni::callActivityVoid("feedback", ShellJni::kNoArguments); }

void SDKVornJniHelper::EnterBBS() { ShellJni::callActivityVoid("showBBS", ShellJni::kNoArguments); }

void SDKVornJniHelper::logout() { ShellJni::callActivityVoid("showSocial", ShellJni::kNoArguments); }

std::string SDKVornJniHelper::getChannelId() { return ChannelJniHelper::channelIdFromShell(); }
