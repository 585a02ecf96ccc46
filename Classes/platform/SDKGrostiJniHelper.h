#pragma once
// A channel this build does not drive: nothing creates it. Its payment
// passes the platform's pay-callback address in place of the product name.

#include <string>

#include "platform/ChannelJniHelper.h"

class SDKGrostiJniHelper : public ChannelJniHelper {
    CHANNEL_HELPER_SINGLETON_DECL(SDKGrostiJniHelper, shareInstance, destroy, init)

public:
    void buy(const std::string& orderSerial, const std::string& productId, const std::string& productName,
             int price);
};
