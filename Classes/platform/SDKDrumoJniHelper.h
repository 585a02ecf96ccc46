#pragma once
// A channel this build does not drive: nothing creates it. Its payment
// carries the player and the server instead of the product.

#include <string>

#include "platform/ChannelJniHelper.h"

class SDKDrumoJniHelper : public ChannelJniHelper {
    CHANNEL_HELPER_SINGLETON_DECL(SDKDrumoJniHelper, shareInstance, destroy, init)

public:
    static constexpr const char* kBuyGoldSignature =
        "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;I)V";

    // The six-argument "buyGold": order serial, player id, player name, and
    // the user defaults "serverName" and "serverID"; productId and
    // productName are not passed on.
    void buy(const std::string& orderSerial, const std::string& productId, const std::string& productName,
             int price);
    void setAvalidUser();
    std::string getChannelId();
};
