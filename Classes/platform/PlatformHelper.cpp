/*
 * Connects the game to the publisher's platform over HTTP, to the channel's login and payment in
 * the Java shell, and to the pay messages of the game server. The packaged configuration picks
 * production or test, and with it the base address and the amount charged. A purchase takes two
 * steps: Buy keeps the product and posts an order form, then getOrderSerial reads the reply and
 * passes the order number to the channel. The version check is split the same way, and its
 * callback either lets the game go on or raises a notice whose buttons lead back here.
 */
#include "platform/PlatformHelper.h"

#include <cstdio>

#include "base/GameLanguageString.h"
#include "base/GlobalData.h"
#include "base/JsonRead.h"
#include "base/MD5.h"
#include "engine/base/Log.h"
#include "engine/base/Values.h"
#include "engine/director/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/PropertyList.h"
#include "platform/PlatformSettings.h"
#include "platform/SDKFalmeJniHelper.h"
#include "platform/ShellJni.h"
#include "platform/ShellRoutes.h"
#include "socket/GameCommand.h"
#include "socket/InputMessage.h"
#include "socket/LoginHttp.h"
#include "socket/MessageRoutes.h"
#include "socket/SocketDataAndLoad.h"
#include "ui/NoticeDialog.h"

namespace {

const char* const kVersionConfig = "config/version_config.plist";

// From the package itself: the writable folder's files never choose the platform.
std::string configValue(const char* key) {
    // An empty path means the package lacks the file. That case and an unreadable plist both end
    // in an empty string, so callers need only one test for a missing value.
    const std::string path = engine::FileUtils::getInstance()->fullPathForPackagedFile(kVersionConfig);
    engine::Dictionary* config = path.empty() ? nullptr : engine::PropertyList::readDictionaryFromFile(path);
    return config ? config->valueForKey(key) : std::string();
}

// Falls back to the key itself when there is no translation, so the Chinese literals below serve
// both as lookup keys and as default text.
std::string text(const char* s) {
    engine::String* localized = GameLanguageString::localization(s);
    return localized ? localized->getString() : std::string(s);
}

std::string formatUnsigned(unsigned value) {
    // Sixteen bytes are enough for the largest 32-bit value, 4294967295: ten digits and the
    // terminator.
    char buf[16];
    std::snprintf(buf, sizeof buf, "%u", value);
    return buf;
}

} // namespace

// ---- configuration -------------------------------------------------------------

int checkPlatformSetting() {
    // An empty setting is ruled out before each comparison, because PlatformSettings gives an
    // empty string for a key it does not have; two missing values would otherwise count as equal
    // and select production.
    const std::string setting = configValue("setting");
    PlatformSettings* settings = PlatformSettings::getInstance();
    if (!setting.empty() && setting == settings->productionAppKey()) return 1;
    if (!setting.empty() && setting == settings->testAppKey()) return 0;
    engine::log("PlatformHelper: unknown platform setting, ending");
    engine::Director::getInstance()->end();
    // Control still returns to the caller after end(), so callers have to cope with -1 as a third
    // result.
    return -1;
}

engine::String* platformBaseUrl() {
    PlatformSettings* settings = PlatformSettings::getInstance();
    // Only 1 selects production. The -1 of an unknown setting gets the test address, just as 0
    // does.
    return engine::String::create(checkPlatformSetting() == 1 ? settings->productionPlatformBase()
                                                              : settings->testPlatformBase());
}

engine::String* tokenPlatformBaseUrl() {
    PlatformSettings* settings = PlatformSettings::getInstance();
    return engine::String::create(checkPlatformSetting() == 1 ? settings->productionTokenPlatformBase()
                                                              : settings->testTokenPlatformBase());
}

std::string clientVersion() { return configValue("Version"); }

// ---- the singleton -------------------------------------------------------------

PlatformHelper* PlatformHelper::s_instance = nullptr;

PlatformHelper* PlatformHelper::SharedInstance() {
    if (!s_instance) s_instance = new PlatformHelper();
    return s_instance;
}

// Clears the static pointer before the release, so code reached from the destructor cannot get the
// dying object through SharedInstance.
void PlatformHelper::Destroy() {
    PlatformHelper* p = s_instance;
    s_instance = nullptr;
    if (p) p->release();
}

// Both pay messages go to one handler, which tells them apart by id. The table is a function-local
// static, so it is built by the time the constructor enters it, and the destructor leaves the same
// table.
const MessageRoutes& PlatformHelper::routes() {
    static const MessageRoutes r{{{kOrderSubmittedMsg, msg_selector(PlatformHelper::onMsg)},
                                  {kPayResultMsg, msg_selector(PlatformHelper::onMsg)}}};
    return r;
}

// Not a screen: its replies are taken for the life of the helper.
PlatformHelper::PlatformHelper() { routes().enter(this); }

PlatformHelper::~PlatformHelper() {
    routes().leave(this);
    // Covers an object released by another way than Destroy; the comparison keeps a newer instance
    // from being cleared.
    if (s_instance == this) s_instance = nullptr;
}

void PlatformHelper::Init() { SDKFalmeJniHelper::shareInstance()->init(); }

void PlatformHelper::Login() { SDKFalmeJniHelper::shareInstance()->login(); }

void PlatformHelper::Logout() {
    // An unset logout route is skipped, and the channel's logout still follows.
    if (const auto& logout = ShellRoutes::installed().logout) logout();
    SDKFalmeJniHelper::shareInstance()->logout();
}

void PlatformHelper::Share() { SocketDataAndLoad::popMessage(text("该功能暂未开放"), 10); }

std::string PlatformHelper::getPhoneModel() { return ShellJni::callStaticString("getPhoneModel", ""); }

std::string PlatformHelper::getOSVersion() { return ShellJni::callStaticString("getOSVersion", "0.0"); }

// ---- version check ---------------------------------------------------------------

void PlatformHelper::checkUpdate() {
    engine::Dictionary* form = engine::Dictionary::create();
    form->setObject(engine::String::create(clientVersion()), "version");
    form->setObject(engine::String::create("an14"), "source");
    LoginHttp::RegisterHttpMsg(this, httpresponse_selector(PlatformHelper::checkUpdateCallBack),
                               platformBaseUrl()->getString() + "version/checkVersion?", form);
    // Pairs with the unlock in checkUpdateCallBack, which comes before that method's early
    // returns, so a failed reply does not leave the lock held.
    LoginHttp::lockMsg(SocketDataAndLoad::kLoginLockId);
}

void PlatformHelper::checkUpdateCallBack(engine::HttpClient*, engine::HttpResponse* response) {
    Json::Value root = LoginHttp::translateDataToJson(response);
    LoginHttp::unlockMsg(SocketDataAndLoad::kLoginLockId);
    if (root.isNull()) return;
    engine::log("%s", root.toStyledString().c_str());
    if (!jsonBool(root, "update")) {
        continueGame();
        return;
    }
    char size[32];
    // One decimal is kept: a size of 12.34 is shown as 12.3M.
    std::snprintf(size, sizeof size, "%.1fM", jsonDouble(root, "size"));
    m_updateUrl = engine::String::create(jsonString(root, "url"));
    const bool forced = jsonBool(root, "isForce");
    // The cancel button depends on the kind of update: for a forced one it ends the program, for
    // an optional one it removes the notice and the game goes on. The wording below follows the
    // same flag.
    NoticeDialog* notice =
        NoticeDialog::create(text("取消"), this,
                             forced ? event_selector(PlatformHelper::closeThisGameBtn)
                                    : event_selector(PlatformHelper::continueGameBtn));
    if (notice) {
        notice->setNoticeInfo(
            text(forced ? "您的版本号过低，需要更新才能正常游戏。" : "检测到新版本，建议您下载安装最新版进行游戏。"),
            jsonString(root, "version"), size);
        notice->addBtn(text("更新"), this, event_selector(PlatformHelper::gotoUpdataBtn));
    }
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (notice && scene) {
        // continueGame and gotoUpdata find the notice by this tag on the running scene, so it must
        // be set for them to remove it.
        notice->setTag(kNoticeTag);
        scene->addChild(notice);
    }
}

void PlatformHelper::closeThisGame() { engine::Director::getInstance()->end(); }

void PlatformHelper::continueGame() {
    engine::log("continueGame");
    if (engine::Scene* scene = engine::Director::getInstance()->getRunningScene())
        scene->removeChildByTag(kNoticeTag, true);
}

void PlatformHelper::gotoUpdata() {
    if (engine::Scene* scene = engine::Director::getInstance()->getRunningScene())
        scene->removeChildByTag(kNoticeTag, true);
}

// ---- purchase ------------------------------------------------------------------------

void PlatformHelper::Buy(int, Json::Value product) {
    // Kept for getOrderSerial, which takes the price from this record; the platform's reply is
    // read only for its status, order number and ware id.
    m_product = std::move(product);
    // Without a server link the form is still posted, with an empty ip and port 0.
    SocketDataAndLoad* link = SocketDataAndLoad::s_instance;
    const unsigned rmb = static_cast<unsigned>(jsonInt(m_product, "rmb"));
    engine::Dictionary* form = engine::Dictionary::create();
    form->setObject(engine::String::create(link ? link->getServerAddress() : ""), "ip");
    form->setObject(engine::String::create(formatUnsigned(static_cast<unsigned>(link ? link->getServerPort() : 0))),
                    "port");
    form->setObject(engine::String::create(GlobalData::getUserId()), "playerid");
    // The test setting orders an amount of 1 whatever the price. With rmb 30, production sends 30
    // and test sends 1. getOrderSerial repeats this choice, and the two must stay alike so that
    // the order and the channel's payment agree.
    form->setObject(engine::String::create(checkPlatformSetting() != 0 ? formatUnsigned(rmb) : "1"), "amount");
    LoginHttp::RegisterHttpMsg(this, httpresponse_selector(PlatformHelper::getOrderSerial),
                               platformBaseUrl()->getString() + "falMe/init?", form);
}

void PlatformHelper::getOrderSerial(engine::HttpClient*, engine::HttpResponse* response) {
    engine::log("getOrderId callback");
    Json::Value root = LoginHttp::translateDataToJson(response);
    LoginHttp::unlockMsg(SocketDataAndLoad::kLoginLockId);
    if (root.isNull()) return;
    engine::log("%s", root.toStyledString().c_str());
    // A refused order stops here, before the channel's payment is opened, and m_orderId keeps its
    // earlier value.
    if (!jsonBool(root, "status")) {
        SocketDataAndLoad::popMessage(text("购买商品异常"), 10);
        return;
    }
    m_orderId = jsonString(root, "billno");
    const int amount = checkPlatformSetting() != 0 ? jsonInt(m_product, "rmb") : 1;
    // The ware id comes from the platform's reply, not from the product record, and is turned into
    // text because the channel call takes it as a string.
    SDKFalmeJniHelper::shareInstance()->buy(m_orderId, formatUnsigned(static_cast<unsigned>(jsonInt(root, "waresid"))),
                                            "falme", amount);
}

// ---- pay messages ---------------------------------------------------------------------

void PlatformHelper::onMsg(InputMessage* msg) {
    if (!msg) return;
    // m_payState is 0 from the submitted order until its result arrives and -1 otherwise. The
    // result message resets it whether the payment went through or not; the player learns which
    // from the server's text.
    if (msg->getMsgId() == kOrderSubmittedMsg) {
        m_orderId = jsonString(msg->value, {"m", "orderId"});
        Buy(m_orderId.c_str(), "", "", 0, 0);
        m_payState = 0;
        SocketDataAndLoad::popMessage(text("已提交订单，请耐心等待..."), 10);
    } else if (msg->getMsgId() == kPayResultMsg) {
        m_payState = -1;
        SocketDataAndLoad::popMessage(jsonString(msg->value, {"m", "message"}), 10);
    }
}

void PlatformHelper::RequestServerPayStatus() {
    // Ids up to 10000 send nothing, which includes the initial -1.
    if (m_productId <= 10000) return;
    const std::string productId = formatUnsigned(static_cast<unsigned>(m_productId));
    // The digest covers player id, product id, order id and the payment key, joined in this order
    // without separators. The receiver has to build the same text to get the same value, so the
    // order must not change.
    const std::string sign = MD5::hexDigest(GlobalData::getUserId() + productId + m_orderId +
                                            PlatformSettings::getInstance()->paymentStatusKey());
    // The arguments carry no names, so their position is their meaning: product id, receipt,
    // identifier, order id, sign.
    engine::Array* args = engine::Array::create();
    args->addObject(engine::String::create(productId));
    args->addObject(engine::String::create(m_receipt));
    args->addObject(engine::String::create(m_identifier));
    args->addObject(engine::String::create(m_orderId));
    args->addObject(engine::String::create(sign));
    GameCommand::send(kPayResultMsg, args);
    engine::log("send");
}

void PlatformHelper::PayFailed() {
    m_payState = -1;
    SocketDataAndLoad::popMessage(text("充值失败"), 10);
}

void PlatformHelper::PaySucceed() {
    m_payState = -1;
    SocketDataAndLoad::popMessage(text("充值成功，稍后请查收邮件。"), 10);
}
