#pragma once
// One of the five slots of a team room: empty, or a player with the general
// they brought (portrait, name, level, stars) or without one. The buttons
// follow who is looking: every member changes their own general; the
// leader also hands the leadership to another member ("设为队长"), removes
// players from slots and allots empty ones.

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/base/Types.h"
#include "engine/base/Values.h"
#include "engine/sprites/Sprite.h"

class BaseButton;

class TeamListBar : public engine::Sprite {
public:
    static constexpr const char* kImage = "MainView/0028_0013.png";
    static constexpr const char* kEmptyImage = "MainView/0028_0012.png";
    static constexpr int kMaxStars = 10;
    enum ButtonId { kPortraitId = 0, kGeneralId = 1, kLeaderId = 2, kAllocateId = 3, kRemoveId = 4 };

    static TeamListBar* create();

    // member: the slot's member record (TeamListLayer), null for an empty
    // slot. clip: the list's rectangle in window coordinates, outside which
    // the buttons take no touch.
    void shouInfo(const engine::Dictionary* member, int leaderId, const std::string& teamId, int slot,
                  const engine::Rect& clip);
    void pressBtn(engine::Ref* sender, unsigned int event);

    // {"teamId", "index"} and, with a player, "playerId" and "playerName".
    engine::Dictionary* getActionRecord() const { return m_action.get(); }
    // The general card's record; empty without a general.
    engine::Dictionary* getCardRecord() const { return m_card.get(); }
    // The button of an id, or null when the row has none.
    BaseButton* getButton(ButtonId id) const;

    std::string typeName() const override { return "TeamListBar"; }

private:
    TeamListBar() = default;
    BaseButton* addButton(ButtonId id, const char* caption, const engine::Point& at);
    void addNote(const char* text, const engine::Point& at);
    void showGeneral(const engine::Dictionary* member, const engine::Point& c);
    void openDialog(int kind, const char* idKey, const char* format);

    engine::RefPtr<engine::Dictionary> m_action;
    engine::RefPtr<engine::Dictionary> m_card;
    engine::Rect m_clipRect;
    BaseButton* m_buttons[5] = {};  // children, by id
};
