/*
 * Builds a two-button confirm dialog in stages: create() and init() set up the base layer, the
 * touch band and the title, then the caller adds its body node and the buttons. The buttons are
 * placed from the window size measured in init(), so addBtn relies on init() having run. Cancel is
 * handled here, while confirm goes straight to the caller's target.
 */
#include "ui/GeneralNotioceDialog.h"

#include "base/GameLanguageString.h"
#include "engine/base/RetainScope.h"
#include "engine/director/Director.h"
#include "ui/BaseButton.h"

GeneralNotioceDialog* GeneralNotioceDialog::create() {
    auto* d = new GeneralNotioceDialog();
    if (d->init()) {
        d->autorelease();
        return d;
    }
    delete d;
    return nullptr;
}

bool GeneralNotioceDialog::init() {
    if (!BaseDialogLayer::init()) return false;
    m_size = engine::Director::getInstance()->getWinSize();
    setTouchPriority(kTouchPriority);
    setTitleName("0050_0008.png");
    return true;
}

void GeneralNotioceDialog::addBtn(engine::Ref* target, engine::SEL_EventHandler selector) {
    const float w = m_size.width, h = m_size.height;
    if (m_closeBtn) m_closeBtn->setTouchPriority(kTouchPriority);

    BaseButton* cancel = BaseButton::create("0008_0060.png", "0008_0061.png", true);
    if (cancel) {
        cancel->setTouchPriority(kTouchPriority);
        cancel->setBtnName(GameLanguageString::localization("取  消")->getString(), "Thonburi", 14);
        cancel->setTouchEvent(this, event_selector(GeneralNotioceDialog::pressExitBtn));
        // On a 320 x 480 window cancel lands at (225, 185) and confirm at (95, 185).
        cancel->setPosition(w / 2 + 65, h / 2 - 55);
        addChild(cancel, 0);
        m_cancelBtn = cancel;
    }

    BaseButton* sure = BaseButton::create("0008_0060.png", "0008_0061.png", true);
    if (sure) {
        sure->setTouchPriority(kTouchPriority);
        sure->setID(0);
        sure->setBtnName(GameLanguageString::localization("确   定")->getString(), "Thonburi", 14);
        sure->setTouchEvent(target, selector);
        sure->setPosition(w / 2 - 65, h / 2 - 55);
        addChild(sure, 0);
        m_sureBtn = sure;
    }
}

void GeneralNotioceDialog::addTTF(engine::Node* node) {
    if (node) addChild(node);
}

void GeneralNotioceDialog::pressExitBtn(engine::Ref*, unsigned int) {
    // Leaving the parent may drop the last reference, so the scope keeps the dialog alive until
    // this member returns.
    engine::RetainScope keep(this);
    removeFromParentAndCleanup(true);
}
