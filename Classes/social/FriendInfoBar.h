#pragma once
// One row of the friends screen's lists: name, kingdom, level and prestige
// of a player, and one button ("勾对" on the friend list, type 0; "结交" on
// the search list, type 1) that calls the screen back with the row.

#include <string>

#include "base/TouchPriority.h"
#include "engine/base/Selectors.h"
#include "engine/sprites/Sprite.h"

namespace engine {
class Dictionary;
}
class BaseButton;

class FriendInfoBar : public engine::Sprite {
public:
    static constexpr int kButtonPriority = TouchPriority::kDialog;
    static constexpr const char* kImage = "MainView/0002_0016.png";

    static FriendInfoBar* create();

    // A friend record: string values "cnation", "prestige", "targetId",
    // "targetLevel", "targetName".
    void addFriendInfo(engine::Dictionary* record);
    // The row's button; a press calls target->callback(this row).
    void addBarBtn(const std::string& text, engine::Ref* target, engine::SEL_EventHandler callback);
    void pressBarBtn(engine::Ref* sender, unsigned int event);

    int getPlayerID() const { return m_playerId; }
    const std::string& getPlayerName() const { return m_playerName; }
    void setBtnType(int type) { m_btnType = type; }
    int getBtnType() const { return m_btnType; }
    BaseButton* getButton() const { return m_button; }
    // Touches outside this window rectangle are ignored by the button.
    void setListRect(const engine::Rect& rect);

    std::string typeName() const override { return "FriendInfoBar"; }

private:
    FriendInfoBar() = default;
    engine::Node* addText(const std::string& text, float x, float y);

    engine::Ref* m_target = nullptr;  // not retained: the screen outlives its rows
    engine::SEL_EventHandler m_callback = nullptr;
    int m_playerId = -1;
    std::string m_playerName;
    int m_btnType = 0;
    BaseButton* m_button = nullptr;  // a child
    engine::Rect m_listRect{0, 0, 8912, 8912};
};
