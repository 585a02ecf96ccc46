#pragma once
// The edict broadcast bar: the head bar shows it 110 points below the window
// centre when an edict (a category-5 chat line) arrives and none is shown.
// It scrolls the edicts of GlobalData's edict list one after another, from
// right to left at 70 points a second, and removes itself when the list is
// empty. A tap on it opens the chat screen.
//
// While it exists GlobalData::getIsAppearChatBar() is 1. It posts
// "POPUP_POWER_CHAT" whenever an edict starts scrolling and
// "CLOSE_POWER_CHAT" when it removes itself.

#include <string>

#include "engine/sprites/Sprite.h"

namespace engine {
class ClippingNode;
}
class BaseButton;
class GameLabelTTF;

class ChatRollBar : public engine::Sprite {
public:
    static constexpr float kSpeed = 70.0f;  // points per second
    static constexpr const char* kImage = "MainView/0014_0056.png";

    static ChatRollBar* create();
    bool init() override;
    void onEnter() override;
    void onExit() override;

    // The tap.
    void openChatLayer(engine::Ref* sender, unsigned int event);
    // One scroll ended: the next edict, or the end of the bar.
    using engine::Node::stopAction;
    void stopAction();

    BaseButton* getButton() const { return m_button; }
    GameLabelTTF* getLabel() const { return m_label; }
    engine::ClippingNode* getClip() const { return m_clip; }

    // "［sender］:message" with both parts escaped for the mark-up.
    static std::string lineText(const std::string& sender, const std::string& message);

    std::string typeName() const override { return "ChatRollBar"; }
    ~ChatRollBar() override;

private:
    ChatRollBar() = default;
    // Takes the text of the edict list's first readable entry (unreadable
    // ones are dropped); false when none is left.
    bool takeFirstLine(std::string& text);
    // Starts the label at the bar's right end, 3 points above the middle
    // when raised, and moves it out at the left.
    void scroll(bool raised);

    BaseButton* m_button = nullptr;
    GameLabelTTF* m_label = nullptr;
    engine::ClippingNode* m_clip = nullptr;
};
