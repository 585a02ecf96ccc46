/*
 * Builds a message dialog with one button, placed at half the window's width, whose press calls
 * cancel.
 */
#include "general/useAddGoodsDialog.h"

#include "engine/director/Director.h"
#include "ui/BaseButton.h"

useAddGoodsDialog* useAddGoodsDialog::create(const char* text) {
    auto* d = new useAddGoodsDialog();
    if (!d->initDialog(text)) {
        delete d;
        return nullptr;
    }
    d->autorelease();
    return d;
}

bool useAddGoodsDialog::initDialog(const char* text) {
    if (!initWithText("0019_0001.png", text ? text : "")) return false;
    m_sureBtn = addButton("确  定", engine::Director::getInstance()->getWinSize().width / 2, this,
                          event_selector(useAddGoodsDialog::cancel));
    // A dialog without its button counts as failed, so create deletes it and returns null.
    if (!m_sureBtn) return false;
    m_sureBtn->expansionTouchRect(0, -15, 0, 30);
    return true;
}
