#pragma once
// Payment and sharing of a channel this build does not drive: nothing
// creates it.

#include <string>

#include "platform/ChannelJniHelper.h"

class CaduJniHelper : public engine::Ref {
    CHANNEL_HELPER_SINGLETON_DECL(CaduJniHelper, ShareInstance, Destroy, Init)

public:
    static constexpr const char* kBuySignature = "(Ljava/lang/String;)V";
    static constexpr const char* kShareSignature = "(Ljava/lang/String;Ljava/lang/String;)V";

    // The activity's "buy" with the order text.
    void Buy(const std::string& order);
    // The static "shareGame" with the player's name and the user default
    // "serverName".
    void share();
    std::string getChannelId();
};
