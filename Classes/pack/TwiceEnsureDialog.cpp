/*
 * Shows the caller's warning above a confirm button and keeps the prop id from showInfo, which
 * must therefore run before confirm sends it.
 */
#include "pack/TwiceEnsureDialog.h"

#include "engine/director/Director.h"
#include "engine/labels/LabelTTF.h"
#include "socket/GameCommand.h"

void TwiceEnsureDialog::showInfo(const char* text, int propId) {
    m_propId = propId;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    if (engine::LabelTTF* label = engine::LabelTTF::create(text ? text : "", "Thonburi", 12,
                                                           engine::Size(0.8f * win.width, 0),
                                                           engine::TextHAlignment::Left)) {
        // Anchored at its top edge, the label grows downwards from 30 above the window centre when
        // the text wraps.
        label->setAnchorPoint(engine::Point(0.5f, 1));
        label->setPosition(win.width / 2, win.height / 2 + 30);
        addChild(label);
    }
    addSureButton();
}

void TwiceEnsureDialog::confirm() { GameCommand::send(kReplaceMsg, {GameCommand::unsignedArg(m_propId)}); }
