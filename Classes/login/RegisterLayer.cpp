/*
 * Collects an e-mail address and a password typed twice, posts them as a form and reacts to the
 * reply. A lock is taken when the request goes out and released when the reply comes in. A failure
 * is shown and leaves the dialog open for another try; success stores the account and closes the
 * dialog, and leaving the scene then brings up the log-in dialog.
 */
#include "login/RegisterLayer.h"

#include "base/GameLanguageString.h"
#include "engine/base/Values.h"
#include "engine/director/Director.h"
#include "engine/views/EditBox.h"
#include "login/AccountSite.h"
#include "login/LoginBackLayer.h"
#include "login/LoginLayer.h"
#include "socket/LoginHttp.h"
#include "socket/SocketDataAndLoad.h"

namespace {
std::string tr(const char* text) { return GameLanguageString::localization(text)->getString(); }
} // namespace

RegisterLayer::~RegisterLayer() = default;

bool RegisterLayer::init() {
    if (!BaseDialogLayer::init()) return false;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    setTitleName("0014_0200.png");
    m_mailBox = AccountSite::addInputRow(this, "邮箱:", win.height / 2 + 30, false);
    m_passwordBox = AccountSite::addInputRow(this, "密码:", win.height / 2, true);
    m_repeatBox = AccountSite::addInputRow(this, "密码:", win.height / 2 - 30, true);
    AccountSite::addButton(this, "注册", kRegisterId, event_selector(RegisterLayer::pressBtn), win.width / 2,
                           win.height / 2 - 62);
    return true;
}

void RegisterLayer::onEnter() { BaseDialogLayer::onEnter(); }

void RegisterLayer::onExit() {
    // Runs for every way of leaving, a cancel as well as a successful registration, so the log-in
    // dialog is opened here and not in the reply handler.
    BaseDialogLayer::onExit();
    // Only while the login screen is up (not while it is being taken down).
    if (LoginBackLayer* back = LoginBackLayer::liveInstance()) {
        if (LoginLayer* next = LoginLayer::create()) back->addChild(next);
    }
}

void RegisterLayer::pressBtn(engine::Ref*, unsigned int) {
    // A row that could not be built leaves its pointer null, and the form needs all three.
    if (!m_mailBox || !m_passwordBox || !m_repeatBox) return;
    if (m_mailBox->getText().empty() || m_passwordBox->getText().empty() || m_repeatBox->getText().empty()) {
        SocketDataAndLoad::popMessage(tr("请输入邮箱或者密码"), 10);
        return;
    }
    engine::Dictionary* form = engine::Dictionary::create();
    form->setObject(engine::String::create(m_mailBox->getText()), "uname");
    form->setObject(engine::String::create(m_passwordBox->getText()), "pwd");
    // Both entries of the password are sent, as "pwd" and "repwd"; they are not compared here.
    form->setObject(engine::String::create(m_repeatBox->getText()), "repwd");
    form->setObject(engine::String::create(AccountSite::kFrom), "from");
    form->setObject(engine::String::create(AccountSite::kGameId), "gameid");
    LoginHttp::RegisterHttpMsg(this, httpresponse_selector(RegisterLayer::onRegisterReply),
                               AccountSite::loginUrl(AccountSite::kRegisterPath), form);
    LoginHttp::lockMsg(SocketDataAndLoad::kLoginLockId);
}

void RegisterLayer::onRegisterReply(engine::HttpClient*, engine::HttpResponse* response) {
    // Released before any early return, so that neither a failed reply nor one for a closed dialog
    // leaves the lock held.
    LoginHttp::unlockMsg(SocketDataAndLoad::kLoginLockId);
    // Without a parent the dialog has already been removed, and the reply is dropped without a
    // message or a saved account.
    if (!getParent() || !m_passwordBox) return;
    const std::string reply = LoginHttp::translateDataToSrting(response);
    const std::string failure = AccountSite::failureText(AccountSite::Form::Register, reply);
    if (!failure.empty()) {
        SocketDataAndLoad::popMessage(failure, 10);
        return;
    }
    SocketDataAndLoad::popMessage(tr("注册成功"), 10);
    // Must come before the close: closing leads to onExit, which creates the log-in dialog, and by
    // then the account should be stored.
    AccountSite::saveAccount(reply, m_passwordBox->getText());
    closeCallback(nullptr, 0);
}
