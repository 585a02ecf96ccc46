/*
 * Puts one message label and one OK button on the base dialog layer, and answers a press by taking
 * the dialog down and then calling a hook. The hook is a single file-level function shared by all
 * instances, so it can be installed once, before any dialog exists.
 */
#include "ui/ConnectResultDialog.h"

#include <utility>

#include "base/GameLanguageString.h"
#include "engine/base/RetainScope.h"
#include "engine/labels/LabelTTF.h"
#include "ui/BaseButton.h"

namespace {
ConnectResultDialog::BackToLoginHook g_backToLogin;
}

void ConnectResultDialog::setBackToLoginHook(BackToLoginHook hook) { g_backToLogin = std::move(hook); }

ConnectResultDialog* ConnectResultDialog::create(const std::string& text) {
    auto* d = new ConnectResultDialog();
    if (d->init(text)) {
        d->autorelease();
        return d;
    }
    delete d;
    return nullptr;
}

// A missing label is tolerated, but without the base layer or the button init fails and create
// deletes the half-built dialog.
bool ConnectResultDialog::init(const std::string& text) {
    if (!BaseDialogLayer::init()) return false;
    setTouchPriority(kTouchPriority);
    if (m_closeBtn) m_closeBtn->setVisible(false);

    engine::LabelTTF* label = engine::LabelTTF::create(text, "Thonburi", 13, engine::Size(frameWidth() - 60, 0),
                                                       engine::TextHAlignment::Center);
    if (label) {
        label->setPosition(frameX(), frameY() + 20);
        addChild(label, 0);
    }

    BaseButton* sure = BaseButton::create("0008_0060.png", "0008_0061.png", true);
    if (!sure) return false;
    sure->setTouchPriority(kTouchPriority);
    sure->setBtnName(GameLanguageString::localization("确定")->getString(), "Thonburi", 16);
    sure->expansionTouchRect(-10, -25, 20, 50);
    sure->setTouchEvent(this, event_selector(ConnectResultDialog::sureCallback));
    // For a button 40 high this gives 20 + 25, a position 45 above the frame's bottom edge.
    sure->setPosition(frameX(), frameBottom() + sure->boundingBox().size.height / 2 + 25);
    addChild(sure, 0);
    m_sureBtn = sure;
    return true;
}

void ConnectResultDialog::sureCallback(engine::Ref*, unsigned int) {
    // Removal may drop the last reference while this method is still running, so the dialog is
    // held until it returns.
    engine::RetainScope keep(this);
    removeFromParentAndCleanup(true);
    if (g_backToLogin) g_backToLogin();
}
