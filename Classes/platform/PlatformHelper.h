#pragma once
// The game's way to the publisher's game platform and the distribution
// channel: the platform's base address from the packaged configuration,
// the version check of the login screen, the purchase (an order on the
// platform, then the channel's payment in the Java shell), the pay messages
// the game server pushes, the channel's login and logout, and the device
// model and OS version.
//
// A process-wide singleton made by the root screen stack at start-up.

#include <string>

#include <json/json.h>

#include "engine/base/Ref.h"

namespace engine {
class HttpClient;
class HttpResponse;
class String;
}
class InputMessage;
class MessageRoutes;

class PlatformHelper : public engine::Ref {
public:
    static constexpr int kNoticeTag = 1088;
    static constexpr int kOrderSubmittedMsg = 19002;
    static constexpr int kPayResultMsg = 19003;

    // Never null.
    static PlatformHelper* SharedInstance();
    static void Destroy();

    void Init();
    // The channel's account login in the shell.
    void Login();
    // Back to a fresh login screen, then the channel's logout.
    void Logout();
    // Posts the client version to the platform; an update shows the notice.
    void checkUpdate();
    void checkUpdateCallBack(engine::HttpClient* client, engine::HttpResponse* response);
    // Starts a purchase of one recharge-list entry ("rmb": the price). The
    // charge id is not used.
    void Buy(int chargeId, Json::Value product);
    void getOrderSerial(engine::HttpClient* client, engine::HttpResponse* response);
    // 19002 and 19003.
    void onMsg(InputMessage* msg);
    void Share();

    static std::string getPhoneModel();
    static std::string getOSVersion();

    // The notice's buttons.
    void closeThisGame();
    void continueGame();
    void gotoUpdata();
    // The same as button callbacks.
    void closeThisGameBtn(engine::Ref*, unsigned int) { closeThisGame(); }
    void continueGameBtn(engine::Ref*, unsigned int) { continueGame(); }
    void gotoUpdataBtn(engine::Ref*, unsigned int) { gotoUpdata(); }

    // Operations nothing calls.
    void RequestServerPayStatus();
    void PayFailed();
    void PaySucceed();
    void SetReceipt(const std::string& receipt) { m_receipt = receipt; }
    void SetIdentifier(const std::string& identifier) { m_identifier = identifier; }
    void operAppStore() {}
    void enterUserCenter() {}
    void Buy(const char* orderId, const char* productId, const char* productName, int price, int count) {}

    const std::string& getOrderId() const { return m_orderId; }
    int getPayState() const { return m_payState; }
    const Json::Value& getProduct() const { return m_product; }
    // The reply's "url" of the last update notice, or null.
    engine::String* getUpdateUrl() const { return m_updateUrl; }

    ~PlatformHelper() override;

private:
    static const MessageRoutes& routes();
    PlatformHelper();

    static PlatformHelper* s_instance;

    std::string m_orderId;
    std::string m_receipt;
    std::string m_identifier;
    int m_payState = -1;
    int m_productId = -1;
    Json::Value m_product;
    engine::String* m_updateUrl = nullptr;
};

// 1 when the packaged "setting" is the production key, 0 for the test key;
// anything else ends the program through the director and gives -1. The
// configuration is read afresh on every call.
int checkPlatformSetting();
// The platform's HTTP base address for the setting (production for 1, test
// otherwise), auto-released. Paths are appended directly.
engine::String* platformBaseUrl();
// The token platform's base address, chosen the same way.
engine::String* tokenPlatformBaseUrl();
// The packaged client version ("Version"), empty when missing.
std::string clientVersion();
