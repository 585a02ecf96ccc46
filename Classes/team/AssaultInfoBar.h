#pragma once
// One arena player in a row: name (with "(自己)" for the player's own entry),
// protection mark, level, rank and up to five general heads, and for anyone
// else the challenge button "讨     伐", which calls the owner back with the
// bar. The opponent list and the podium's detail page show it.

#include <json/json.h>

#include "engine/base/Selectors.h"
#include "engine/base/Types.h"
#include "engine/sprites/Sprite.h"

namespace engine {
class Dictionary;
}
class BaseButton;

class AssaultInfoBar : public engine::Sprite {
public:
    static constexpr int kMaxGenerals = 5;
    static constexpr const char* kChallengeText = "讨     伐";

    ENGINE_CREATE_FUNC(AssaultInfoBar)
    bool init() override;

    // The string record of an opponent or podium player (the texts the row
    // shows and "generals", an array of {"name", "pic", "quality"}); null
    // for a value that is not an object.
    static engine::Dictionary* recordFrom(const Json::Value& entry);
    // The challenge button reacts only inside this window rectangle.
    static engine::Rect challengeArea(const engine::Size& window);

    // Fills the row; a null record leaves it empty. callback(bar) runs when
    // the challenge button fires.
    void addAssaultInfo(engine::Dictionary* record, engine::Ref* target, engine::SEL_CallFuncO callback);
    // The record's "playerId"; -1 until filled.
    int getPlayerID() const { return m_playerId; }
    // The challenge: calls back (when set), then "ShowDuGuideMsg".
    void sendBtnMsg();
    // The challenge button's handler.
    void pressChallenge(engine::Ref* sender, unsigned int event);

    BaseButton* getChallengeButton() const { return m_challenge; }

    std::string typeName() const override { return "AssaultInfoBar"; }

private:
    AssaultInfoBar() = default;
    void addGenerals(engine::Dictionary* record, float cx, float cy);

    engine::Ref* m_target = nullptr;  // not retained: the owner outlives its rows
    engine::SEL_CallFuncO m_callback = nullptr;
    int m_playerId = -1;
    BaseButton* m_challenge = nullptr;  // a child
};
