/*
 * Builds a modal message box on the base dialog, with one button that ends the director. create
 * runs init, and the text is added afterwards through showInfo.
 */
#include "legacy/DownloadErrorDolog.h"

#include "engine/director/Director.h"
#include "ui/ScreenParts.h"

DownloadErrorDolog* DownloadErrorDolog::create() {
    auto* dialog = new DownloadErrorDolog();
    if (!dialog->init()) {
        delete dialog;
        return nullptr;
    }
    dialog->autorelease();
    return dialog;
}

bool DownloadErrorDolog::init() {
    if (!BaseDialogLayer::init()) return false;
    // Above every other dialog: the only way on is its button.
    setTouchPriority(kTouchPriority);
    // The pointer is cleared along with the child, so later code that tests m_closeBtn finds no
    // button.
    if (m_closeBtn) removeChild(m_closeBtn, true);
    m_closeBtn = nullptr;
    setTitleName("0019_0001.png");
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    m_button = ScreenParts::button(this, "0008_0060.png", "0008_0061.png", engine::Point(win.width / 2, win.height / 2 - 60),
                                   this, event_selector(DownloadErrorDolog::pressBtn), 0, ScreenParts::tr("确   定"), 14);
    // The button is raised together with the dialog, so it does not stay behind the layer that
    // holds back touches.
    if (m_button) m_button->setTouchPriority(kTouchPriority);
    return true;
}

void DownloadErrorDolog::showInfo(const std::string& text) {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    // Each call adds another label at the same spot, so one call per dialog is expected.
    ScreenParts::label(this, text, 12, engine::Point(win.width / 2, win.height / 2));
}

void DownloadErrorDolog::pressBtn(engine::Ref*, unsigned int) { engine::Director::getInstance()->end(); }
