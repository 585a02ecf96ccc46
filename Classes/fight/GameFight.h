#pragma once
// The battle playback: a full-screen layer on the hub that plays a battle
// reply's report back card by card, then shows the result screen, from
// which the player replays the battle or returns.
//
//   GameFight* fight = GameFight::create();
//   hub->addChild(fight, MainMenuLayer::kFightZ, MainMenuLayer::kFightTag);
//   fight->onFightInitMsg(message, true);
//
// Timing runs on the playback's own actions: the first operation 2 s after
// the start, each next one a pause after the one before (2.75 s after a
// named skill, 0.8 s after anything else) whether or not its effects have
// finished; an operation's effects apply its own states to its own cards
// when its animation ends. The whole battle runs at a time scale of 1.1;
// the scale is back at 1.0 once the result shows or the playback leaves.
//
// The pictures of the packs the report's operations will load are decoded
// ahead on the texture cache's loading thread, from the frame after the
// reply on, and held while the playback is in the scene: no frame of the
// battle decodes one.
//
// Leaving the scene takes every child off, frees every animation pack the
// battle loaded and puts the chat button and the soft-guide overlay back.

#include <deque>
#include <string>
#include <vector>

#include "base/GameLayer.h"
#include "base/TouchPriority.h"
#include "engine/base/RefPtr.h"
#include "fight/FightOperation.h"
#include "fight/FightPackList.h"
#include "fight/FightReport.h"
#include "fight/FightResultData.h"

namespace engine {
class Animate;
class Sprite;
class Texture2D;
class Touch;
}
class BaseButton;
class FightRole;
class GameFightInfo;
class GameFightResult;
class InputMessage;

class GameFight : public GameLayer {
public:
    static constexpr int kTouchPriority = TouchPriority::kDialog;
    static constexpr int kBackgroundZ = 0;
    static constexpr int kCardZ = 2;
    static constexpr int kEffectZ = 2;
    static constexpr int kInfoZ = 1000;
    static constexpr int kSkipTag = 6666;
    static constexpr int kSkipZ = 99;
    static constexpr int kResultTag = 110;
    static constexpr int kResultZ = 110;
    static constexpr float kTimeScale = 1.1f;
    static constexpr float kFirstDelay = 2.0f;
    static constexpr float kNamedSkillPause = 2.75f;
    static constexpr float kPause = 0.8f;
    static constexpr float kResultDelay = 2.0f;
    // Half the side of the square around a card that a touch hits.
    static constexpr float kCardTouchHalf = 25;

    static GameFight* create();
    bool init() override;
    ~GameFight() override;

    void onEnter() override;
    void onExit() override;
    void registerWithTouchDispatcher() override;
    // Every touch is claimed: a touched card shows the info panel.
    bool onTouchBegan(engine::Touch* touch) override;

    // Keeps the reply, parses it, builds the hidden result screen and the
    // info panel, then starts.
    void onFightInitMsg(InputMessage* message, bool first);
    void start();
    // Plays the front operation, or ends the battle when none is left.
    void play();
    // The end of an operation's animation: effects and states of that
    // operation (the object carries it).
    void onHurtEffect(engine::Ref* step);
    void showResult();
    // The skip button: straight to the result.
    void fastShowResult(engine::Ref* sender, unsigned int event);
    // The result's replay button.
    void replayEvent(engine::Ref* sender, unsigned int event);
    // The result's return button, the first-recharge overlay, the end of a
    // team-dungeon battle. Once only.
    void close(engine::Ref* sender, unsigned int event);
    // Moves the card to the point in 0.45 s.
    void shake1(FightRole* card, const engine::Point& point);

    // ---- what the cards and tests read ---------------------------------------------------
    // The card of a place (11..19, 21..29), or null.
    FightRole* cardAt(int place) const;
    FightPackList& packs() { return m_packs; }
    GameFightInfo* getInfo() const { return m_info.get(); }
    GameFightResult* getResult() const { return m_result.get(); }
    BaseButton* getSkipButton() const { return m_skip.get(); }
    const FightResultData& getResultData() const { return m_resultData; }
    const std::deque<FightOperation>& getOperations() const { return m_operations; }
    InputMessage* getKeptReply() const { return m_reply.get(); }
    int getBackgroundIndex() const { return m_backgroundIndex; }
    bool isResultShown() const { return m_resultShown; }
    bool isCardsPlaced() const { return m_cardsPlaced; }
    const std::string& getAttackerName() const { return m_attackerName; }
    const std::string& getDefenderName() const { return m_defenderName; }
    // The pack pictures decoded ahead so far.
    std::size_t getPreloadedCount() const { return m_preloaded.size(); }

    std::string typeName() const override { return "GameFight"; }

private:
    GameFight() = default;

    // The operation's effects once its gesture is over; at once when its
    // animation cannot be shown.
    void attackGesture(engine::Ref* step, FightRole* actor);
    void playNamedSkill(engine::Ref* step, const FightOperation& op, FightRole* actor);
    void playTactic(engine::Ref* step, const FightOperation& op, FightRole* actor, FightRole* target);
    void showStateEffect(const FightOperation& op, const FightState& state, FightRole* card);
    // The sprite plays the animation, fades and goes, calling
    // onHurtEffect(step) first when step is given.
    void runEffect(engine::Sprite* sprite, engine::Animate* animate, engine::Ref* step);
    void scheduleCall(float delay, engine::SEL_CallFunc call);
    void pulse(FightRole* card);
    void endOfList();
    void fillCards(const FightReport& report);
    // Decodes ahead the pictures of the packs the operations left will load.
    void preloadPacks(float dt);
    void setTimeScale(float scale);
    // What leaving the scene takes away and puts back.
    void leaveCleanup();
    // The leave and enter of a replay or skip: every child goes, the
    // background and music come back.
    void restage();
    // A card that takes part: on a real place and named by the report.
    FightRole* playingCard(int place) const;

    bool m_cardsPlaced = false;
    bool m_resultShown = false;
    bool m_skipped = false;
    bool m_first = false;
    bool m_closed = false;
    std::string m_attackerName;
    int m_attackerLevel = 0;
    std::string m_defenderName;
    int m_defenderLevel = 0;
    // Owned for the playback's whole life; in the tree only while it is in the scene.
    engine::RefPtr<FightRole> m_cards[FightReport::kPlaces];
    FightResultData m_resultData;
    int m_backgroundIndex = 0;
    std::deque<FightOperation> m_operations;
    engine::RefPtr<InputMessage> m_reply;
    // Children while the playback is in the scene.
    engine::RefPtr<BaseButton> m_skip;
    FightPackList m_packs;
    engine::RefPtr<GameFightInfo> m_info;
    engine::RefPtr<GameFightResult> m_result;
    int m_isCharge = 0;
    // The operation being played.
    FightOperation m_current;
    std::vector<engine::RefPtr<engine::Texture2D>> m_preloaded;
    // Counts the leaves: a picture decoded for an earlier stay is not kept.
    int m_stay = 0;
};
