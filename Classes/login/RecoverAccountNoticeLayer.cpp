/*
 * Puts a yes-or-no question in front of the account reset. Both buttons share one handler, which
 * tells them apart by id, clears the account only for the confirming one and closes the dialog
 * either way.
 */
#include "login/RecoverAccountNoticeLayer.h"

#include "base/GameLanguageString.h"
#include "engine/director/Director.h"
#include "engine/labels/LabelTTF.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/platform/UserDefault.h"
#include "login/AccountSite.h"
#include "login/LoginBackLayer.h"
#include "ui/BaseButton.h"

namespace {
std::string tr(const char* text) { return GameLanguageString::localization(text)->getString(); }
} // namespace

bool RecoverAccountNoticeLayer::init() {
    if (!BaseDialogLayer::init()) return false;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    setTitleName("0050_0008.png");
    if (engine::LabelTTF* text = engine::LabelTTF::create(tr("是否注销当前账号,恢复为游客账号？"), "Thonburi", 12)) {
        text->setPosition(win.width / 2, win.height / 2);
        addChild(text);
    }
    struct Choice {
        int id;
        const char* label;
        float dx;
    };
    // The offsets are taken from the window centre: in a window 320 wide the buttons stand at 110
    // and 210. A button that cannot be created is skipped without losing the other.
    for (const Choice& c : {Choice{kConfirmId, "确定", -50}, Choice{kCancelId, "取消", 50}}) {
        BaseButton* button = BaseButton::create("0008_0060.png", "0008_0061.png", true);
        if (!button) continue;
        button->setID(c.id);
        button->setTouchPriority(kTouchPriority);
        button->setBtnName(tr(c.label), "Thonburi", 12);
        button->setTouchEvent(this, event_selector(RecoverAccountNoticeLayer::pressBtn));
        button->setPosition(win.width / 2 + c.dx, win.height / 2 - 65);
        addChild(button);
    }
    return true;
}

void RecoverAccountNoticeLayer::pressBtn(engine::Ref* sender, unsigned int) {
    // A sender that is null or no BaseButton gives null here and is treated like cancel.
    auto* button = dynamic_cast<BaseButton*>(sender);
    if (button && button->getID() == kConfirmId) {
        engine::UserDefault* defaults = engine::UserDefault::getInstance();
        defaults->setStringForKey(AccountSite::kNameKey, "");
        AccountSite::clearPassword(AccountSite::kPasswordKey);
        defaults->flush();
        // Posted after the flush, so an observer that reads the defaults finds the account already
        // gone.
        engine::NotificationCenter::getInstance()->postNotification(LoginBackLayer::kLoginSuccessMsg);
    }
    closeCallback(nullptr, 0);
}
