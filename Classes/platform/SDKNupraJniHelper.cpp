/*
 * Splits a payment in two around an HTTP request. The purchase is stored in members and the
 * refresh token is sent to the token platform; when the reply arrives, the callback updates the
 * tokens and hands the stored purchase to the activity. The login lock is taken before the request
 * and released in the callback.
 */
#include "platform/SDKNupraJniHelper.h"

#include "base/GlobalData.h"
#include "base/JsonRead.h"
#include "engine/base/Log.h"
#include "engine/base/Values.h"
#include "engine/net/HttpResponse.h"
#include "platform/PlatformHelper.h"
#include "platform/ShellJni.h"
#include "socket/LoginHttp.h"
#include "socket/SocketDataAndLoad.h"

CHANNEL_HELPER_SINGLETON_DEF(SDKNupraJniHelper, shareInstance, destroy)

void SDKNupraJniHelper::buy(const std::string& orderSerial, const std::string& productId,
                            const std::string& productName, int price) {
    // The callback receives only the response, so the purchase waits in these members, which hold
    // one purchase at a time.
    m_orderSerial = orderSerial;
    m_productId = productId;
    m_productName = productName;
    m_price = price;
    getRefreshToken();
}

void SDKNupraJniHelper::getRefreshToken() {
    engine::log("get RefreshToken");
    // Paired with the unlockMsg in getRefreshTokenCallBack; both must use the same id.
    LoginHttp::lockMsg(SocketDataAndLoad::kLoginLockId);
    engine::Dictionary* form = engine::Dictionary::create();
    form->setObject(engine::String::create(m_refreshToken), "refresh_token");
    LoginHttp::RegisterHttpMsg(this, httpresponse_selector(SDKNupraJniHelper::getRefreshTokenCallBack),
                               tokenPlatformBaseUrl()->getString() + "nupra/refresh?", form);
}

void SDKNupraJniHelper::getRefreshTokenCallBack(engine::HttpClient*, engine::HttpResponse* response) {
    engine::log("gerRefreshTokenCallBack ");
    LoginHttp::unlockMsg(SocketDataAndLoad::kLoginLockId);
    Json::Value root = LoginHttp::translateDataToJson(response);
    // The reply carries both tokens: only its size is logged.
    engine::log("root data ＝ <%zu bytes>", response ? response->getResponseData().size() : std::size_t(0));
    // A null root leaves the earlier tokens in place, and the payment below goes ahead with them.
    if (!root.isNull()) {
        m_accessToken = jsonString(root, "access_token");
        m_refreshToken = jsonString(root, "refresh_token");
    }
    // Runs after the tokens are updated, so a refreshed access token is the one sent. The seven
    // strings and the price must keep the signature's order.
    ShellJni::callActivityVoid("buyGold", kBuyGoldSignature, m_orderSerial, m_productId, m_productName,
                               tokenPlatformBaseUrl()->getString() + "nupra/payCallBack", m_accessToken, m_userId,
                               GlobalData::Instance()->getname(), m_price);
}
