#pragma once
// A channel this build does not drive: nothing creates it. The standard set
// under capitalised names.

#include <string>

#include "platform/ChannelJniHelper.h"

class SDKZimbJniHelper : public ChannelJniHelper {
    CHANNEL_HELPER_SINGLETON_DECL(SDKZimbJniHelper, ShareInstance, Destroy, Init)

public:
    void Login() { login(); }
    void Buy(const std::string& orderSerial, const std::string& productId, const std::string& productName,
             int price) {
        buy(orderSerial, productId, productName, price);
    }
};
