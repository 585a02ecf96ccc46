/*
 * Builds a one-button message dialog; the frame comes first, because a failed one is deleted
 * directly, before autorelease, and the button's height is measured from the panel's bottom.
 */
#include "team/getWarnDialog.h"

#include "engine/director/Director.h"

getWarnDialog* getWarnDialog::create(const std::string& text) {
    auto* dialog = new getWarnDialog();
    if (!dialog->initFrame(160, 2, 120)) {
        delete dialog;
        return nullptr;
    }
    dialog->autorelease();
    dialog->addMessage(text);
    const float cx = engine::Director::getInstance()->getWinSize().width / 2;
    dialog->addButton(kBackText, false, "0008_0061.png", "0008_0060.png", 12, cx, dialog->panelBottom() + 35);
    return dialog;
}
