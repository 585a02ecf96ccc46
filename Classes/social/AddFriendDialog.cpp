/*
 * Starts with two buttons and, when the private-message one is pressed, replaces them with an
 * input field and a send button in the same frame. The add button calls the target directly. The
 * message button first comes back to enterMailLayer, which is why the target and its
 * private-message selector are stored at creation and handed to the send button only then.
 */
#include "social/AddFriendDialog.h"

#include "engine/director/Director.h"
#include "engine/sprites/Sprite.h"
#include "social/TapEditField.h"
#include "ui/BaseButton.h"

AddFriendDialog* AddFriendDialog::create(engine::Ref* target, engine::SEL_EventHandler addFriend,
                                         engine::SEL_EventHandler privateMessage, bool isFriend) {
    auto* dialog = new AddFriendDialog();
    if (dialog->initWithTarget(target, addFriend, privateMessage, isFriend)) {
        dialog->autorelease();
        return dialog;
    }
    delete dialog;
    return nullptr;
}

bool AddFriendDialog::initWithTarget(engine::Ref* target, engine::SEL_EventHandler addFriend,
                                     engine::SEL_EventHandler privateMessage, bool isFriend) {
    if (!initDialog()) return false;
    m_target = target;
    m_privateMessage = privateMessage;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const float cx = win.width / 2;
    engine::Node* frame = addFrame();
    if (!frame) return false;
    // Half the height above the frame's middle is its top edge: a middle at y 160 and a height of
    // 200 give 260, where the title is centred.
    const float top = frame->getPositionY() + frame->getContentSize().height / 2;

    m_addButton = addButton("加为好友", 13, engine::Point(cx, frame->getPositionY() + 20), target, addFriend);
    // For an existing friend the button is still shown but takes no touches.
    if (m_addButton && isFriend) m_addButton->setIsTouch(false);
    m_messageButton = addButton("密        聊", 13, engine::Point(cx, frame->getPositionY() - 20), this,
                                event_selector(AddFriendDialog::enterMailLayer));

    addCloseButton(frame, this, event_selector(AddFriendDialog::closeDialogBtn));
    if (engine::Sprite* title = engine::Sprite::createWithSpriteFrameName("0019_0001.png")) {
        title->setPosition(cx, top);
        addChild(title, 1);
    }
    return true;
}

void AddFriendDialog::closeDialogBtn(engine::Ref*, unsigned int) { closeDialog(); }

void AddFriendDialog::enterMailLayer(engine::Ref*, unsigned int) {
    // The flag is set before any change, so a second call cannot remove the send button or add
    // another field.
    if (m_messageForm) return;
    m_messageForm = true;
    if (m_addButton) m_addButton->removeFromParent();
    if (m_messageButton) m_messageButton->removeFromParent();
    // Both pointers are cleared because their buttons are gone; m_messageButton is reused for the
    // send button below.
    m_addButton = m_messageButton = nullptr;
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    const float cx = win.width / 2;
    engine::Sprite* input = engine::Sprite::create("MainView/0019_0010.png");
    if (!input) return;
    input->setPosition(cx, win.height / 2 + 40);
    addChild(input, 1);
    const engine::Size is = input->getContentSize();
    TapEditField::Style style;
    style.placeholder = kPlaceholder;
    style.boxPosition = engine::Point(cx, win.height / 2 + 50);
    // The field starts at the image's left edge, 50 below its middle. On a 480 by 320 screen with
    // an image 200 wide, the image sits at (240, 200), the field at (140, 150) and the box at
    // (240, 210).
    m_field = TapEditField::create(input, is, engine::Point(cx - is.width / 2, input->getPositionY() - 50), style);
    if (m_field) addChild(m_field, 2);
    m_messageButton = addButton("发    送", 13, engine::Point(cx, win.height / 2 - 30), m_target, m_privateMessage);
}
