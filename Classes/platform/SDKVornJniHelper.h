#pragma once
// A channel this build does not drive: nothing creates it. Its names differ
// from the standard set, and its logout opens the channel's social page.

#include <string>

#include "platform/ChannelJniHelper.h"

class SDKVornJniHelper : public engine::Ref {
    CHANNEL_HELPER_SINGLETON_DECL(SDKVornJniHelper, ShareInstance, Destroy, Init)

public:
    void Login();
    void Buy(const std::string& orderSerial, const std::string& productId, const std::string& productName,
             int price);
    void UserFeedBack();
    void EnterBBS();
    // "showSocial".
    void logout();
    std::string getChannelId();
};
