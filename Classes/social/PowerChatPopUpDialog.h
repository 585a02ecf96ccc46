#pragma once
// The large scroll that shows the scrolling edict while the chat screen is
// open: a scroll that unrolls, a short sparkle above it and the edict's
// text on it. The chat screen adds one on every "POPUP_POWER_CHAT" and
// removes it on "CLOSE_POWER_CHAT". It takes no touches.

#include <string>

#include "base/GameLayer.h"

namespace engine {
class ProgressTimer;
class Sprite;
}
class GameLabelTTF;

class PowerChatPopUpDialog : public GameLayer {
public:
    static constexpr const char* kSheet = "Base/sj-yh.plist";

    static PowerChatPopUpDialog* create();
    bool init() override;

    engine::ProgressTimer* getScroll() const { return m_scroll; }
    GameLabelTTF* getLabel() const { return m_label; }
    engine::Sprite* getRoller() const { return m_roller; }

    std::string typeName() const override { return "PowerChatPopUpDialog"; }
    ~PowerChatPopUpDialog() override;

private:
    PowerChatPopUpDialog();

    engine::ProgressTimer* m_scroll = nullptr;
    GameLabelTTF* m_label = nullptr;
    engine::Sprite* m_roller = nullptr;
};
