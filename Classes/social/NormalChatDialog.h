#pragma once
// Ordinary speech on the chat screen: a text field, an emoticon button and
// "发  送". The send and close buttons call the chat screen back; the screen
// reads the text with getInputTxt() (still the placeholder when the player
// never tapped the field).

#include "social/ChatDialogBase.h"

class NormalChatDialog : public ChatDialogBase {
public:
    static NormalChatDialog* create(engine::Ref* target, engine::SEL_EventHandler send, engine::SEL_EventHandler close);

    BaseButton* getSendButton() const { return m_sendButton; }
    engine::Node* getInputFrame() const { return m_inputFrame; }

    std::string typeName() const override { return "NormalChatDialog"; }

private:
    NormalChatDialog() = default;
    bool initWithTarget(engine::Ref* target, engine::SEL_EventHandler send, engine::SEL_EventHandler close);

    engine::Node* m_inputFrame = nullptr;  // a child
    BaseButton* m_sendButton = nullptr;    // a child
};
