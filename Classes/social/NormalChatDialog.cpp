/*
 * Assembles the dialog for ordinary speech from the parts of its base class and a text field. It
 * keeps no chat logic: the send and close handlers belong to the caller's target. Frame, input
 * picture and field are required, and if one is missing create returns null.
 */
#include "social/NormalChatDialog.h"

#include "engine/director/Director.h"
#include "engine/sprites/Sprite.h"
#include "social/TapEditField.h"
#include "ui/BaseButton.h"

NormalChatDialog* NormalChatDialog::create(engine::Ref* target, engine::SEL_EventHandler send,
                                           engine::SEL_EventHandler close) {
    auto* dialog = new NormalChatDialog();
    if (dialog->initWithTarget(target, send, close)) {
        dialog->autorelease();
        return dialog;
    }
    delete dialog;
    return nullptr;
}

bool NormalChatDialog::initWithTarget(engine::Ref* target, engine::SEL_EventHandler send,
                                      engine::SEL_EventHandler close) {
    if (!initDialog()) return false;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const float cx = win.width / 2;

    engine::Node* frame = addFrame();
    if (!frame) return false;
    const engine::Point frameCentre = frame->getPosition();
    // Half the height above the frame's centre: 260 for a centre at 160 and a height of 200. The
    // title sits on that edge and may be absent.
    const float frameTop = frameCentre.y + frame->getContentSize().height / 2;
    addCloseButton(frame, target, close);
    if (engine::Sprite* title = engine::Sprite::createWithSpriteFrameName("0007_0000.png")) {
        title->setPosition(cx, frameTop);
        addChild(title, 1);
    }

    m_inputFrame = engine::Sprite::create("MainView/0019_0010.png");
    if (!m_inputFrame) return false;
    m_inputFrame->setPosition(cx, frameCentre.y + 10);
    addChild(m_inputFrame, 1);
    const engine::Size is = m_inputFrame->getContentSize();

    TapEditField::Style style;
    style.placeholder = kPlaceholder;
    style.boxPosition = engine::Point(cx, win.height / 2 + 50);
    m_field = TapEditField::create(m_inputFrame, is, engine::Point(cx - is.width / 2, m_inputFrame->getPositionY() - 50),
                                   style);
    if (!m_field) return false;
    // One level above the input picture, which would otherwise compete with the text.
    addChild(m_field, 2);

    m_sendButton = addButton("发  送", 13, engine::Point(cx, m_inputFrame->getPositionY() - 67), target, send);
    // Takes the send button as its argument, so that one has to be made first.
    addExpressionButton(m_sendButton);
    return true;
}
