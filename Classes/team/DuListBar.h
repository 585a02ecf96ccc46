#pragma once
// One boss of the team dungeon's boss list: its picture, points, suggested
// level, name and level, the free challenges and tokens left, and the
// challenge button, which opens the boss's team list (mode 1) over the
// hidden boss list when the boss may be challenged.

#include <string>

#include "engine/base/Types.h"
#include "engine/sprites/Sprite.h"

namespace engine {
class Dictionary;
}
class BaseButton;

class DuListBar : public engine::Sprite {
public:
    static constexpr const char* kImage = "MainView/0029_0002.png";

    static DuListBar* create();

    // clip: the list's rectangle in window coordinates, outside which the
    // buttons take no touch. A null or empty record leaves the background
    // and the text plate only.
    void shouInfo(const engine::Rect& clip, const engine::Dictionary* record);
    // The challenge button.
    void pressBtn(engine::Ref* sender, unsigned int event);

    int getIsChallenge() const { return m_isChallenge; }
    BaseButton* getChallengeButton() const { return m_challenge; }

    std::string typeName() const override { return "DuListBar"; }

private:
    DuListBar() = default;

    engine::Rect m_clipRect;
    int m_isChallenge = 0;
    BaseButton* m_challenge = nullptr;  // a child, or null
};
