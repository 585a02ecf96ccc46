/*
 * Lays out a help text and an OK button on the base dialog's frame. init first stretches the
 * frame, then places the inner panel, the text and the button from the frame's measures.
 */
#include "legacy/EvolveHelpDialog.h"

#include "engine/labels/LabelTTF.h"
#include "engine/sprites/Scale9Sprite.h"
#include "ui/ScreenParts.h"

EvolveHelpDialog* EvolveHelpDialog::create(const char* text) {
    auto* d = new EvolveHelpDialog();
    if (!d->init(text)) {
        delete d;
        return nullptr;
    }
    d->autorelease();
    return d;
}

bool EvolveHelpDialog::init(const char* text) {
    if (!BaseDialogLayer::init()) return false;
    if (m_frame) {
        const engine::Size s = m_frame->getContentSize();
        // Added height makes room for the button below the text; the width stays as it was.
        m_frame->setPreferredSize(engine::Size(s.width, s.height + 40));
    }
    if (engine::Scale9Sprite* inner = engine::Scale9Sprite::create("MainView/0019_0010.png")) {
        const engine::Size s = inner->getContentSize();
        inner->setPreferredSize(engine::Size(s.width, s.height + 35));
        inner->setPosition(frameX(), frameY() + 10);
        addChild(inner, 0);
    }
    if (m_closeBtn) m_closeBtn->setVisible(false);
    setTitleName("0019_0001.png");

    // A fixed width with height 0 wraps the text and lets the label grow as tall as it needs. A
    // null text becomes an empty one.
    m_label = engine::LabelTTF::create(text ? text : "", ScreenParts::kFont, 12, engine::Size(frameWidth() - 60, 0),
                                       engine::TextHAlignment::Left);
    if (m_label) {
        m_label->setPosition(frameX(), frameY() + 10);
        addChild(m_label, 1);
    }
    // Made without a parent because its position depends on its own height: a 40-point button is
    // centred 35 above the frame's bottom, which leaves a 15-point gap.
    m_sure = ScreenParts::button(nullptr, "0008_0060.png", "0008_0061.png", engine::Point(), this,
                                 event_selector(EvolveHelpDialog::sureCallback), 0, ScreenParts::tr("确定"), 16);
    // Without the button the dialog could not be closed by hand, so init fails and create returns
    // null.
    if (!m_sure) return false;
    m_sure->setTouchPriority(kTouchPriority);
    m_sure->setPosition(frameX(), frameBottom() + m_sure->getContentSize().height / 2 + 15);
    addChild(m_sure, 1);
    return true;
}

void EvolveHelpDialog::sureCallback(engine::Ref*, unsigned int) { ScreenParts::removeHeld(this); }
