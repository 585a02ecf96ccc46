#pragma once
// One player of the invitation list: head, name, level and "邀请", which
// carries the team id and the player's id.

#include "engine/sprites/Scale9Sprite.h"

namespace engine {
class Dictionary;
}
class BaseButton;

class TeamInviteBar : public engine::Scale9Sprite {
public:
    static TeamInviteBar* create();
    void shouInfo(const engine::Dictionary* record, const engine::Rect& clip);
    // Posts TeamInviteBarMsg [team id, player id].
    void pressBtn(engine::Ref* sender, unsigned int event);

    BaseButton* getInviteButton() const { return m_invite; }

    std::string typeName() const override { return "TeamInviteBar"; }

private:
    TeamInviteBar() = default;
    BaseButton* m_invite = nullptr;  // a child, or null
    std::string m_teamId;
};
