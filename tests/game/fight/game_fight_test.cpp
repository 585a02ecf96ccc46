// The battle playback on the hub: routing, timing, effects that each apply
// once, missing artwork, skip, replay, close and its notifications, team
// battles, logout mid-battle, the info panel.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/labels/LabelTTF.h"
#include "engine/render/Texture2D.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/TextureCache.h"
#include "fight/AdventureLayer.h"
#include "fight/GiftLayer.h"
#include "fight/WarningLayer.h"
#include "game/fight/FightTestSupport.h"
#include "social/ChatBtn.h"
#include "store/FirstRechargeNoticeLayer.h"
#include "support/NodeQuery.h"
#include "ui/BaseButton.h"

namespace fighttest {
namespace {

using testsupport::findAll;

// One card a side, at 1000 of 1000 health. The first card of side A stands at place 11 and the
// first of side B at place 21; a second card, where a test adds one, stands at 12 or 22. The
// operation strings name cards by these places.
const std::vector<Card> kOneA = {{"甲", 1000, 1000}};
const std::vector<Card> kOneB = {{"乙", 1000, 1000}};

// Extra reply fields for battleBody(). An "isResult" of 1 is what gives a battle its skip button.
Json::Value skippable() {
    Json::Value extra;
    extra["isResult"] = 1;
    return extra;
}

// The battle a variant's 19021 pushes onto the hub.
std::string pushedBattle(const std::string& variant) {
    // The first 20019 among the variant's messages wins. ASSERT macros can't be used in a function
    // that returns a value, so a variant without a battle records a failure at the end and returns
    // an empty object, and the calling test runs on with that.
    for (const testsupport::ServerReply& m : testsupport::GameFixtures({variant}).messages(19021, 1024))
        if (m.msgId == 20019) return m.body;
    ADD_FAILURE() << "no battle pushed in " << variant;
    return "{}";
}

// Adds lookups for the result screen and the log to the shared battle fixture. The tests keep the
// raw pointer that deliverBattle() returns while the battle is open, and ask fight() again after a
// close, where null means that the playback has left the hub.
class GameFightTest : public BattleScreenTest {
protected:
    float timeScale() const { return engine::Director::getInstance()->getScheduler()->getTimeScale(); }
    // Searches below the result screen alone, so a button elsewhere in the battle can't match. The
    // caption is compared exactly, inner spaces included, as in "重 播". The result is null when no
    // button carries it.
    BaseButton* resultButton(const std::string& caption) {
        return dynamic_cast<BaseButton*>(testsupport::findFirst(fight()->getResult(), [&](const engine::Node* n) {
            auto* b = dynamic_cast<const BaseButton*>(n);
            return b && b->getBtnName() && b->getBtnName()->getString() == caption;
        }));
    }
    // Plays to the result screen (at most a minute of game time).
    void playToResult() { ASSERT_GE(gameTimeUntil([&] { return resultShown(); }, 60), 0) << "no result"; }
    // The log lines of the applied states, in the order in which they happened. Two runs of the
    // same report must give equal lists, which is how the replay test compares them.
    std::vector<std::string> stateLog() {
        std::vector<std::string> out;
        for (const std::string& line : harness().logLines())
            if (line.find("受攻击") != std::string::npos) out.push_back(line);
        return out;
    }
};

// A battle reply opens the playback on the hub, posts FightReturnMsg, raises the fight flag and
// speeds up the scheduler. The later 22006 arrives while the battle is still open and must be
// routed on its own.
TEST_F(GameFightTest, TheHubRoutesEachStatus) {
    GameFight* f = deliverBattle(jsonText(fixtureReply(20019)));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->getZOrder(), MainMenuLayer::kFightZ);
    EXPECT_EQ(postedCount("FightReturnMsg"), 1);
    EXPECT_TRUE(GlobalData::Instance()->getIsFightLayer());
    EXPECT_FLOAT_EQ(timeScale(), GameFight::kTimeScale);
    // Eighteen cards facing each other across the middle, tagged by place.
    const float h = engine::Director::getInstance()->getWinSize().height;
    // The first digit of a place is the side and the second, 1 to 9, the position on that side.
    // Both ends and the middle of each side are sampled.
    for (int place : {11, 15, 19, 21, 25, 29}) {
        FightRole* card = f->cardAt(place);
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->getTag(), place);
        EXPECT_TRUE(card->isVisible());
        EXPECT_EQ(card->getParent(), f);
    }
    // The three positions fit a grid of three columns and three rows, 80 apart. Place 15 is the
    // fifth of its side, so column 1 and row 1: x = 82 + 80 = 162 and y = h/2 - 43 - 80 = h/2 -
    // 123. Place 29 is column 2 and row 2 on the other side: x = 82 + 160 = 242 and y = h/2 + 43 +
    // 160 = h/2 + 203.
    EXPECT_EQ(f->cardAt(11)->getPosition(), engine::Point(82, h / 2 - 43));
    EXPECT_EQ(f->cardAt(15)->getPosition(), engine::Point(162, h / 2 - 123));
    EXPECT_EQ(f->cardAt(29)->getPosition(), engine::Point(242, h / 2 + 203));
    EXPECT_EQ(f->cardAt(29)->getIsAtt(), 1);
    ASSERT_NE(f->getSkipButton(), nullptr);
    EXPECT_EQ(f->getSkipButton()->getPosition(), engine::Point(160 + 135, h / 2 - 200));

    testsupport::deliverLocally(22006, jsonText(fixtureReply(22006)));
    EXPECT_EQ(postedCount("ASSAULT_LAYER_MSG"), 1);
}

TEST_F(GameFightTest, EncounterAndRefusalGoOnTheRunningScene) {
    // Counts direct children of the running scene, so a layer that was put on the hub instead
    // would not be found.
    auto onScene = [&](const char* type) {
        std::size_t n = 0;
        for (engine::Node* c : harness().scene()->getChildren()) n += c->typeName() == type;
        return n;
    };
    testsupport::deliverLocally(20019, pushedBattle("encounter"));
    EXPECT_EQ(onScene("AdventureLayer"), 1u);
    EXPECT_EQ(fight(), nullptr);
    testsupport::deliverLocally(20019, pushedBattle("out-of-stamina"));
    EXPECT_EQ(onScene("WarningLayer"), 1u);
    // A body with nothing but status 3 is enough for the panel. The first panel is still up, hence
    // two of them now.
    testsupport::deliverLocally(20019, R"({"m":{"status":3}})");
    EXPECT_EQ(onScene("WarningLayer"), 2u);
    // FightReturnMsg goes with a battle that opens on the hub, so none of these three replies may
    // post it.
    EXPECT_EQ(postedCount("FightReturnMsg"), 0);
}

// Follows the clock by watching the list of operations shrink: an operation leaves the list when
// it is played, so the moment at which a given number is left is the start of the next one.
TEST_F(GameFightTest, OperationsFollowTheirPausesInGameTime) {
    ASSERT_NE(deliverBattle(battleBody(report(kOneA, kOneB,
                                              {"FI_GJ|11|21|SK_PT|0|21|FI_SH|10", "FI_GJ|11|21|SK_LY|1|21|FI_SH|10",
                                               "FI_ZT|11|FI_SQ|5"}))),
              nullptr);
    GameFight* f = fight();
    // Each pause ends at the first frame after its time, so every pause in
    // the chain may add up to one frame.
    float tolerance = frameGameTime();
    // Sums the measured stretches, so the times below count from the delivery of the battle and
    // not from the previous operation.
    float t = 0;
    for (std::size_t left : {2u, 1u, 0u}) {
        tolerance += frameGameTime();
        const float dt = gameTimeUntil([&] { return f->getOperations().size() == left; }, 10);
        ASSERT_GE(dt, 0) << left;
        t += dt;
        EXPECT_FLOAT_EQ(timeScale(), 1.1f);
        // The opening pause is 2.0 s. The plain attack then holds the next operation back by 0.8 s
        // (2.8), and the named skill by 2.75 s (5.55). The result follows 2.8 s after the last
        // operation has started, at 8.35.
        const float expected = left == 2 ? 2.0f : left == 1 ? 2.8f : 5.55f;
        EXPECT_NEAR(t, expected, tolerance) << left << " operations left";
    }
    // An empty list is not yet the end: the last operation still has its pause, and until that is
    // over neither the log line nor the result may appear.
    EXPECT_FALSE(harness().logContains("战斗结束"));
    const float dt = gameTimeUntil([&] { return resultShown(); }, 10);
    ASSERT_GE(dt, 0);
    EXPECT_NEAR(t + dt, 8.35f, tolerance + 2 * frameGameTime());
    EXPECT_TRUE(harness().logContains("战斗结束"));
    EXPECT_FLOAT_EQ(timeScale(), 1.0f);
    EXPECT_TRUE(f->isResultShown());
    EXPECT_EQ(audioCount("Music/win.ogg"), 1);
    // One sound for each of the two attacks; the FI_ZT operation plays none.
    EXPECT_EQ(audioCount("Music/M_GJ.ogg"), 2);
}

// The second attack starts while the first one's animation is still running. The states of the
// first must be applied once, whether the animation or the pause ends first.
TEST_F(GameFightTest, ALongSkillAnimationAppliesEachStateOnce) {
    putSkillPack("SK_LONG", 30, 0.1f);  // 3 s, longer than the 2.75 s pause
    // After type, attacker, target, skill and a flag, an operation lists its states in threes:
    // place, state, value. The second attack carries two of them, 10 damage for place 21 and 5
    // rage for place 11.
    deliverBattle(battleBody(report(kOneA, kOneB,
                                    {"FI_GJ|11|21|SK_LONG|1|21|FI_SH|100", "FI_GJ|11|21|SK_PT|0|21|FI_SH|10|11|FI_SQ|5"})));
    playToResult();
    FightRole* target = fight()->cardAt(21);
    // 890 is left when each hit counts once. A hit of 100 applied at the end of the pause and
    // again at the end of the animation would leave 790.
    EXPECT_FLOAT_EQ(target->getHp(), 1000 - 100 - 10);
    EXPECT_EQ(fight()->cardAt(11)->getRage(), 5);
    EXPECT_EQ(harness().log().count("受攻击FI_SH"), 2u);
    EXPECT_TRUE(harness().logContains("中"));
}

// The states normally wait for the effect to play. With no pack to play there is nothing to wait
// for, so the damage has to land as soon as the operation starts, or it would be lost.
TEST_F(GameFightTest, MissingArtworkAppliesTheStatesAtOnce) {
    deliverBattle(battleBody(report(kOneA, kOneB,
                                    {"FI_GJ|11|21|SK_NONE|0|21|FI_SH|100", "FI_GJ|21|11|../ptgj|0|11|FI_SH|40",
                                     "FI_JC|11|21|SK_NONE|0|21|FI_SH|7"})));
    GameFight* f = fight();
    // Two of three operations left means that the first has just started, so its 100 damage must
    // already be off: 1000 - 100 = 900.
    ASSERT_GE(gameTimeUntil([&] { return f->getOperations().size() == 2; }, 5), 0);
    EXPECT_FLOAT_EQ(f->cardAt(21)->getHp(), 900);
    EXPECT_TRUE(harness().logContains("技能资源找不到:SK_NONE"));
    // A skill word that is not a bare name loads nothing.
    ASSERT_GE(gameTimeUntil([&] { return f->getOperations().size() == 1; }, 5), 0);
    EXPECT_FLOAT_EQ(f->cardAt(11)->getHp(), 960);
    EXPECT_TRUE(harness().logContains("技能资源找不到:../ptgj"));
    // The skill word comes from the reply and becomes part of a file name. No loaded pack may have
    // a path that climbs out of its folder.
    for (const std::string& p : AnimatePacker::getInstance()->getLoadedPacks()) EXPECT_EQ(p.find(".."), std::string::npos) << p;
    playToResult();
    // 900 less the 7 of the FI_JC operation. That type reports its missing pack under a prefix of
    // its own, checked next.
    EXPECT_FLOAT_EQ(f->cardAt(21)->getHp(), 893);
    EXPECT_TRUE(harness().logContains("计策资源找不到:SK_NONE"));
}

// An empty attacker or target place drops the whole operation, while an empty place in the list of
// states drops that one state. An unknown type is logged and its states are not applied.
TEST_F(GameFightTest, EmptyPlacesAndUnknownTypesPlayNothing) {
    deliverBattle(battleBody(report(kOneA, kOneB,
                                    {"FI_GJ|12|21|SK_PT|0|21|FI_SH|100", "FI_ZF|11|22|SK_PT|0|21|FI_SH|100",
                                     "FI_GJ|11|21|SK_PT|0|22|FI_SH|5|21|FI_SH|1|99|FI_SH|5", "FI_XX|11|21|SK_PT|0|21|FI_SH|100"})));
    playToResult();
    // Just the 1 damage of the third operation may count. The other operations carry 100 each, so
    // a single one slipping through would leave 899.
    EXPECT_FLOAT_EQ(fight()->cardAt(21)->getHp(), 999);
    EXPECT_TRUE(harness().logContains("跳过FI_GJ:位置12没有武将"));
    EXPECT_TRUE(harness().logContains("跳过FI_ZF:位置22没有武将"));
    EXPECT_TRUE(harness().logContains("忽略FI_SH:位置22没有武将"));
    EXPECT_TRUE(harness().logContains("忽略FI_SH:位置99没有武将"));
    EXPECT_TRUE(harness().logContains("发动未知攻击类型:FI_XX"));
    // An empty place still has its card node, but hidden. Code that looks for an occupied place
    // can't go by a null check alone.
    EXPECT_FALSE(fight()->cardAt(12)->isVisible());
}

TEST_F(GameFightTest, SkippingBeforeTheFirstOperationShowsTheResultAtOnce) {
    GameFight* f = deliverBattle(battleBody(report(kOneA, kOneB, {"FI_GJ|11|21|SK_PT|0|21|FI_SH|100"}), skippable()));
    // Half a second lies well inside the two-second opening pause, so no operation has been played
    // when the button is tapped.
    harness().step(0.5f);
    BaseButton* skip = f->getSkipButton();
    ASSERT_NE(skip, nullptr);
    ASSERT_TRUE(harness().tapNode(skip));
    EXPECT_TRUE(resultShown());
    // Skipping drops the operations that are left instead of applying them quickly, so the target
    // keeps its full health.
    EXPECT_TRUE(f->getOperations().empty());
    EXPECT_FLOAT_EQ(f->cardAt(21)->getHp(), 1000);
    EXPECT_TRUE(GlobalData::Instance()->getIsbowGuide());
    EXPECT_FLOAT_EQ(timeScale(), 1.0f);
    // One result and one skip button: the skip must not build a second result screen or leave a
    // second button behind.
    EXPECT_EQ(findAll(f, [](const engine::Node* n) { return n->getTag() == GameFight::kResultTag; }).size(), 1u);
    EXPECT_EQ(findAll(f, [](const engine::Node* n) { return n->getTag() == GameFight::kSkipTag; }).size(), 1u);
    // Long enough for the opening pause and the attack to have run, had a timer survived the skip.
    // The damage would show in the next check.
    harness().step(5);
    EXPECT_FLOAT_EQ(f->cardAt(21)->getHp(), 1000);
    // Without "isResult" 1 there is no skip button.
    f->close(nullptr, 0);
    EXPECT_EQ(deliverBattle(battleBody(report(kOneA, kOneB, {})))->getSkipButton(), nullptr);
}

// A replay starts again from the reply that the playback keeps. Two rounds are run, because a
// state or a reference left over from one replay might show up only in the next.
TEST_F(GameFightTest, ReplayPlaysTheSameBattleAndFreesThePacksBetween) {
    const std::string body = jsonText(fixtureReply(20019));
    GameFight* f = deliverBattle(body);
    InputMessage* kept = f->getKeptReply();
    // The count while the first run plays. Each replay must end with the same number: a higher one
    // would keep the reply alive after the battle, a lower one would free it too early.
    const unsigned int held = kept->retainCount();
    playToResult();
    const std::vector<std::string> first = stateLog();
    // The packs stay loaded on the result screen. It is the replay or the close that frees them.
    EXPECT_FALSE(AnimatePacker::getInstance()->getLoadedPacks().empty());
    for (int run = 0; run < 2; ++run) {
        // stateLog() reads the whole log, so without this the second run's list would contain the
        // first run's lines too.
        harness().log().clear();
        BaseButton* replay = resultButton("重 播");
        ASSERT_NE(replay, nullptr);
        ASSERT_TRUE(harness().tapNode(replay));
        // Checked right after the tap, before another frame: the old packs have to be gone before
        // the new run loads its own.
        EXPECT_TRUE(AnimatePacker::getInstance()->getLoadedPacks().empty()) << run;
        EXPECT_EQ(f->packs().size(), 0u);
        EXPECT_FALSE(resultShown());
        // The card is back at its health from the report, not at what the last run left it.
        EXPECT_FLOAT_EQ(f->cardAt(21)->getHp(), 2200);
        playToResult();
        EXPECT_EQ(stateLog(), first) << run;
        EXPECT_EQ(kept->retainCount(), held) << run;
    }
}

TEST_F(GameFightTest, ThePicturesOfItsPacksAreDecodedAheadAndHeldWhileItPlays) {
    // The fixture's report holds plain attacks, a named skill, a tactic, a
    // stratagem, buffs and full rage: the pictures of their packs join the
    // texture cache before the game's clock reaches the first operation.
    GameFight* f = deliverBattle(jsonText(fixtureReply(20019)));
    ASSERT_NE(f, nullptr);
    const std::size_t operations = f->getOperations().size();
    engine::TextureCache* cache = engine::TextureCache::getInstance();
    const std::vector<std::string> ahead = {"fight/ptgj/SK_LY.png",        "fight/ptgj/ptgj.png",
                                            "fight/ptgj/ptbj.png",         "fight/zhanfa/zf_SK_zfgj.png",
                                            "fight/jice/jc_SK_GW.png",     "fight/zhuangtai/jc_ST_TB.png",
                                            "fight/zhuangtai/sq_full.png"};
    // Asks the cache without loading anything, so it turns true only through the preloading.
    auto allCached = [&] {
        return std::all_of(ahead.begin(), ahead.end(), [&](const std::string& p) { return cache->textureForKey(p); });
    };
    harness().step(1.0f / 60);  // the frame after the reply asks for them
    // Frames without game time, while the loading thread decodes.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!allCached() && std::chrono::steady_clock::now() < giveUp) {
        engine::Director::getInstance()->mainLoop(0);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(allCached());
    // No operation was played during the wait, so the pictures were in the cache ahead of the
    // first one and not because of it.
    EXPECT_EQ(f->getOperations().size(), operations);
    EXPECT_GE(f->getPreloadedCount(), ahead.size());
    engine::Texture2D* skill = cache->textureForKey("fight/ptgj/SK_LY.png");
    // One reference belongs to the cache and at least one more to the playback. With the cache's
    // alone, a purge of unused textures could drop the picture before its skill is played.
    EXPECT_GE(skill->retainCount(), 2u);  // the playback holds it

    // The skill plays from that very texture; leaving lets every one go.
    playToResult();
    // Comparing pointers shows that the picture was not decoded a second time. After the close
    // below the pointer may be stale, so from there on the cache is asked by name.
    EXPECT_EQ(cache->textureForKey("fight/ptgj/SK_LY.png"), skill);
    f->close(nullptr, 0);
    harness().step(1.0f / 60);
    for (const std::string& p : ahead) EXPECT_EQ(cache->textureForKey(p), nullptr) << p;
}

// While the battle closes, the copy guide value decides. At 0 ShowDuGuideMsg is posted, with
// GuideMsg beside it if the guide step isn't 0; at 1 ShowGuid goes out alone; at 2 none of the
// three does. So step 3 with copy guide 0 gives 1, 1, 0, and with copy guide 1 gives 0, 0, 1.
TEST_F(GameFightTest, CloseTellsTheGuidesByStepAndCopyGuide) {
    struct Case {
        int guideStep;
        int copyGuide;
        int guideMsg, duGuide, showGuid;
    };
    const Case cases[] = {{0, 0, 0, 1, 0}, {3, 0, 1, 1, 0}, {0, 1, 0, 0, 1}, {3, 1, 0, 0, 1}, {3, 2, 0, 0, 0}};
    for (const Case& c : cases) {
        GameFight* f = deliverBattle(battleBody(report(kOneA, kOneB, {})));
        GlobalData::Instance()->setguideStep(c.guideStep);
        GlobalData::Instance()->setIsCopyGuide(c.copyGuide);
        // Drops what the delivery has posted, so the counts below belong to the close.
        harness().posts().clear();
        f->close(nullptr, 0);
        // The second close must do nothing: every count below stays what a single close would
        // give.
        f->close(nullptr, 0);
        EXPECT_EQ(fight(), nullptr);
        EXPECT_EQ(postedCount("GuideMsg"), c.guideMsg) << c.guideStep << "," << c.copyGuide;
        EXPECT_EQ(postedCount("ShowDuGuideMsg"), c.duGuide) << c.guideStep << "," << c.copyGuide;
        EXPECT_EQ(postedCount("ShowGuid"), c.showGuid) << c.guideStep << "," << c.copyGuide;
        ASSERT_FALSE(harness().posts().empty());
        // ShowTJGuide comes after all the others, whichever of them were posted.
        EXPECT_EQ(harness().posts().back().name, "ShowTJGuide");
        EXPECT_TRUE(GlobalData::Instance()->getIsbowGuide());
        // Lowered again, so that the next round shows that its own close has raised it.
        GlobalData::Instance()->setIsbowGuide(false);
    }
}

TEST_F(GameFightTest, TheLevelUpWindowNeedsAllFourConditions) {
    struct Case {
        int isUpgrade, passStep, guideStep, tjsb;
        bool opens;
    };
    // The first row opens the window, and each of the next four changes one value of it and keeps
    // the window shut. The last row shows that a passStep above 0 doesn't rule the window out by
    // itself: 3 with 2 opens, 1 with 1 does not.
    const Case cases[] = {{1, 0, 0, 0, true}, {0, 0, 0, 0, false}, {1, 1, 0, 0, false},
                          {1, 0, 2, 0, false}, {1, 0, 0, 1, false}, {3, 2, 0, 0, true}};
    for (const Case& c : cases) {
        Json::Value extra;
        extra["isUpgrade"] = c.isUpgrade;
        extra["upgrade"]["level"] = 12;
        GameFight* f = deliverBattle(battleBody(report(kOneA, kOneB, {}), extra));
        GlobalData* d = GlobalData::Instance();
        // Set after the delivery and before the close, since it is the close that decides about
        // the window.
        d->setpassStep(c.passStep);
        d->setguideStep(c.guideStep);
        d->setIsTJSBGuide(c.tjsb);
        f->close(nullptr, 0);
        auto* gift = dynamic_cast<GiftLayer*>(MainMenuLayer::getTopLayer());
        EXPECT_EQ(gift != nullptr, c.opens) << c.isUpgrade << c.passStep << c.guideStep << c.tjsb;
        // A window left on top would be found by the next round and pass for one that had just
        // opened.
        if (gift) MainMenuLayer::removeLayer(gift);
        d->setguideStep(0);
    }
}

TEST_F(GameFightTest, TheReturnButtonAndTheFirstRechargeOverlayClose) {
    Json::Value extra;
    extra["isCharge"] = 1;
    deliverBattle(battleBody(report(kOneA, kOneB, {}), extra));
    playToResult();
    auto* overlay = testsupport::findFirstOf<FirstRechargeNoticeLayer>(fight()->getResult());
    ASSERT_NE(overlay, nullptr);
    // Leaving the overlay ends the battle as well: there is no return to the result screen below
    // it.
    overlay->pressExitBtn(nullptr, 32);
    EXPECT_EQ(fight(), nullptr);
    EXPECT_EQ(postedCount("ShowTJGuide"), 1);

    deliverBattle(battleBody(report(kOneA, kOneB, {})));
    playToResult();
    EXPECT_EQ(testsupport::findFirstOf<FirstRechargeNoticeLayer>(fight()->getResult()), nullptr);
    BaseButton* back = resultButton("返 回");
    ASSERT_NE(back, nullptr);
    ASSERT_TRUE(harness().tapNode(back));
    EXPECT_EQ(fight(), nullptr);
    // The posts were not cleared in between, so this is the overlay's close plus this one.
    EXPECT_EQ(postedCount("ShowTJGuide"), 2);
    EXPECT_TRUE(AnimatePacker::getInstance()->getLoadedPacks().empty());
}

// The same report under message id 60024 is a team battle: once the operations are done it closes
// by itself, without a button being tapped.
TEST_F(GameFightTest, ATeamBattleClosesWithoutAResult) {
    GlobalData::Instance()->setTeamShowFaultResult(false);
    std::vector<std::string> shown;
    engine::NotificationCenter::getInstance()->setPostObserver([&](const std::string& name, engine::Ref* object) {
        // The observer records each post in the harness's list as well, because postedCount()
        // reads from there. The string has to be copied out during the post, as the object may not
        // outlive it.
        harness().posts().push_back({name, std::string(), object});
        auto* s = dynamic_cast<engine::String*>(object);
        if (name == "TeamMainLayerHideOrShowMsg" && s) shown.push_back(s->getString());
    });
    GameFight* f = deliverBattle(battleBody(report(kOneA, kOneB, {"FI_GJ|11|21|SK_PT|0|21|FI_SH|100"})), 60024);
    ASSERT_NE(f, nullptr);
    // The opposing card gets the boss background. The card on the player's side must not.
    EXPECT_EQ(engine::Sprite::create("fight/BOSSbjt.png")->getImageName(), f->cardAt(21)->getBack()->getImageName());
    EXPECT_NE(f->cardAt(11)->getBack()->getImageName(), "fight/BOSSbjt.png");
    EXPECT_GE(gameTimeUntil([&] { return fight() == nullptr; }, 10), 0);
    // The team screen is told "0" first and "1" later, exactly once each and in this order.
    EXPECT_EQ(shown, (std::vector<std::string>{"0", "1"}));
    EXPECT_EQ(postedCount("ShowTJGuide"), 1);
    EXPECT_FLOAT_EQ(timeScale(), 1.0f);
}

TEST_F(GameFightTest, LeavingMidBattlePutsEverythingBack) {
    // The button has to be on the scene before the battle starts, or there would be nothing for
    // the battle to hide and bring back.
    ChatBtn::create();
    engine::Node* chat = harness().scene()->getChildByTag(ChatBtnLayer::kTag);
    ASSERT_NE(chat, nullptr);
    deliverBattle(jsonText(fixtureReply(20019)));
    EXPECT_FALSE(chat->isVisible());
    // Leaves at a moment when at least one pack is loaded. Earlier, the check for freed packs
    // would pass without proving anything.
    ASSERT_GE(gameTimeUntil([&] { return !AnimatePacker::getInstance()->getLoadedPacks().empty(); }, 10), 0);
    // A logout takes the hub and the playback with it.
    MainMenuLayer::clean();
    // The fixture's pointer would otherwise still refer to the hub that has just been taken down.
    hub = nullptr;
    EXPECT_FLOAT_EQ(timeScale(), 1.0f);
    EXPECT_TRUE(AnimatePacker::getInstance()->getLoadedPacks().empty());
    EXPECT_TRUE(chat->isVisible());
    EXPECT_FALSE(GlobalData::Instance()->getIsFightLayer());
    // Runs the clock past the pauses of the playback. A timer that still pointed to the removed
    // battle would fire here.
    harness().step(10);
}

TEST_F(GameFightTest, TheInfoPanelFollowsTheTouchedCard) {
    // Two cards of the same general id: the panel follows the card, not the id.
    GameFight* f = deliverBattle(battleBody(report({{"甲", 1000, 1000, 3, 7}, {"丙", 500, 500, 3, 7}}, kOneB,
                                                   {"FI_GJ|21|12|SK_PT|0|12|FI_SH|100|11|FI_SQ|30"})));
    GameFightInfo* info = f->getInfo();
    ASSERT_NE(info, nullptr);
    EXPECT_FALSE(info->isVisible());
    // Off the card's centre but still on the card. This tells the touched point, where the panel
    // must open, from the card's own position.
    const engine::Point at = f->cardAt(12)->getPosition() + engine::Point(10, -10);
    harness().tap(at);
    EXPECT_TRUE(info->isVisible());
    EXPECT_EQ(info->getShownCard(), f->cardAt(12));
    EXPECT_EQ(info->getPosition(), at);
    EXPECT_EQ(info->getNameLabel()->getString(), "丙  LV10");
    EXPECT_EQ(info->getHpLabel()->getString(), "500/500");
    playToResult();
    EXPECT_EQ(info->getHpLabel()->getString(), "400/500");
    // The panel is already open during the hit and must follow it: 500 - 100 = 400, and 400 / 500
    // = 0.8 of the bar.
    EXPECT_FLOAT_EQ(info->getHpBar()->getScaleX(), 0.8f);
    // The 30 rage goes to place 11, which has the same general id. A panel that looked its card up
    // by id could show 30 here.
    EXPECT_EQ(info->getRageLabel()->getString(), "0/100");
}

TEST_F(GameFightTest, TouchesOutsideCardsHideThePanel) {
    GameFight* f = deliverBattle(battleBody(report(kOneA, kOneB, {})));
    harness().tap(f->cardAt(11)->getPosition());
    ASSERT_TRUE(f->getInfo()->isVisible());
    // The hidden card node of place 12 lies under this touch and must not count as a card. The
    // second tap checks that the panel doesn't toggle back on.
    harness().tap(f->cardAt(12)->getPosition());  // an empty place
    EXPECT_FALSE(f->getInfo()->isVisible());
    harness().tap(f->cardAt(12)->getPosition());
    EXPECT_FALSE(f->getInfo()->isVisible());
    harness().tap(engine::Point(5, 5));
    EXPECT_FALSE(f->getInfo()->isVisible());
}

// The first operation fills the rage to 80, so that the 0 after the tactic shows that it was
// spent. The tactic has FI_BJ where the others have a skill name, and it is still logged like a
// state.
TEST_F(GameFightTest, TacticsSpendTheRageAndFlyToTheTarget) {
    GameFight* f = deliverBattle(battleBody(report(kOneA, {{"乙"}, {"丁"}},
                                                   {"FI_ZT|11|FI_SQ|80", "FI_ZF|11|22|FI_BJ|0|22|FI_SH|300", "FI_ZF|11|11|SK_PT|0"})));
    ASSERT_GE(gameTimeUntil([&] { return f->getOperations().size() == 1; }, 5), 0);
    EXPECT_EQ(f->cardAt(11)->getRage(), 0);
    EXPECT_TRUE(harness().logContains("受攻击FI_BJ"));
    auto projectile = [&] {
        return dynamic_cast<engine::Sprite*>(testsupport::findFirst(f, [](const engine::Node* n) {
            return n->queryText() == "image:zf_SK_zfqs_00.png" || n->queryText().rfind("image:zf_SK_zf", 0) == 0;
        }));
    };
    ASSERT_NE(projectile(), nullptr);
    // A child of the playback and not of a card, so that it can cross the field between the two
    // places.
    EXPECT_EQ(projectile()->getParent(), f);
    // Place 22 is one column over from 11 and on the other side, so the path is slanted and the
    // picture has to be turned to match.
    EXPECT_NE(projectile()->getRotation(), 0);
    ASSERT_GE(gameTimeUntil([&] { return f->getOperations().empty(); }, 5), 0);
    // A card given by name alone starts with 1000 health: 1000 - 300 = 700.
    EXPECT_FLOAT_EQ(f->cardAt(22)->getHp(), 700);
    // Aimed at its own place, the projectile is not turned.
    ASSERT_NE(projectile(), nullptr);
    // Start and target are the same point, which gives no direction to turn to.
    EXPECT_FLOAT_EQ(projectile()->getRotation(), 0);
}

TEST_F(GameFightTest, TheGuWeiStratagemShowsOnlyOnTheRageTargets) {
    // The target field is 0, which names no place, yet the operation is not skipped: this
    // stratagem takes its places from the states. Place 21 gets a rage state and place 22 a damage
    // state.
    GameFight* f = deliverBattle(battleBody(report(kOneA, {{"乙"}, {"丁"}}, {"FI_JC|11|0|SK_GW|0|21|FI_SQ|-30|22|FI_SH|100"})));
    auto effects = [&] {
        return findAll(f, [](const engine::Node* n) { return n->queryText().rfind("image:jc_SK_GW_", 0) == 0; });
    };
    // Waits for the damage at 22, so both cards are known to have been dealt with before the
    // effects are counted.
    ASSERT_GE(gameTimeUntil([&] { return f->cardAt(22)->getHp() < 1000; }, 5), 0);
    const std::vector<engine::Node*> shown = effects();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->getPosition(), f->cardAt(21)->getPosition());
    // Rage may fall below zero; it is not held at 0.
    EXPECT_EQ(f->cardAt(21)->getRage(), -30);
    EXPECT_EQ(audioCount("Music/M_JC.ogg"), 1);
}

TEST_F(GameFightTest, BrokenReportsStillEndAndLeaveNothingBehind) {
    std::string full;
    {
        full = fixtureReply(20019)["m"]["battlereport"]["report"].asString();
    }
    // In order: no report, an empty one, fields of the wrong type, reports cut off at a byte that
    // may fall inside a field or a character, and operations with missing or non-numeric parts.
    // The numbers sit at the limits of 32 bits: 2147483647 rage twice for one place overflows a
    // plain sum, and -2147483648 has no positive counterpart. Health starts below zero or above
    // its maximum.
    const std::vector<std::string> bodies = {
        R"({"m":{"status":1}})",
        R"({"m":{"status":1,"battlereport":{"report":""}}})",
        R"({"m":{"status":1,"battlereport":{"report":7,"evaluate":"x"},"items":{"a":1}}})",
        battleBody(full.substr(0, full.size() / 2)),
        battleBody(full.substr(0, full.size() / 7)),
        battleBody("|||;;;FI_GJ|x|y|z|w|21|FI_SH|1e9;FI_ZF|11;FI_JC|11|21|SK_GW|0|11|FI_SQ|2147483647|11|FI_SQ|2147483647"),
        battleBody(report({{"甲", -5, 99999999}}, {{"乙", 0, -10}}, {"FI_GJ|11|21|SK_PT|0|21|FI_SH|-2147483648|21|FI_TJSB|2147483647",
                                                                "FI_ZT|21|ST_TB|0", "FI_ZT|21|ST_TB|-1"})),
    };
    // Taken before the first delivery. At the end the same number of replies must be alive, so
    // none of the seven battles may keep its own.
    const long live = InputMessage::liveCount();
    for (const std::string& body : bodies) {
        GameFight* f = deliverBattle(body);
        // Even a reply without a report opens a playback, which then has to reach its result like
        // any other.
        ASSERT_NE(f, nullptr) << body;
        ASSERT_GE(gameTimeUntil([&] { return resultShown(); }, 120), 0) << body;
        f->close(nullptr, 0);
        EXPECT_EQ(fight(), nullptr);
        EXPECT_TRUE(AnimatePacker::getInstance()->getLoadedPacks().empty()) << body;
        EXPECT_FLOAT_EQ(timeScale(), 1.0f);
    }
    // One more step, so that objects whose release is put off to the end of a frame are gone
    // before the count.
    harness().step(0.1f);
    EXPECT_EQ(InputMessage::liveCount(), live);
}

} // namespace
} // namespace fighttest
