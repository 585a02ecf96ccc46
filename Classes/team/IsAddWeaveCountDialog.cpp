/*
 * Puts a yes/no question together from the parts of WeaveDialog: the frame, the opener's target
 * and action, the message, and a back and a confirm button 70 points to either side of the
 * window's centre. If the frame can't be built the dialog is deleted and the opener gets null.
 */
#include "team/IsAddWeaveCountDialog.h"

#include "engine/director/Director.h"

IsAddWeaveCountDialog* IsAddWeaveCountDialog::create(engine::Ref* target, engine::SEL_CallFunc action,
                                                     const std::string& text) {
    auto* dialog = new IsAddWeaveCountDialog();
    if (!dialog->initFrame(160, 2, 120)) {
        delete dialog;
        return nullptr;
    }
    dialog->autorelease();
    dialog->setAction(target, action);
    dialog->addMessage(text);
    const float cx = engine::Director::getInstance()->getWinSize().width / 2;
    const float y = dialog->panelBottom() + 35;
    dialog->addButton(kBackText, false, "0008_0061.png", "0008_0060.png", 12, cx - 70, y);
    dialog->addButton(kConfirmText, true, "0008_0061.png", "0008_0060.png", 12, cx + 70, y);
    return dialog;
}
