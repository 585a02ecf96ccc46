/*
 * Provides the helpers the account dialogs share: site addresses, reply texts, form rows and the
 * stored account. A short reply is turned into a localized message, while a longer one is left to
 * the caller as an account name. Saving stores the name and the password under separate keys, the
 * password only in protected form, and flushes both together. Reading reverses that and also
 * converts an older plain value on the way. The class keeps no state of its own; everything
 * lasting is in the user defaults.
 */
#include "login/AccountSite.h"

#include <optional>

#include "base/GameLanguageString.h"
#include "engine/director/Director.h"
#include "engine/labels/LabelTTF.h"
#include "engine/platform/UserDefault.h"
#include "engine/sprites/Sprite.h"
#include "engine/views/EditBox.h"
#include "ui/BaseButton.h"
#include "platform/PlatformSettings.h"
#include "platform/ProtectedStore.h"

namespace {

std::string tr(const char* text) { return GameLanguageString::localization(text)->getString(); }

// Texts for the codes "1" to "6", then the text for any other short reply.
struct CodeTable {
    // Indexed by the reply digit minus one, so the order of the texts is part of the protocol with
    // the site and differs between the forms.
    const char* codes[6];
    const char* shortReply;
};

const CodeTable kLogin = {{"帐号不能为空，请重新输入", "此帐号不存在，请重新输入", "密码不能为空",
                           "密码必须6-12字符之间，请重新输入", "您输入的帐号或密码有误，请重新输入", "帐号未绑定"},
                          "网络超时"};
const CodeTable kRegister = {{"帐号不能为空，请重新输入", "帐号必须为邮箱地址，请重新输入", "您输入的帐号已存在，请重新输入",
                              "密码不能为空，请重新输入", "密码必须6-12字符之间，请重新输入",
                              "您两次输入的密码不一致，请重新输入"},
                             "网络延时，请稍后重试。"};
const CodeTable kBind = {{"帐号不能为空，请重新输入", "帐号必须为邮箱地址，请重新输入", "您输入的账号已存在，请重新输入",
                          "密码不能为空，请重新输入", "密码必须6-12字符之间，请重新输入",
                          "您两次输入的密码不一致，请重新输入"},
                         "账号绑定异常，请联系客服！"};

} // namespace

// Plain concatenation: the paths in the header start without a slash, so the configured base must
// end with one.
std::string AccountSite::loginUrl(const char* path) {
    return PlatformSettings::getInstance()->accountSiteLoginBase() + path;
}

std::string AccountSite::mainUrl(const char* path) {
    return PlatformSettings::getInstance()->accountSiteMainBase() + path;
}

// Login reply "3" picks codes[2], the text for an empty password. An empty reply or another single
// character such as "9" gives the short-reply text, and "ab" gives an empty string because it
// counts as a name.
std::string AccountSite::failureText(Form form, const std::string& reply) {
    const CodeTable& table = form == Form::Login ? kLogin : form == Form::Register ? kRegister : kBind;
    if (reply.size() == 1 && reply[0] >= '1' && reply[0] <= '6') return tr(table.codes[reply[0] - '1']);
    // Must come before the length test, which would otherwise turn the one-character "7" into the
    // binding error text.
    if (form == Form::Bind && isBoundAlready(reply)) return std::string();
    if (reply.size() <= 1) return tr(table.shortReply);
    return std::string();
}

// Any reply shorter than two characters names no account, so an account name of a single character
// cannot be told from a code.
std::string AccountSite::lookedUpAccount(const std::string& reply) {
    if (reply == "1" || reply == "2" || reply.size() < 2) return std::string();
    return reply;
}

void AccountSite::saveAccount(const std::string& name, const std::string& password) {
    engine::UserDefault* defaults = engine::UserDefault::getInstance();
    defaults->setStringForKey(kNameKey, name);
    // An empty or unprotectable password clears the stored one. Without this, the new name would
    // be left paired with the password of the account saved before.
    if (password.empty() || !writePassword(kPasswordKey, password)) clearPassword(kPasswordKey);
    defaults->flush();
}

// The background and the label are optional, but without an edit box the result is null, and the
// parts already added stay in the dialog.
engine::EditBox* AccountSite::addInputRow(engine::Node* dialog, const char* label, float y, bool password) {
    const float cx = engine::Director::getInstance()->getWinSize().width / 2;
    if (engine::Sprite* back = engine::Sprite::create("MainView/0014_0103.png")) {
        back->setPosition(cx + 5, y);
        dialog->addChild(back);
    }
    if (engine::LabelTTF* text = engine::LabelTTF::create(tr(label), "Thonburi", 14)) {
        text->setAnchorPoint(engine::Point(1, 0.5f));
        // The label is anchored at its right edge, 4 left of the box: cx + 5 - 75 - 4 = cx - 74.
        // Longer labels therefore grow to the left and never into the box.
        text->setPosition(cx + 5 - kBoxWidth / 2 - 4, y);
        dialog->addChild(text);
    }
    engine::EditBox* box = engine::EditBox::create(engine::Size(kBoxWidth, kBoxHeight));
    if (!box) return nullptr;
    box->setPosition(cx + 5, y);
    box->setTouchPriority(kTouchPriority);
    if (password) {
        box->setInputFlag(engine::EditBoxInputFlag::Password);
    } else {
        box->setInputMode(engine::EditBoxInputMode::EmailAddress);
    }
    dialog->addChild(box, 1);
    return box;
}

BaseButton* AccountSite::addButton(engine::Node* dialog, const char* label, int id, engine::SEL_EventHandler selector,
                                   float x, float y) {
    BaseButton* button = BaseButton::create("0008_0060.png", "0008_0061.png", true);
    if (!button) return nullptr;
    button->setID(id);
    button->setTouchPriority(kTouchPriority);
    button->setBtnName(tr(label), "Thonburi", 12);
    // The dialog is both parent and event target, so selector must name a method of the dialog's
    // own class.
    button->setTouchEvent(dialog, selector);
    button->setPosition(x, y);
    dialog->addChild(button, 1);
    return button;
}

// ---- passwords ---------------------------------------------------------------------------

std::string AccountSite::readPassword(const std::string& key) {
    engine::UserDefault* defaults = engine::UserDefault::getInstance();
    const std::string stored = defaults->getStringForKey(key, "");
    if (stored.empty()) return stored;
    ProtectedStore* store = ProtectedStore::getInstance();
    // A protected value that does not open yields an empty password but stays stored, so a later
    // read can try again.
    if (ProtectedStore::isProtected(stored)) return store->reveal(stored, "\"" + key + "\"").value_or(std::string());
    // Left in the clear by an earlier client: written back protected at
    // once, so that the plain text leaves the file. Kept as it is when the
    // key store cannot protect it.
    if (std::optional<std::string> sealed = store->protect(stored)) {
        defaults->setStringForKey(key, *sealed);
        defaults->flush();
    }
    // The caller gets the password in either case; whether it could be protected affects only what
    // is stored.
    return stored;
}

// On failure the value already stored under key is left untouched, so a caller that must not keep
// an old password has to clear it, as saveAccount does.
bool AccountSite::writePassword(const std::string& key, const std::string& password) {
    if (password.empty()) return false;
    std::optional<std::string> sealed = ProtectedStore::getInstance()->protect(password);
    if (!sealed) return false;
    engine::UserDefault::getInstance()->setStringForKey(key, *sealed);
    return true;
}

void AccountSite::clearPassword(const std::string& key) { engine::UserDefault::getInstance()->setStringForKey(key, ""); }
