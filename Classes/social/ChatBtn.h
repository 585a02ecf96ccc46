#pragma once
// The floating chat button: a layer of its own on the running scene (tag
// 10088, so that other screens can hide it) with one button in the lower
// left. It opens the chat screen, and blinks when another player's chat line
// arrives until it is pressed.

#include <string>

#include "base/SharedTags.h"
#include "engine/base/Types.h"
#include "engine/nodes/Layer.h"

class BaseButton;
class MessageRoutes;

class ChatBtnLayer : public engine::Layer {
public:
    static constexpr int kTag = SharedTags::kChatButton;

    static ChatBtnLayer* create();
    bool init() override;
    void onEnter() override;
    void onExit() override;

    // The button.
    void pressBtn(engine::Ref* sender, unsigned int event);
    // "ChAT_PLAYER": blinks for a line of another player.
    void waitNewMsg(engine::Ref* object);

    BaseButton* getButton() const { return m_button; }
    bool isBlinking() const { return m_blinking; }

    std::string typeName() const override { return "ChatBtnLayer"; }

private:
    static const MessageRoutes& routes();
    ChatBtnLayer() = default;
    void showButton(bool blinking);

    engine::Point m_centre;
    BaseButton* m_button = nullptr;
    bool m_blinking = false;
};

class ChatBtn {
public:
    // Replaces any node tagged 10088 on the running scene by a new, visible
    // chat-button layer.
    static void create();
};
