// The fighter card: hp changes with numbers, bar and death, rage with the
// full-rage loop, buff loops and the uses of their packs, word sprites.
#include <gtest/gtest.h>

#include "engine/labels/LabelAtlas.h"
#include "engine/labels/LabelTTF.h"
#include "engine/sprites/Sprite.h"
#include "game/fight/FightTestSupport.h"
#include "support/NodeQuery.h"

namespace fighttest {
namespace {

// Paths of the packs behind the words ST_TB and ST_HL, also the keys under which the battle counts
// their uses.
const char* const kTB = "fight/zhuangtai/jc_ST_TB.xml";
const char* const kHL = "fight/zhuangtai/jc_ST_HL.xml";

class FightRoleTest : public BattleScreenTest {
protected:
    // The tests rely on this line-up: 11 is wounded with 800 of 1000, 12 has full hp, 13 has a
    // maximum of 0, 14 is empty, and 21 is the one card of the other side.
    void SetUp() override {
        BattleScreenTest::SetUp();
        f = deliverBattle(battleBody(report({{"甲", 1000, 800}, {"乙", 1000, 1000}, {"丙", 0, 0}}, {{"丁"}}, {})));
        ASSERT_NE(f, nullptr);
    }
    // All buff loops of a card share one tag and getChildByTag returns a single node, so counting
    // them means walking the children.
    std::size_t childrenTagged(FightRole* card, int tag) const {
        std::size_t n = 0;
        for (engine::Node* c : card->getChildren()) n += c->getTag() == tag;
        return n;
    }
    bool loaded(const char* pack) const { return AnimatePacker::getInstance()->isLoaded(pack); }
    // The number is a child of the battle and not of the card, and the result is null once it has
    // gone.
    engine::LabelAtlas* number() const { return dynamic_cast<engine::LabelAtlas*>(f->getChildByTag(FightRole::kNumberTag)); }

    GameFight* f = nullptr;
};

TEST_F(FightRoleTest, DamageShakesCountsDownAndKillsAtZero) {
    FightRole* card = f->cardAt(11);
    card->doState("FI_SH", 350);
    // 800 - 350 = 450. The hp changes at once, while the bar is checked after the steps below.
    EXPECT_FLOAT_EQ(card->getHp(), 450);
    EXPECT_EQ(audioCount("Music/M_BJ.ogg"), 1);
    ASSERT_NE(number(), nullptr);
    EXPECT_EQ(number()->getString(), "350");
    EXPECT_EQ(number()->getPosition(), card->getPosition());
    EXPECT_EQ(number()->getZOrder(), FightRole::kNumberZ);
    // The shake has not moved the card yet. It turns during the next steps and must end at exactly
    // 0, or the card would stay tilted.
    EXPECT_FLOAT_EQ(card->getBack()->getRotation(), 0);
    harness().step(0.1f);
    EXPECT_GT(card->getBack()->getRotation(), 0);
    harness().step(1);
    EXPECT_EQ(number(), nullptr);
    EXPECT_FLOAT_EQ(card->getBack()->getRotation(), 0);
    // 450 / 1000 = 0.45.
    EXPECT_FLOAT_EQ(card->getHpBar()->getScaleX(), 0.45f);

    // More damage than hp: hp 0, the whole number, a fade of 2 s after the shake.
    card->doState("FI_SH", 5000);
    EXPECT_FLOAT_EQ(card->getHp(), 0);
    EXPECT_EQ(number()->getString(), "5000");
    ASSERT_GE(gameTimeUntil([&] { return card->getBack()->getOpacity() < 255; }, 1), 0);
    EXPECT_TRUE(card->isVisible());
    // Timed from the first drop in opacity, not from the hit, so the shake is not part of the 2 s.
    // The slack of three frames covers the stepping.
    const float fade = gameTimeUntil([&] { return !card->isVisible(); }, 5);
    EXPECT_NEAR(fade, 2.0f, 3 * frameGameTime());
    EXPECT_FLOAT_EQ(card->getHpBar()->getScaleX(), 0);
}

TEST_F(FightRoleTest, HealsStopAtTheMaximumAndStillShowTheNumber) {
    FightRole* card = f->cardAt(12);
    card->doState("FI_TJSB", 300);
    // 1000 + 300 stops at 1000, though the number shown below is still the full 300.
    EXPECT_FLOAT_EQ(card->getHp(), 1000);
    EXPECT_EQ(audioCount("Music/M_TJSB.ogg"), 1);
    ASSERT_NE(number(), nullptr);
    EXPECT_EQ(number()->getString(), "300");
    // A card without hp limit shows an empty bar rather than dividing by zero.
    FightRole* empty = f->cardAt(13);
    empty->doState("FI_TJSB", 10);
    harness().step(1);
    EXPECT_FLOAT_EQ(empty->getHp(), 0);
    EXPECT_FLOAT_EQ(empty->getHpBar()->getScaleX(), 0);
    // The panel works out its own bar from the card, so it needs the same guard for a maximum of
    // 0.
    f->getInfo()->setGeneralInfo(empty);
    EXPECT_FLOAT_EQ(f->getInfo()->getHpBar()->getScaleX(), 0);
}

TEST_F(FightRoleTest, FullRageComesAtOneHundredAndGoesBelow) {
    FightRole* card = f->cardAt(11);
    // Rage runs 95, 100, 120, 99 through the next calls. The loop starts on reaching 100, is not
    // added again at 120, and goes together with its pack at 99.
    card->doState("FI_SQ", 95);
    EXPECT_EQ(card->getChildByTag(FightRole::kFullRageTag), nullptr);
    card->doState("FI_SQ", 5);
    EXPECT_EQ(card->getRage(), 100);
    ASSERT_NE(card->getChildByTag(FightRole::kFullRageTag), nullptr);
    EXPECT_TRUE(loaded(FightRole::kFullRagePack));
    card->doState("FI_SQ", 20);
    EXPECT_EQ(childrenTagged(card, FightRole::kFullRageTag), 1u);
    card->doState("FI_SQJS", 21);
    EXPECT_EQ(card->getRage(), 99);
    EXPECT_EQ(card->getChildByTag(FightRole::kFullRageTag), nullptr);
    EXPECT_FALSE(loaded(FightRole::kFullRagePack));
    // Rage below zero never mirrors the panel's bar; huge amounts do not wrap.
    card->doState("FI_SQJS", 200);
    f->getInfo()->setGeneralInfo(card);
    EXPECT_FLOAT_EQ(f->getInfo()->getRageBar()->getScaleX(), 0);
    // 99 - 200 = -101. The label shows the true value, while the bar stops at 0.
    EXPECT_EQ(f->getInfo()->getRageLabel()->getString(), "-101/100");
    card->doState("FI_SQ", 2147483647);
    // The first call gives -101 + 2147483647 = 2147483546. The second would pass the int range, so
    // the sum has to stop at the maximum.
    card->doState("FI_SQ", 2147483647);
    EXPECT_EQ(card->getRage(), 2147483647);
    EXPECT_FLOAT_EQ(f->getInfo()->getRageBar()->getScaleX(), 1);
}

TEST_F(FightRoleTest, EachBuffHasOneLoopPerCardAndHoldsItsPack) {
    FightRole* card = f->cardAt(11);
    card->doState("ST_TB", 1);
    card->doState("ST_HL", 1);
    // The loop of ST_TB is already running, so neither the number of loops nor the use count of
    // the pack may grow.
    card->doState("ST_TB", 1);
    EXPECT_EQ(childrenTagged(card, FightRole::kBuffTag), 2u);
    EXPECT_EQ(f->packs().count(kTB), 1);
    EXPECT_EQ(f->packs().count(kHL), 1);
    // Another card with the same buff shares the pack, loaded once.
    const std::size_t reads = AnimatePacker::getInstance()->getParseCount();
    // 7 turns the buff on just as 1 does; 0 turns it off.
    f->cardAt(12)->doState("ST_HL", 7);
    EXPECT_EQ(f->packs().count(kHL), 2);
    EXPECT_EQ(AnimatePacker::getInstance()->getParseCount(), reads);

    // Off takes that word's loop, not the first one tagged 128.
    card->doState("ST_HL", 0);
    ASSERT_EQ(childrenTagged(card, FightRole::kBuffTag), 1u);
    EXPECT_TRUE(card->hasBuffEffect(kTB));
    EXPECT_FALSE(card->hasBuffEffect(kHL));
    EXPECT_EQ(f->packs().count(kHL), 1);
    // A card without the loop drops nobody's use of the pack.
    f->cardAt(13)->doState("ST_HL", 0);
    // ST_HL is already off here. If a repeated 0 gave up a use again, card 12 would lose the pack
    // its loop still needs.
    card->doState("ST_HL", 0);
    EXPECT_EQ(f->packs().count(kHL), 1);
    EXPECT_TRUE(loaded(kHL));
    EXPECT_NE(f->cardAt(12)->getChildByTag(FightRole::kBuffTag), nullptr);
    // Card 12 is the last user, so the count falls from 1 to 0 and the pack is unloaded.
    f->cardAt(12)->doState("ST_HL", 0);
    EXPECT_FALSE(loaded(kHL));
    card->doState("ST_TB", 0);
    EXPECT_FALSE(loaded(kTB));
    // Every use taken in this test has been given back.
    EXPECT_EQ(f->packs().size(), 0u);
}

TEST_F(FightRoleTest, WordsShowOnTheCardAndGo) {
    struct Case {
        const char* word;
        const char* image;
        float lasts;
    };
    const Case cases[] = {{"FI_FJ", "fight/0010_0005.png", 1.9f}, {"FI_BJ", "fight/0010_0004.png", 1.2f},
                          {"FI_HB", "fight/0010_0008.png", 1.2f}, {"FI_DD", "fight/0010_0006.png", 1.3f},
                          {"FI_SB", "fight/0010_0009.png", 1.8f}};
    FightRole* card = f->cardAt(12);
    for (const Case& c : cases) {
        card->doState(c.word, 0);
        engine::Node* word = testsupport::findByText(card, std::string("image:") + c.image);
        ASSERT_NE(word, nullptr) << c.word;
        EXPECT_EQ(word->getPosition(), engine::Point(20, 25)) << c.word;
        // Waits until the word has gone before the next one is shown, measuring how long it
        // stayed. Each word has its own time, from 1.2 to 1.9 s.
        const float gone = gameTimeUntil([&] { return !testsupport::findByText(card, std::string("image:") + c.image); }, 5);
        EXPECT_NEAR(gone, c.lasts, 2 * frameGameTime()) << c.word;
    }
    // Unknown words change nothing and still refresh the panel.
    f->getInfo()->setGeneralInfo(card);
    card->setHp(10);
    card->doState("FI_NEW", 3);
    EXPECT_EQ(f->getInfo()->getHpLabel()->getString(), "10/1000");
    EXPECT_TRUE(harness().logContains("受攻击FI_NEW"));
}

TEST_F(FightRoleTest, ACardIsBuiltFromItsPlace) {
    FightRole* a = f->cardAt(11);
    EXPECT_EQ(a->getBack()->getImageName(), "fight/F_Back3.png");
    EXPECT_EQ(a->getPortrait()->getImageName(), "WJ/ZD/zs_p.jpg");
    EXPECT_EQ(a->getChildByTag(FightRole::kHpFrameTag)->getPosition(), engine::Point(0, -29));
    EXPECT_FLOAT_EQ(a->getChildByTag(FightRole::kHpFrameTag)->getScaleX(), 1);
    // In ordinary battles the bar starts full whatever the hp.
    EXPECT_FLOAT_EQ(a->getHpBar()->getScaleX(), 1);
    FightRole* b = f->cardAt(21);
    EXPECT_FLOAT_EQ(b->getChildByTag(FightRole::kHpFrameTag)->getScaleX(), 0.7f);
    EXPECT_EQ(dynamic_cast<engine::Sprite*>(b->getHpBar())->getImageName(), "fight/2.png");
    // A place without a card still has its FightRole, hidden and without children, so cardAt can
    // be used for it.
    EXPECT_FALSE(f->cardAt(14)->isVisible());
    EXPECT_EQ(f->cardAt(14)->getChildrenCount(), 0u);
    // A portrait name that is not bare is a missing picture.
    f->close(nullptr, 0);
    // `f` now points to the new battle; `a` and `b` belong to the closed one and must not be used
    // from here on.
    f = deliverBattle(battleBody(report({{"甲", 10, 10, 2, 1, "../../x"}}, {}, {})));
    // The portrait sprite exists even for a rejected name, so it can be asked for its image; the
    // name itself must not get into the path.
    EXPECT_EQ(f->cardAt(11)->getPortrait()->getImageName().find(".."), std::string::npos);
    EXPECT_FALSE(f->cardAt(11)->isInTextField(nullptr));
}

} // namespace
} // namespace fighttest
