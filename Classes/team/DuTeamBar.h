#pragma once
// One team of a boss's team list: its formation map and formation name, the
// team's name and size, and "加  入", which posts DuTeamBarMsg with
// [team id, "*"] for the list to join.

#include <string>

#include <json/json.h>

#include "engine/base/RefPtr.h"
#include "engine/base/Types.h"
#include "engine/base/Values.h"
#include "engine/sprites/Scale9Sprite.h"

namespace engine {
class Dictionary;
class Sprite;
}
class BaseButton;

class DuTeamBar : public engine::Scale9Sprite {
public:
    static constexpr const char* kImage = "MainView/0028_0012.png";
    static constexpr int kJoinId = 2;

    static DuTeamBar* create();

    // clip: the list's rectangle in window coordinates, outside which the
    // join button takes no touch. A null or empty record leaves the row empty.
    void shouInfo(const engine::Rect& clip, const engine::Dictionary* record);
    void pressBtn(engine::Ref* sender, unsigned int event);

    // The 3 x 3 formation map of a "params" text: a mark on each of the
    // first nine comma-separated elements that reads as the integer 1, the
    // first at the top left, rows going down. Null without the base picture.
    static engine::Sprite* getFormationByData(const std::string& params);

    // The "tech" object of a team (the team list's and the team room's) as
    // a record of texts.
    static engine::Dictionary* techRecord(const Json::Value& tech);

    std::string getTeamId() const { return m_teamId ? m_teamId->getString() : std::string(); }
    BaseButton* getJoinButton() const { return m_join; }

    std::string typeName() const override { return "DuTeamBar"; }

private:
    DuTeamBar() = default;

    engine::RefPtr<engine::String> m_teamId;
    BaseButton* m_join = nullptr;  // a child, or null
};
