/*
 * Picks one of three login paths from the name and password stored on the device, as soon as the
 * layer is initialised. With both present it sends them to the account site and waits under the
 * login lock for keldmLoginData; without a name it hands straight over to LoginBackLayer; with a
 * name but no password it opens the dialog. A reply that passes as an account name is stored in
 * LoginBackLayer's HTTP login data and then starts the game login.
 */
#include "legacy/KeldLoginLayer.h"

#include "engine/base/Log.h"
#include "engine/base/Values.h"
#include "engine/platform/UserDefault.h"
#include "login/AccountSite.h"
#include "login/LoginBackLayer.h"
#include "login/LoginLayer.h"
#include "socket/LoginHttp.h"
#include "socket/SocketDataAndLoad.h"
#include "ui/ScreenParts.h"

namespace {
constexpr int kLoginLock = SocketDataAndLoad::kLoginLockId;
void toast(const std::string& text) { SocketDataAndLoad::popMessage(text, 10); }
} // namespace

KeldLoginLayer::KeldLoginLayer() = default;

bool KeldLoginLayer::init() {
    if (!GameLayer::init()) return false;
    keldLogin();
    return true;
}

bool KeldLoginLayer::isAccountName(const std::string& reply) {
    if (reply.size() < 2 || reply.size() > kMaxNameBytes) return false;
    for (unsigned char c : reply) {
        // The unsigned type keeps bytes from 0x80 up above the blank, so UTF-8 names pass; as
        // signed chars they would be negative and be refused.
        if (c <= 0x20 || c == 0x7f || c == '<') return false;
    }
    return true;
}

void KeldLoginLayer::keldLogin() {
    LoginBackLayer* back = LoginBackLayer::getInstance();
    back->startLoginTimeOutCheck();
    const std::string name = engine::UserDefault::getInstance()->getStringForKey(AccountSite::kNameKey, "");
    const std::string password = AccountSite::readPassword(AccountSite::kPasswordKey);
    if (name.empty()) {
        engine::Dictionary* data = back->getHttpLoginData();
        back->loginGame(data ? data->valueForKey("name") : std::string());
        LoginHttp::lockMsg(kLoginLock);
        removeFromParentAndCleanup(true);
        return;
    }
    if (!password.empty()) {
        engine::Dictionary* form = engine::Dictionary::create();
        form->setObject(engine::String::create(name), "uname");
        form->setObject(engine::String::create(password), "pwd");
        LoginHttp::RegisterHttpMsg(this, httpresponse_selector(KeldLoginLayer::keldmLoginData),
                                   AccountSite::loginUrl(AccountSite::kLoginPath), form);
        LoginHttp::lockMsg(kLoginLock);
        return;
    }
    toast(ScreenParts::tr("账号会话已过期,请重新登录"));
    // Removal may drop the last reference to this layer, so an extra one is held until the dialog
    // has been added.
    retain();
    removeFromParentAndCleanup(true);
    if (LoginLayer* dialog = LoginLayer::create()) back->addChild(dialog);
    release();
}

void KeldLoginLayer::keldmLoginData(engine::HttpClient*, engine::HttpResponse* response) {
    const std::string reply = LoginHttp::translateDataToSrting(response);
    engine::log("登陆返回:%s", reply.c_str());
    // The codes "1" to "6" end the attempt and release the lock. A "0" or "7" falls through and is
    // then refused as a name, being under two bytes.
    if (reply.size() == 1 && reply[0] >= '1' && reply[0] <= '6') {
        toast(AccountSite::failureText(AccountSite::Form::Login, reply));
        LoginHttp::unlockMsg(kLoginLock);
        return;
    }
    // Anything else that is no account name (an error page, a one-character
    // code) leaves the lock to the login time-out.
    if (!isAccountName(reply)) {
        toast(ScreenParts::tr("登陆延迟"));
        return;
    }
    engine::log("当前Keld返回值为:%s", reply.c_str());
    LoginBackLayer* back = LoginBackLayer::getInstance();
    engine::Dictionary* data = back->getHttpLoginData();
    if (!data) {
        toast(ScreenParts::tr("登陆延迟"));
        return;
    }
    data->setObject(engine::String::create(reply), "name");
    back->loginGame(reply);
    removeFromParentAndCleanup(true);
}
