/*
 * Binds the device's stored id to an account through HTTP requests. pressBtn sends the typed form
 * and onBindReply sorts the answer: a device that is bound already leads to a second request,
 * answered in onLookupReply, while a refusal only shows a toast. Both successful ways end in
 * finish, which saves the account, sets m_bound and closes the dialog. onExit reads m_bound
 * afterwards to decide whether a log-in dialog follows. The login lock is taken with each request
 * and must be released by the handler of its reply.
 */
#include "login/BindLayer.h"

#include <cstdio>
#include <cstdlib>

#include "base/GameLanguageString.h"
#include "base/StrExt.h"
#include "engine/base/Values.h"
#include "engine/director/Director.h"
#include "engine/platform/SystemEnv.h"
#include "engine/platform/UserDefault.h"
#include "engine/views/EditBox.h"
#include "login/AccountSite.h"
#include "login/LoginBackLayer.h"
#include "login/LoginLayer.h"
#include "socket/GameCommand.h"
#include "socket/LoginHttp.h"
#include "socket/SocketDataAndLoad.h"
#include "ui/BaseButton.h"

namespace {

std::string tr(const char* text) { return GameLanguageString::localization(text)->getString(); }

// The text with the account's name in place of its "%s".
std::string withName(const char* text, const std::string& name) {
    // The text is looked up with its "%s" still in place, since that is how the key is spelled;
    // the name goes in afterwards.
    std::string out = tr(text);
    StrExt::replace_all_distinct(out, "%s", name);
    return out;
}

// The device's id for the account site: made once, when none is stored.
std::string deviceId() {
    engine::UserDefault* defaults = engine::UserDefault::getInstance();
    std::string id = defaults->getStringForKey(AccountSite::kDeviceKey, "");
    if (!id.empty()) return id;
    const long long ms = engine::SystemEnv::unixMillis();
    char buf[48];
    // The clock and the random part are joined without a separator or padding: 1700000000000 and
    // 42 give "170000000000042". At most 20 characters for the clock and 5 for the rest leave
    // ample room in the buffer.
    std::snprintf(buf, sizeof buf, "%lld%d", ms, std::rand() % 99999);
    id = buf;
    defaults->setStringForKey(AccountSite::kDeviceKey, id);
    // Written out at once, so that the id sent to the site is the one found on the next start.
    defaults->flush();
    return id;
}

} // namespace

BindLayer::~BindLayer() = default;

bool BindLayer::init() {
    if (!BaseDialogLayer::init()) return false;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    setTitleName("0014_0115.png");
    m_mailBox = AccountSite::addInputRow(this, "邮箱:", win.height / 2 + 30, false);
    m_passwordBox = AccountSite::addInputRow(this, "密码:", win.height / 2, true);
    m_repeatBox = AccountSite::addInputRow(this, "密码:", win.height / 2 - 30, true);
    AccountSite::addButton(this, "绑定", kBindId, event_selector(BindLayer::pressBtn), win.width / 2,
                           win.height / 2 - 62);
    // Puts pressExitBtn in front of closeCallback, so that m_closable is asked before the dialog
    // goes.
    if (m_closeBtn) m_closeBtn->setTouchEvent(this, event_selector(BindLayer::pressExitBtn));
    return true;
}

void BindLayer::onEnter() { BaseDialogLayer::onEnter(); }

void BindLayer::onExit() {
    BaseDialogLayer::onExit();
    // A dialog closed without a binding, or shown from elsewhere, opens nothing. finish sets
    // m_bound before it closes, because this test runs during that closing.
    if (!m_shownFromSettings || !m_bound) return;
    // The log-in dialog is hung on the login background, not on this dialog's parent; with no
    // background on screen nothing is opened.
    if (LoginBackLayer* back = LoginBackLayer::liveInstance()) {
        if (LoginLayer* next = LoginLayer::create()) back->addChild(next);
    }
}

// Works one way: once the button has been removed, a later call with true allows closing again but
// does not bring the button back.
void BindLayer::setIsClose(bool closable) {
    m_closable = closable;
    if (!closable && m_closeBtn) {
        // Removed here only when it is a direct child. The pointer is dropped in either case, so
        // nothing uses the button afterwards.
        if (m_closeBtn->getParent() == this) removeChild(m_closeBtn, true);
        m_closeBtn = nullptr;
    }
}

void BindLayer::pressExitBtn(engine::Ref* sender, unsigned int event) {
    if (!m_closable) return;
    // finish calls closeCallback directly, so a dialog that the player may not close still closes
    // after a successful binding.
    closeCallback(sender, event);
}

void BindLayer::pressBtn(engine::Ref*, unsigned int) {
    if (!m_mailBox || !m_passwordBox || !m_repeatBox) return;
    // Only empty boxes are stopped here. The two passwords are not compared; both are sent, as
    // "pwd" and "repwd", and the reply decides.
    if (m_mailBox->getText().empty() || m_passwordBox->getText().empty() || m_repeatBox->getText().empty()) {
        SocketDataAndLoad::popMessage(tr("请输入邮箱或者密码"), 10);
        return;
    }
    const std::string device = deviceId();
    engine::Dictionary* form = engine::Dictionary::create();
    form->setObject(engine::String::create(m_mailBox->getText()), "uname");
    form->setObject(engine::String::create(device), "sysuname");
    form->setObject(engine::String::create(m_passwordBox->getText()), "pwd");
    form->setObject(engine::String::create(m_repeatBox->getText()), "repwd");
    form->setObject(engine::String::create("0"), "has");
    form->setObject(engine::String::create(AccountSite::kFrom), "from");
    form->setObject(engine::String::create(AccountSite::kGameId), "gameid");
    LoginHttp::RegisterHttpMsg(this, httpresponse_selector(BindLayer::onBindReply),
                               AccountSite::loginUrl(AccountSite::kBindPath), form);
    LoginHttp::lockMsg(SocketDataAndLoad::kLoginLockId);
}

void BindLayer::onBindReply(engine::HttpClient*, engine::HttpResponse* response) {
    // Released before any return, so that a dialog closed in the meantime or a refused binding
    // does not leave the login lock held.
    LoginHttp::unlockMsg(SocketDataAndLoad::kLoginLockId);
    if (!getParent() || !m_mailBox || !m_passwordBox) return;
    const std::string reply = LoginHttp::translateDataToSrting(response);
    // Asked before failureText, because this answer starts a second request instead of ending in a
    // failure toast. The lookup sends the device id alone, not the typed mail address.
    if (AccountSite::isBoundAlready(reply)) {
        engine::Dictionary* form = engine::Dictionary::create();
        form->setObject(engine::String::create(deviceId()), "sysuname");
        LoginHttp::RegisterHttpMsg(this, httpresponse_selector(BindLayer::onLookupReply),
                                   AccountSite::mainUrl(AccountSite::kLookupPath), form);
        LoginHttp::lockMsg(SocketDataAndLoad::kLoginLockId);
        return;
    }
    const std::string failure = AccountSite::failureText(AccountSite::Form::Bind, reply);
    // An empty text stands for success. On a refusal the dialog stays open with its boxes filled,
    // ready for another try.
    if (!failure.empty()) {
        SocketDataAndLoad::popMessage(failure, 10);
        return;
    }
    if (m_shownFromSettings) {
        SocketDataAndLoad::popMessage(tr("绑定成功"), 10);
    } else {
        SocketDataAndLoad::popMessage(tr("绑定成功,下次进入游戏将使用你绑定的账号登陆"), 10);
        sendBindSuccessMsg();
    }
    finish(m_mailBox->getText(), m_passwordBox->getText());
}

void BindLayer::onLookupReply(engine::HttpClient*, engine::HttpResponse* response) {
    LoginHttp::unlockMsg(SocketDataAndLoad::kLoginLockId);
    if (!getParent()) return;
    const std::string name = AccountSite::lookedUpAccount(LoginHttp::translateDataToSrting(response));
    // No name could be read from the reply: nothing is saved, m_bound stays false and the dialog
    // stays open.
    if (name.empty()) {
        SocketDataAndLoad::popMessage(tr("你的设备已跟其他Keld账号绑定过了，不能再次绑定，请联系客服"),
                                      kLookupToastSeconds, 10);
        return;
    }
    if (m_shownFromSettings) {
        SocketDataAndLoad::popMessage(withName("你的设备已跟其他Keld账号绑定过了，Keld账号为:%s", name),
                                      kLookupToastSeconds, 10);
    } else {
        SocketDataAndLoad::popMessage(
            withName("你的设备已跟其他Keld账号绑定过了，Keld账号为:%s,下次进入游戏将使用此账号登陆", name),
            kLookupToastSeconds, 10);
        sendBindSuccessMsg();
    }
    // Only a name is taken from the lookup reply, so it is saved with an empty password; what was
    // typed belongs to the refused attempt.
    finish(name, "");
}

void BindLayer::finish(const std::string& name, const std::string& password) {
    AccountSite::saveAccount(name, password);
    // Must come before closeCallback: onExit reads it to decide about the log-in dialog.
    m_bound = true;
    closeCallback(nullptr, 0);
}

void BindLayer::sendBindSuccessMsg() {
    engine::Array* args = engine::Array::create();
    args->addObject(engine::String::create("100"));
    GameCommand::send(kBindSuccessMsg, args);
}
