#pragma once
// Power speech on the chat screen: the text field on an unrolling scroll, a
// choice between the speaker (tool 1) and the edict (tool 2) with the cost
// of one message and the player's stock, and a send button. It asks the
// server for the costs and stock itself (10109) and shows the choice and the
// send button only when the answer arrives. The send button's id is the
// chosen tool: the chat screen reads it from there.

#include <string>
#include <vector>

#include "social/ChatDialogBase.h"

namespace engine {
class ProgressTimer;
class Sprite;
}
class InputMessage;
class MessageRoutes;

class PowerChatDialog : public ChatDialogBase {
public:
    static constexpr int kMsgToolData = 10109;
    static constexpr int kSpeaker = 1;
    static constexpr int kEdict = 2;
    static constexpr const char* kToolGroup = "SELECT_GOODS";

    static PowerChatDialog* create(engine::Ref* target, engine::SEL_EventHandler send, engine::SEL_EventHandler close);

    void onEnter() override;
    void onExit() override;

    virtual int getSayType() const { return m_sayType; }
    virtual void setSayType(int type) { m_sayType = type; }
    // A tool button: tool and send button id become the button's id.
    void selectTool(engine::Ref* sender, unsigned int event);
    // 10109, no arguments.
    void sendMsgGetData();
    // The 10109 reply: the choice, costs, stock and the send button.
    void fadeSp(InputMessage* msg);

    // The digit pictures of a number (non-negative; a negative one shows 0),
    // most significant first: "0007_0011.png" for 0 ... "0007_0020.png" for 9.
    static std::vector<std::string> digitFrames(int number);

    BaseButton* getSendButton() const { return m_sendButton; }
    engine::ProgressTimer* getScroll() const { return m_scroll; }
    engine::Node* getInputFrame() const { return m_inputFrame; }

    std::string typeName() const override { return "PowerChatDialog"; }

private:
    static const MessageRoutes& routes();
    PowerChatDialog() = default;
    bool initWithTarget(engine::Ref* target, engine::SEL_EventHandler send, engine::SEL_EventHandler close);
    // One tool choice: the radio button, the item picture with its frame, the
    // sign and the cost. dy moves the digits (the edict's sit a point lower).
    void addToolChoice(int id, float x, float y, const char* item, int cost, float digitDy);
    void addStock(const char* caption, float x, float y, int count, int cost);
    // Added transparent, fading in with the others.
    void addFading(engine::Node* node, int z = 2);

    int m_sayType = kEdict;
    engine::Ref* m_target = nullptr;  // not retained: the chat screen owns the dialog
    engine::SEL_EventHandler m_send = nullptr;
    engine::ProgressTimer* m_scroll = nullptr;  // a child
    BaseButton* m_sendButton = nullptr;         // a child
    engine::Node* m_inputFrame = nullptr;       // a child
};
