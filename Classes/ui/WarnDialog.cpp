/*
 * Builds a message box over the base dialog and sends its OK button through the same closing path
 * as the base's own close. A tap reaches sureCallback, which calls closeCallback, which runs the
 * opener's hook and then lets the base close the dialog. A missing overlay or message label is
 * tolerated, but a missing OK button makes init fail, since the base's close button is hidden.
 */
#include "ui/WarnDialog.h"

#include "base/GameLanguageString.h"
#include "engine/labels/LabelTTF.h"
#include "engine/sprites/Scale9Sprite.h"
#include "engine/sprites/Sprite.h"
#include "ui/BaseButton.h"

WarnDialog* WarnDialog::create(const std::string& text, int fontSize) {
    auto* d = new WarnDialog();
    if (d->init(text, fontSize)) {
        d->autorelease();
        return d;
    }
    delete d;
    return nullptr;
}

bool WarnDialog::init(const std::string& text, int fontSize) {
    if (!BaseDialogLayer::init()) return false;
    engine::Sprite* overlay = engine::Sprite::create("MainView/0019_0010.png");
    if (overlay) {
        overlay->setPosition(frameX(), frameY());
        addChild(overlay, 0);
        m_overlay = overlay;
    }
    if (m_closeBtn) m_closeBtn->setVisible(false);
    setTitleName("0019_0001.png");

    engine::LabelTTF* label = engine::LabelTTF::create(text, "Thonburi", static_cast<float>(fontSize),
                                                       engine::Size(frameWidth() - 60, 0),
                                                       engine::TextHAlignment::Center);
    if (label) {
        label->setPosition(frameX(), frameY() + 15);
        addChild(label, 0);
    }

    BaseButton* sure = BaseButton::create("0008_0060.png", "0008_0061.png", true);
    if (!sure) return false;
    sure->setTouchPriority(kTouchPriority);
    sure->setBtnName(GameLanguageString::localization("确定")->getString(), "Thonburi", 16);
    sure->setTouchEvent(this, event_selector(WarnDialog::sureCallback));
    // Half the button's height plus 15 leaves its lower edge 15 above the bottom of the frame.
    sure->setPosition(frameX(), frameBottom() + sure->boundingBox().size.height / 2 + 15);
    addChild(sure, 0);
    m_sureBtn = sure;
    return true;
}

void WarnDialog::sureCallback(engine::Ref* sender, unsigned int event) { closeCallback(sender, event); }

void WarnDialog::closeCallback(engine::Ref* sender, unsigned int event) {
    // An empty std::function throws when called, hence the test. The hook runs before the base
    // closes, while the dialog that stores it still exists.
    if (m_closeHook) m_closeHook();
    BaseDialogLayer::closeCallback(sender, event);
}
