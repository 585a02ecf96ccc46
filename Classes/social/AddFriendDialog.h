#pragma once
// What to do with another player's chat line: "加为好友" (disabled when he
// already is a friend) or "密        聊", which turns the dialog into a
// private-message form with the tap-to-edit field and "发    送". Both
// actions call the chat screen back; the chat screen closes the dialog on
// the server's answer.

#include "social/ChatDialogBase.h"

class AddFriendDialog : public ChatDialogBase {
public:
    static AddFriendDialog* create(engine::Ref* target, engine::SEL_EventHandler addFriend,
                                   engine::SEL_EventHandler privateMessage, bool isFriend);

    // "密        聊": the message form (once).
    void enterMailLayer(engine::Ref* sender, unsigned int event);
    // The close button.
    void closeDialogBtn(engine::Ref* sender, unsigned int event);

    bool isMessageForm() const { return m_messageForm; }
    BaseButton* getAddFriendButton() const { return m_addButton; }
    BaseButton* getMessageButton() const { return m_messageButton; }

    std::string typeName() const override { return "AddFriendDialog"; }

private:
    AddFriendDialog() = default;
    bool initWithTarget(engine::Ref* target, engine::SEL_EventHandler addFriend,
                        engine::SEL_EventHandler privateMessage, bool isFriend);

    BaseButton* m_addButton = nullptr;      // a child until the message form
    BaseButton* m_messageButton = nullptr;  // then the send button
    engine::Ref* m_target = nullptr;        // not retained: the chat screen owns the dialog
    engine::SEL_EventHandler m_privateMessage = nullptr;
    bool m_messageForm = false;
};
