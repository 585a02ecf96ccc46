/*
 * Runs the base dialog's set-up and then swaps two of its parts: a new frame goes to the window's
 * centre and a fresh title replaces the base's.
 */
#include "ui/NormalWarnDialog.h"

#include "engine/director/Director.h"
#include "engine/sprites/Scale9Sprite.h"
#include "engine/sprites/Sprite.h"
#include "ui/BaseButton.h"

// Gives back an autoreleased dialog, or null after deleting it when the base set-up fails.
NormalWarnDialog* NormalWarnDialog::create(const std::string& text, engine::Ref* target,
                                           engine::SEL_EventHandler selector) {
    auto* d = new NormalWarnDialog();
    if (d->initWithText(text, target, selector)) {
        d->autorelease();
        return d;
    }
    delete d;
    return nullptr;
}

bool NormalWarnDialog::initWithText(const std::string&, engine::Ref*, engine::SEL_EventHandler) {
    if (!BaseDialogLayer::init()) return false;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    engine::Scale9Sprite* frame = engine::Scale9Sprite::create(kFrameImage);
    if (frame) {
        // The old frame is removed only once the new picture exists, so a failed load keeps the
        // base's frame.
        if (m_frame && m_frame->getParent() == this) removeChild(m_frame, true);
        frame->setPosition(win.width / 2, win.height / 2);
        addChild(frame, 0);
        m_frame = frame;
        // The close button stays drawn above the new frame.
        if (m_closeBtn && m_closeBtn->getParent() == this) reorderChild(m_closeBtn, m_closeBtn->getZOrder());
    }
    if (m_title && m_title->getParent() == this) removeChild(m_title, true);
    // Cleared because the removed title may already be freed.
    m_title = nullptr;
    setTitleName("0019_0001.png");
    return true;
}
