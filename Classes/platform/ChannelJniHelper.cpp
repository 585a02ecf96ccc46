/*
 * Forwards channel operations by method name to the Java shell through ShellJni; the helper keeps
 * no state of its own, so every derived channel singleton can share this code.
 */
#include "platform/ChannelJniHelper.h"

#include "engine/base/Log.h"
#include "platform/ShellJni.h"

void ChannelJniHelper::login() { ShellJni::callActivityVoid("accountLogin", ShellJni::kNoArguments); }

void ChannelJniHelper::logout() { ShellJni::callActivityVoid("logout", ShellJni::kNoArguments); }

void ChannelJniHelper::showUserCenter() { ShellJni::callActivityVoid("showUserCenter", ShellJni::kNoArguments); }

void ChannelJniHelper::buy(const std::string& orderSerial, const std::string& productId,
                           const std::string& productName, int price) {
    engine::log("szOrderSerial:%s,strProductId:%s,strProductName:%s,nPrice:%u", orderSerial.c_str(),
                productId.c_str(), productName.c_str(), static_cast<unsigned>(price));
    // Argument order and types must match kBuyGoldSignature, three strings and then an int,
    // because Java finds the method by that signature.
    ShellJni::callActivityVoid("buyGold", kBuyGoldSignature, orderSerial, productId, productName, price);
}

std::string ChannelJniHelper::channelIdFromShell() { return ShellJni::callStaticString("getChannelId", "an100"); }
