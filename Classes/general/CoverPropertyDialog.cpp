/*
 * Adds a confirm and a cancel button to the shared text dialog; confirm goes to the creator,
 * cancel is handled by the dialog itself.
 */
#include "general/CoverPropertyDialog.h"

#include "engine/director/Director.h"
#include "ui/BaseButton.h"

CoverPropertyDialog* CoverPropertyDialog::create(const char* text, engine::Ref* target,
                                                 engine::SEL_EventHandler callback) {
    auto* d = new CoverPropertyDialog();
    if (!d->initDialog(text, target, callback)) {
        delete d;
        return nullptr;
    }
    d->autorelease();
    return d;
}

bool CoverPropertyDialog::initDialog(const char* text, engine::Ref* target, engine::SEL_EventHandler callback) {
    if (!initWithText("0019_0001.png", text ? text : "")) return false;
    const float cx = engine::Director::getInstance()->getWinSize().width / 2;
    m_sureBtn = addButton("确  定", cx - 50, target, callback);
    m_cancelBtn = addButton("取  消", cx + 50, this, event_selector(CoverPropertyDialog::cancel));
    // The question needs both answers, so create returns null if either button is missing.
    if (!m_sureBtn || !m_cancelBtn) return false;
    // Lets the creator's callback tell this button from others it serves.
    m_sureBtn->setID(kSureId);
    for (BaseButton* b : {m_sureBtn, m_cancelBtn}) b->expansionTouchRect(0, -15, 0, 30);
    return true;
}
