#include "social/NormalChatDialog.h"

#include "base/BaseDialogLayer.h"
#include "engine/director/Director.h"
#include "engine/sprites/Scale9Sprite.h"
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

    engine::Scale9Sprite* frame = engine::Scale9Sprite::create(BaseDialogLayer::kFrameImage);
    if (!frame) return false;
    const engine::Point frameCentre(cx, win.height / 2 + 30);
    frame->setPosition(frameCentre);
    addChild(frame);
    const engine::Size fs = frame->getContentSize();
    const float frameTop = frameCentre.y + fs.height / 2;

    if (BaseButton* closeBtn = BaseButton::create("0001_0012.png", "0001_0013.png", true)) {
        const engine::Size cs = closeBtn->getContentSize();
        closeBtn->setTouchPriority(kTouchPriority);
        closeBtn->expansionTouchRect(-10, -5, 20, 20);
        closeBtn->setTouchEvent(target, close);
        closeBtn->setPosition(cx + fs.width / 2 - 13 - cs.width / 2, frameTop - 15 - cs.height / 2);
        addChild(closeBtn, 2);
    }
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
    addChild(m_field, 2);

    m_sendButton = addButton("发  送", 13, engine::Point(cx, m_inputFrame->getPositionY() - 67), target, send);
    addExpressionButton(m_sendButton);
    return true;
}
