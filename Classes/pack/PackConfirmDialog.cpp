/*
 * Lays out a confirm dialog's frame in init, while the button waits for a separate addSureButton
 * call.
 */
#include "pack/PackConfirmDialog.h"

#include "engine/director/Director.h"
#include "ui/BaseButton.h"
#include "ui/ScreenParts.h"

bool PackConfirmDialog::init() {
    if (!BaseDialogLayer::init()) return false;
    setTitleName("0019_0001.png");
    ScreenParts::fileSprite(this, "MainView/0019_0010.png", engine::Point(frameX(), frameY()));
    return true;
}

void PackConfirmDialog::addSureButton() {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    m_sure = ScreenParts::button(this, "0008_0060.png", "0008_0061.png", engine::Point(win.width / 2, win.height / 2 - 65),
                                 this, event_selector(PackConfirmDialog::pressBtn), 0, ScreenParts::tr("确    定"), 12);
    if (m_sure) m_sure->setTouchPriority(kTouchPriority);
}

void PackConfirmDialog::pressBtn(engine::Ref* sender, unsigned int event) {
    // The action runs before the close, while the dialog and its members are still there for
    // confirm() to use.
    confirm();
    closeCallback(sender, event);
}
