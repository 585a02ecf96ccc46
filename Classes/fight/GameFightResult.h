#pragma once
// The battle result panel: won or lost with its stars, the rounds, the
// rewards of the battle kind counting up, the player's level and
// experience, the dropped items, a hint line, and on the server's request
// the stage's expectations with jump buttons. Its replay and return buttons
// call the playback back. Built hidden; the playback shows it and starts
// the counters.

#include <string>

#include "base/GameLayer.h"
#include "base/TouchPriority.h"
#include "engine/base/Selectors.h"
#include "fight/FightResultData.h"

namespace engine {
class Sprite;
}
class ActionLabel;
class BaseButton;

class GameFightResult : public GameLayer {
public:
    static constexpr int kButtonPriority = TouchPriority::kDialog;
    static constexpr int kJumpGeneralsTag = 201;
    static constexpr int kJumpBagTag = 202;
    static constexpr int kMaxStars = 3;
    static constexpr int kItemsPerRow = 5;

    static GameFightResult* create(const FightResultData& data, engine::Ref* target, engine::SEL_EventHandler replay,
                                   engine::SEL_EventHandler back);
    virtual bool init(const FightResultData& data, engine::Ref* target, engine::SEL_EventHandler replay,
                      engine::SEL_EventHandler back);

    // Row 1, row 2 and (outside the campaign) the score count up.
    void startCounters();
    // The jump buttons: 1 the generals screen, 2 the bag. The battle ends
    // without its close steps.
    void btnJump(engine::Ref* sender, unsigned int event);

    // A Chinese numeral of 1..99 made of the digit pictures, laid left to
    // right; width receives its width. Null outside 1..99.
    static engine::Node* createCHNum(int number, float& width);
    // The picture of 1..10 ("" otherwise).
    static std::string imgNameByNum(int number);
    // A copy of the sprite's picture, lightened or greyed.
    static engine::Sprite* recolouredCopy(engine::Sprite* source, bool lighten);

    ActionLabel* getRow1Counter() const { return m_row1Counter; }
    ActionLabel* getRow2Counter() const { return m_row2Counter; }
    ActionLabel* getScoreCounter() const { return m_scoreCounter; }
    engine::Node* getItemsHeading() const { return m_itemsHeading; }
    const FightResultData& getData() const { return m_data; }

    std::string typeName() const override { return "GameFightResult"; }

private:
    GameFightResult() = default;

    void addStars(float titleY, float titleHeight);
    void addItems(float headingX, float headingY);
    void addJumpButtons();

    FightResultData m_data;
    ActionLabel* m_row1Counter = nullptr;  // children
    ActionLabel* m_row2Counter = nullptr;
    ActionLabel* m_scoreCounter = nullptr;
    engine::Node* m_itemsHeading = nullptr;
};
