/*
 * Builds the boxes and buttons, checks the input, sends it to the account site and stores the
 * account once the reply is good. pressBtn sends the form and takes a lock that onLoginReply gives
 * back. A pick in the drop-down arrives as a notification through routes() in waitMoreAccountMsg,
 * which fills both boxes and closes the list. While the list is open the password box is parked
 * off the screen, and closeDropDown brings it back. The handlers test the box pointers for null
 * before using them.
 */
#include "login/LoginLayer.h"

#include "base/GameLanguageString.h"
#include "engine/base/Values.h"
#include "engine/director/Director.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/platform/UserDefault.h"
#include "engine/views/EditBox.h"
#include "login/AccountSite.h"
#include "login/LoginBackLayer.h"
#include "login/MoreAccountLayer.h"
#include "login/RegisterLayer.h"
#include "socket/LoginHttp.h"
#include "socket/MessageRoutes.h"
#include "socket/SocketDataAndLoad.h"
#include "ui/BaseButton.h"

namespace {

std::string tr(const char* text) { return GameLanguageString::localization(text)->getString(); }
void toast(const char* text) { SocketDataAndLoad::popMessage(tr(text), 10); }

// The resting place of the password box, shared by init and closeDropDown so that the box returns
// to its own row. In a 480 by 320 window it is (245, 145).
engine::Point passwordPlace() {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    return engine::Point(win.width / 2 + 5, win.height / 2 - 15);
}

} // namespace

LoginLayer::~LoginLayer() = default;

bool LoginLayer::init() {
    if (!BaseDialogLayer::init()) return false;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const float w = win.width;
    const float h = win.height;
    setTitleName("0014_0100.png");

    m_mailBox = AccountSite::addInputRow(this, "邮箱:", h / 2 + 25, false);
    m_passwordBox = AccountSite::addInputRow(this, "密码:", passwordPlace().y, true);
    if (m_mailBox) m_mailBox->setText(engine::UserDefault::getInstance()->getStringForKey(AccountSite::kNameKey, ""));
    if (m_passwordBox) m_passwordBox->setText(AccountSite::readPassword(AccountSite::kPasswordKey));

    if (BaseButton* more = BaseButton::create("0014_0101.png", "0014_0102.png", true)) {
        more->setTouchPriority(kTouchPriority);
        more->setTouchEvent(this, event_selector(LoginLayer::pressMoreBtn));
        // Half the box width plus 18 is added to the centre of the row, so the button stands 18
        // units past the right edge of a box centred at w / 2 + 5.
        more->setPosition(w / 2 + 5 + AccountSite::kBoxWidth / 2 + 18, h / 2 + 25);
        addChild(more, 1);
    }
    AccountSite::addButton(this, "注册", kRegisterId, event_selector(LoginLayer::pressBtn), w / 2 - 50, h / 2 - 55);
    AccountSite::addButton(this, "登陆", kLoginId, event_selector(LoginLayer::pressBtn), w / 2 + 50, h / 2 - 55);
    return true;
}

const MessageRoutes& LoginLayer::routes() {
    static const MessageRoutes r{{},
                                 {{MoreAccountLayer::kSelectMsg, callfuncO_selector(LoginLayer::waitMoreAccountMsg)}}};
    return r;
}

void LoginLayer::onEnter() {
    BaseDialogLayer::onEnter();
    // Entered here and left in onExit, so that a picked account reaches the dialog only while it
    // is on the scene. The two calls must stay paired.
    routes().enter(this);
}

void LoginLayer::onExit() {
    routes().leave(this);
    BaseDialogLayer::onExit();
}

void LoginLayer::pressBtn(engine::Ref* sender, unsigned int) {
    auto* button = dynamic_cast<BaseButton*>(sender);
    if (!button) return;
    if (button->getID() == kRegisterId) {
        // Closing may drop the last reference to this dialog, so it is held until the end of the
        // branch. The background is looked up first, and without a live one the dialog closes and
        // no registration opens.
        retain();
        LoginBackLayer* back = LoginBackLayer::liveInstance();
        closeCallback(nullptr, 0);
        if (back) {
            if (RegisterLayer* next = RegisterLayer::create()) back->addChild(next);
        }
        release();
        return;
    }
    if (button->getID() != kLoginId || !m_mailBox || !m_passwordBox) return;
    if (m_mailBox->getText().empty()) {
        toast("请输入邮箱");
        return;
    }
    if (m_passwordBox->getText().empty()) {
        toast("请输入密码");
        return;
    }
    engine::Dictionary* form = engine::Dictionary::create();
    form->setObject(engine::String::create(m_mailBox->getText()), "uname");
    form->setObject(engine::String::create(m_passwordBox->getText()), "pwd");
    LoginHttp::RegisterHttpMsg(this, httpresponse_selector(LoginLayer::onLoginReply),
                               AccountSite::loginUrl(AccountSite::kLoginPath), form);
    // onLoginReply takes this lock off as its first step, so that refused and dropped replies free
    // it as well.
    LoginHttp::lockMsg(SocketDataAndLoad::kLoginLockId);
}

void LoginLayer::onLoginReply(engine::HttpClient*, engine::HttpResponse* response) {
    LoginHttp::unlockMsg(SocketDataAndLoad::kLoginLockId);
    // A dialog closed meanwhile (logout) drops its reply.
    if (!getParent() || !m_mailBox || !m_passwordBox) return;
    const std::string reply = LoginHttp::translateDataToSrting(response);
    const std::string failure = AccountSite::failureText(AccountSite::Form::Login, reply);
    // An empty text means the site accepted the log-in. Otherwise the dialog stays open with its
    // input for another try.
    if (!failure.empty()) {
        SocketDataAndLoad::popMessage(failure, 10);
        return;
    }
    const std::string mail = m_mailBox->getText();
    const std::string password = m_passwordBox->getText();
    toast("登陆成功");
    // Keeps this object alive through the notification and closeCallback, until the release below.
    retain();
    // Saved before the server screen rebuilds, so that it shows this account.
    AccountSite::saveAccount(mail, password);
    MoreAccountLayer::writeUserAndPwd(mail, password);
    engine::NotificationCenter::getInstance()->postNotification(LoginBackLayer::kLoginSuccessMsg);
    closeCallback(nullptr, 0);
    release();
}

void LoginLayer::pressMoreBtn(engine::Ref*, unsigned int) {
    // A non-null m_dropDown means that the list is open, so a second press closes it.
    if (m_dropDown) {
        closeDropDown();
        return;
    }
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    m_dropDown = MoreAccountLayer::create();
    if (!m_dropDown) return;
    m_dropDown->setPosition(win.width / 2, win.height / 2 - 39);
    addChild(m_dropDown, 2);
    // At twice the window height the box is out of sight, clear of the list that opens over its
    // row.
    if (m_passwordBox) m_passwordBox->setPosition(passwordPlace().x, win.height * 2);
}

void LoginLayer::closeDropDown() {
    if (m_dropDown) {
        m_dropDown->removeFromParentAndCleanup(true);
        // The list belongs to its parent and this pointer holds no reference, so it has to be
        // cleared on removal, or the next press would use a dead object.
        m_dropDown = nullptr;
    }
    if (m_passwordBox) m_passwordBox->setPosition(passwordPlace());
}

void LoginLayer::waitMoreAccountMsg(engine::Ref* object) {
    auto* slot = dynamic_cast<engine::Dictionary*>(object);
    if (!slot) return;
    if (m_mailBox) m_mailBox->setText(slot->valueForKey("user"));
    if (m_passwordBox) m_passwordBox->setText(slot->valueForKey("pwd"));
    closeDropDown();
}
