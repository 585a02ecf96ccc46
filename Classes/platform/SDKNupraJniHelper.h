#pragma once
// A channel this build does not drive: only the dormant Nupra login check
// creates it. It keeps the channel's tokens, and a payment first refreshes
// them on the token platform. The tokens never reach the log.

#include <string>

#include "platform/ChannelJniHelper.h"

namespace engine {
class HttpClient;
class HttpResponse;
}

class SDKNupraJniHelper : public ChannelJniHelper {
    CHANNEL_HELPER_SINGLETON_DECL(SDKNupraJniHelper, shareInstance, destroy, init)

public:
    static constexpr const char* kBuyGoldSignature =
        "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;"
        "Ljava/lang/String;Ljava/lang/String;I)V";

    void setAccessToken(const std::string& token) { m_accessToken = token; }
    void setRefreshToken(const std::string& token) { m_refreshToken = token; }
    void setUserId(const std::string& id) { m_userId = id; }
    const std::string& accessToken() const { return m_accessToken; }
    const std::string& refreshToken() const { return m_refreshToken; }
    const std::string& userId() const { return m_userId; }

    // Keeps the purchase, refreshes the tokens, then calls the eight-argument
    // "buyGold" whatever the refresh gave.
    void buy(const std::string& orderSerial, const std::string& productId, const std::string& productName,
             int price);
    void getRefreshToken();
    void getRefreshTokenCallBack(engine::HttpClient* client, engine::HttpResponse* response);

private:
    std::string m_accessToken;
    std::string m_refreshToken;
    std::string m_userId;
    std::string m_orderSerial;
    std::string m_productId;
    std::string m_productName;
    int m_price = 0;
};
