#pragma once
// The new-mail indicator: the mail button near the top right of the home
// screen. Every 60 s it asks the server (12004, no busy lock) whether unread
// mail waits and then shows a blinking envelope; a press opens the mail
// screen and shows the normal icon again. Hiding it does not stop the polls.

#include <string>

#include "engine/base/Types.h"
#include "engine/nodes/Layer.h"

namespace engine {
class Array;
}
class BaseButton;
class InputMessage;
class MessageRoutes;

class NewMsgNotice : public engine::Layer {
public:
    static constexpr int kMsgNewMail = 12004;
    static constexpr float kPollSeconds = 60.0f;

    static NewMsgNotice* create();
    bool init() override;
    void onEnter() override;
    void onExit() override;

    // Enables or disables the mail button (nothing without one).
    void setBtnIsTouch(bool enabled);
    // The poll timer, and the request itself.
    void refleshNewMailMsg(float dt);
    void sendNewMailMsg(engine::Array* args);
    // 12004.
    void getNewMailMsg(InputMessage* msg);
    // The mail button.
    void pressBtn(engine::Ref* sender, unsigned int event);

    BaseButton* getButton() const { return m_button; }
    bool isBlinking() const { return m_blinking; }

    std::string typeName() const override { return "NewMsgNotice"; }

private:
    static const MessageRoutes& routes();
    NewMsgNotice() = default;
    // Replaces the button: the normal icon at y offset yOffset, or the blinking envelope.
    void showButton(bool blinking, float yOffset);

    engine::Size m_win;
    BaseButton* m_button = nullptr;
    bool m_blinking = false;
    bool m_enabled = true;
};
