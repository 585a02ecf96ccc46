// The story guides: the two heavenly-book talks of the campaign, the ten
// dormant ones in one table, the base-class singleton and the unused
// backdrop.
#include "game/guide/GuideTestSupport.h"

#include <functional>

#include "engine/sprites/Scale9Sprite.h"
#include "engine/sprites/Sprite.h"
#include "guide/CaseGuide.h"
#include "guide/TJGuideLayer.h"
#include "guide/TJGuideLayer1.h"
#include "guide/dormant/FlowerFriendGuideLayer.h"
#include "guide/dormant/FlowerGuideLayer.h"
#include "guide/dormant/FormationGuideLayer.h"
#include "guide/dormant/GeneralStoreGuildLayer.h"
#include "guide/dormant/GuideBackLayer.h"
#include "guide/dormant/NanDuGuideLayer.h"
#include "guide/dormant/PassGuideLayer.h"
#include "guide/dormant/TaofaGuildLayer.h"
#include "guide/dormant/TuPoGuideLayer.h"
#include "guide/dormant/WeiWangGuideLayer.h"
#include "guide/dormant/XunBaoGuideLayer.h"

namespace guidetest {
namespace {

// Drives guides through notifications and checks what they leave behind. Each guide is created,
// put on the main layer and advanced by posting ShowDuGuideMsg until the post after its last step
// takes it off again. Along the way the tests read its step, the places and visibility of its
// nodes, and the flags it writes to the GlobalData singleton. That singleton is shared by the
// guides, so a test sets the values it depends on first. Some effects show at once on the closing
// post, others only after one more harness frame.
class StoryGuideTest : public GuideTest {
protected:
    template <class Guide>
    Guide* open() {
        // A failed create is reported with EXPECT because gtest's fatal ASSERT macros cannot be
        // used in a function that returns a value. Callers therefore repeat the null check with
        // ASSERT_NE before using the pointer.
        Guide* guide = CaseGuide::create<Guide>();
        EXPECT_NE(guide, nullptr);
        if (guide) GameLayerManager::addTopLayer(guide);
        return guide;
    }
    // False for null and for a guide with another parent or none. On a closed guide, ask before
    // stepping another frame, since it reads the guide itself.
    static bool onMain(const engine::Node* guide) { return guide && guide->getParent() == GameLayerManager::getMainLayer(); }
};

TEST_F(StoryGuideTest, TheUsableBookTalkEndsOnTheFourthPost) {
    GlobalData* data = GlobalData::Instance();
    // A start value other than 1 proves that opening the guide resets the step.
    data->setguideStep(12);
    data->setIsTJSBGuide(1);
    TJGuideLayer1* guide = open<TJGuideLayer1>();
    ASSERT_NE(guide, nullptr);
    EXPECT_EQ(data->getguideStep(), 1);
    EXPECT_EQ(data->getIsFlowerGuide(), 1);
    EXPECT_EQ(guide->getStep(), 1);
    EXPECT_TRUE(guide->isTyping());
    EXPECT_FALSE(shown(guide->getFrame()));
    EXPECT_EQ(guide->getFrame()->getPosition(), at(62, -150));
    // Posts 1 to 3 lead from step 1 to step 4. The frame only shows once the text is typed out, so
    // typeOut comes before its check in each round.
    for (int posts = 1; posts <= 3; ++posts) {
        typeOut(guide);
        EXPECT_TRUE(shown(guide->getFrame()));
        post("ShowDuGuideMsg");
        EXPECT_TRUE(onMain(guide)) << posts;
    }
    // Three typed steps: the maid moved right 60 points each.
    EXPECT_FLOAT_EQ(guide->getPortrait()->getPositionX(), middle().x + 110);
    // Step 4 says nothing and is open at once.
    EXPECT_EQ(guide->getStep(), 4);
    EXPECT_FALSE(shown(guide->getPortrait()));
    EXPECT_FALSE(shown(guide->getSpeechBox()));
    EXPECT_EQ(guide->getLabel()->getString(), "");
    EXPECT_TRUE(guide->isPassThrough());
    EXPECT_EQ(guide->getFrame()->getPosition(), at(60, -130));
    // The fourth post closes the guide. Both flags drop to 0 right away, while guideStep is read
    // only after the next frame.
    post("ShowDuGuideMsg");
    EXPECT_FALSE(onMain(guide));
    EXPECT_EQ(data->getIsFlowerGuide(), 0);
    EXPECT_EQ(data->getIsTJSBGuide(), 0);
    harness().stepFrames(1);
    EXPECT_EQ(data->getguideStep(), 0);
}

TEST_F(StoryGuideTest, TheSpentBookTalkEndsOnTheThirdPostWithItsArrowTurnedOnStep2) {
    TJGuideLayer* guide = open<TJGuideLayer>();
    ASSERT_NE(guide, nullptr);
    EXPECT_FLOAT_EQ(guide->getArrow()->getRotation(), 0);
    post("ShowDuGuideMsg");
    // A post while typing starts the next text from its first character.
    harness().stepFrames(6);
    EXPECT_EQ(characters(guide->getLabel()->getString()), 1u);
    // The same frame node serves the later steps, so this pointer also sees the move checked after
    // the next post.
    const engine::Scale9Sprite* frame = guide->getFrame();
    EXPECT_EQ(frame->getPosition(), at(138, 216));
    EXPECT_FLOAT_EQ(guide->getArrow()->getRotation(), 180);
    // Half the height below the frame's position is its lower edge: the half-turned arrow sits
    // beneath the frame on this step.
    EXPECT_LT(guide->getArrow()->getPositionY(), frame->getPositionY() - frame->getContentSize().height / 2);
    post("ShowDuGuideMsg");
    EXPECT_FLOAT_EQ(guide->getArrow()->getRotation(), 0);
    EXPECT_EQ(frame->getPosition(), at(-62, -150));
    EXPECT_TRUE(onMain(guide));
    post("ShowDuGuideMsg");
    EXPECT_FALSE(onMain(guide));
}

TEST_F(StoryGuideTest, ShowGuidBringsBackHiddenNodes) {
    TJGuideLayer1* guide = open<TJGuideLayer1>();
    ASSERT_NE(guide, nullptr);
    // Hidden first, so that only the ShowGuid post can account for the nodes being visible below.
    guide->hideAllNode();
    post("ShowGuid");
    // The getters return different node classes; the casts give the braced list the single element
    // type it needs.
    for (const engine::Node* n : {static_cast<const engine::Node*>(guide->getPortrait()),
                                  static_cast<const engine::Node*>(guide->getLabel()),
                                  static_cast<const engine::Node*>(guide->getArrow())})
        EXPECT_TRUE(shown(n));
}

// Flags the dormant guides set and reset: -1 leaves the starting 7.
struct Flags {
    int flower = -1, pass = -1, newGuide = -1, hardModel = -1;
};

void expectFlags(const Flags& want, const char* when) {
    GlobalData* d = GlobalData::Instance();
    // {.flower = 1} expects flower to be 1 and the other three still 7, while an explicit 0 is
    // compared as 0.
    auto value = [](int w) { return w < 0 ? 7 : w; };
    EXPECT_EQ(d->getIsFlowerGuide(), value(want.flower)) << when;
    EXPECT_EQ(d->getpassStep(), value(want.pass)) << when;
    EXPECT_EQ(d->getIsNewGuide(), value(want.newGuide)) << when;
    EXPECT_EQ(d->getIsHardModel(), value(want.hardModel)) << when;
}

// One loop runs every row, so a new guide needs only a row with its step count, first frame
// position and flags.
TEST_F(StoryGuideTest, TheDormantGuidesStepAndEnd) {
    const struct {
        const char* name;
        std::function<CaseGuide*()> make;
        // Also the number of posts until the guide closes: with 8, seven posts reach step 8 and
        // the eighth removes it; with 1, the first post does.
        int steps;
        float dx, dy;  // step 1's frame
        // Both are compared with the starting 7, not with each other: a flag set at the start must
        // be named again in atEnd.
        Flags atStart, atEnd;
        // True when the closing post itself sets guideStep to 0; otherwise it stays 1 until the
        // next frame.
        bool clearsGuideStep;
    } cases[] = {
        {"FlowerFriendGuideLayer", [] { return CaseGuide::create<FlowerFriendGuideLayer>(); }, 1, 42, 153, {.flower = 1},
         {.flower = 0}, false},
        {"FlowerGuideLayer", [] { return CaseGuide::create<FlowerGuideLayer>(); }, 2, -60, 183, {.flower = 1},
         {.flower = 0}, false},
        {"GeneralStoreGuildLayer", [] { return CaseGuide::create<GeneralStoreGuildLayer>(); }, 1, 126, -213, {},
         {.pass = 0}, false},
        {"PassGuideLayer", [] { return CaseGuide::create<PassGuideLayer>(); }, 2, 140, 140, {.pass = 1}, {.pass = 0},
         false},
        {"XunBaoGuideLayer", [] { return CaseGuide::create<XunBaoGuideLayer>(); }, 3, 73, -213, {}, {}, true},
        {"WeiWangGuideLayer", [] { return CaseGuide::create<WeiWangGuideLayer>(); }, 8, 55, -145, {}, {}, true},
        {"TuPoGuideLayer", [] { return CaseGuide::create<TuPoGuideLayer>(); }, 6, 0, -145, {.newGuide = 1},
         {.newGuide = 0}, true},
        {"NanDuGuideLayer", [] { return CaseGuide::create<NanDuGuideLayer>(); }, 2, -76, -213, {.hardModel = 1},
         {.hardModel = 0}, true},
        {"FormationGuideLayer", [] { return CaseGuide::create<FormationGuideLayer>(); }, 4, 100, -5, {}, {}, false},
        {"TaofaGuildLayer", [] { return CaseGuide::create<TaofaGuildLayer>(); }, 3, 102, 22, {}, {.pass = 0}, false},
    };
    GlobalData* d = GlobalData::Instance();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Repeated for every row because the previous guide leaves its own values in GlobalData. 7
        // differs from the 0 and 1 that guides write, so an untouched flag can be told from a
        // written one.
        d->setIsFlowerGuide(7);
        d->setpassStep(7);
        d->setIsNewGuide(7);
        d->setIsHardModel(7);
        d->setguideStep(7);
        CaseGuide* guide = c.make();
        // A failure here ends the whole test, so the remaining rows do not run.
        ASSERT_NE(guide, nullptr);
        EXPECT_EQ(guide->typeName(), c.name);
        GameLayerManager::addTopLayer(guide);
        EXPECT_EQ(d->getguideStep(), 1);
        expectFlags(c.atStart, "at start");
        EXPECT_EQ(guide->getFrame()->getPosition(), at(c.dx, c.dy));
        for (int step = 2; step <= c.steps; ++step) {
            post("ShowDuGuideMsg");
            EXPECT_EQ(guide->getStep(), step);
        }
        EXPECT_TRUE(onMain(guide));
        post("ShowDuGuideMsg");
        EXPECT_FALSE(onMain(guide));
        expectFlags(c.atEnd, "at the end");
        EXPECT_EQ(d->getguideStep(), c.clearsGuideStep ? 0 : 1);
        // Finishes the closed guide's frame before the next row; by then guideStep is 0 whichever
        // way the row ended.
        harness().stepFrames(1);
        EXPECT_EQ(d->getguideStep(), 0);
    }
}

TEST_F(StoryGuideTest, DormantStepsOfTheirOwnKind) {
    // The money tree's steps 2 and 3 mark the same control.
    XunBaoGuideLayer* money = open<XunBaoGuideLayer>();
    ASSERT_NE(money, nullptr);
    post("ShowDuGuideMsg");
    // Copied by value, because the comparison must survive whatever the next post does to the
    // frame.
    const engine::Point second = money->getFrame()->getPosition();
    const float arrowY = money->getArrow()->getPositionY();
    post("ShowDuGuideMsg");
    EXPECT_EQ(money->getFrame()->getPosition(), second);
    EXPECT_FLOAT_EQ(money->getArrow()->getPositionY(), arrowY);
    // 170 / 2 + 30 puts the arrow 115 points above the frame's position.
    EXPECT_FLOAT_EQ(arrowY, second.y + 170.0f / 2 + 30);
    // A guide left open would step along with the posts meant for the next one.
    money->removeFromParentAndCleanup(true);

    // The break-through's steps 4 and 5 hide the label too; 6 shows it.
    TuPoGuideLayer* tupo = open<TuPoGuideLayer>();
    ASSERT_NE(tupo, nullptr);
    // Three posts from step 1 reach step 4; the two further down pass step 5 and stop on 6, the
    // last step, where one more would close the guide.
    for (int i = 0; i < 3; ++i) post("ShowDuGuideMsg");
    EXPECT_FALSE(shown(tupo->getLabel()));
    EXPECT_FALSE(shown(tupo->getPortrait()));
    post("ShowDuGuideMsg");
    post("ShowDuGuideMsg");
    EXPECT_TRUE(shown(tupo->getLabel()));
    EXPECT_TRUE(shown(tupo->getSpeechBox()));
    tupo->removeFromParentAndCleanup(true);

    // The formation talk drops label and box 15 points first.
    FormationGuideLayer* formation = open<FormationGuideLayer>();
    ASSERT_NE(formation, nullptr);
    // Read before any post, so the offset belongs to step 1: 45 points below the middle in all.
    EXPECT_FLOAT_EQ(formation->getSpeechBox()->getPositionY(), middle().y - 30 - 15);
}

TEST_F(StoryGuideTest, EveryCharacterTakesOneTickSpacesToo) {
    FlowerFriendGuideLayer* guide = open<FlowerFriendGuideLayer>();
    ASSERT_NE(guide, nullptr);
    const std::vector<std::string> texts = typedTexts(guide);
    const std::string& text = texts.back();
    // Guards the test's purpose: without a run of spaces in the text, the counts below would say
    // nothing about spaces.
    ASSERT_NE(text.find("   "), std::string::npos);
    // The extra entry is the text before the first character: five characters would give six
    // entries, with entry i holding i characters.
    EXPECT_EQ(texts.size(), characters(text) + 1);
    for (std::size_t i = 1; i < texts.size(); ++i) EXPECT_EQ(characters(texts[i]), i);
}

TEST_F(StoryGuideTest, TheBaseGuideShowsNothingAndIsForgottenWhenItGoes) {
    CaseGuide* base = CaseGuide::getInstance();
    ASSERT_NE(base, nullptr);
    // While the first guide lives, a second call returns it instead of building another.
    EXPECT_EQ(CaseGuide::getInstance(), base);
    EXPECT_EQ(base->getStep(), 1);
    EXPECT_FALSE(base->isTyping());
    EXPECT_EQ(GlobalData::Instance()->getguideStep(), 1);
    // Never added: the frame's end lets it go, and a new one comes next.
    harness().stepFrames(1);
    // From here on base must not be used. The new pointer is not compared with it, since a new
    // object may get the same address.
    EXPECT_EQ(GlobalData::Instance()->getguideStep(), 0);
    CaseGuide* next = CaseGuide::getInstance();
    ASSERT_NE(next, nullptr);
    // Being on the main layer keeps this one beyond the frame's end, unlike the first.
    GameLayerManager::addTopLayer(next);
    post("ShowDuGuideMsg");
    EXPECT_EQ(next->getStep(), 2);
    EXPECT_TRUE(onMain(next));
    next->removeFromParentAndCleanup(true);
    harness().stepFrames(1);
    // After removal and a frame, the call has to build a fresh guide rather than hand back the one
    // that went.
    EXPECT_NE(CaseGuide::getInstance(), nullptr);
}

TEST_F(StoryGuideTest, TheBackdropHoldsTheMaidAndAnEmptyLabel) {
    GuideBackLayer* back = GuideBackLayer::create();
    ASSERT_NE(back, nullptr);
    // The text given here must not reach the label, which is still empty afterwards.
    back->setLayerInfo(engine::String::create("x"));
    ASSERT_NE(back->getLabel(), nullptr);
    EXPECT_EQ(back->getLabel()->getString(), "");
    // Counts the nodes below the backdrop that carry this image; exactly one rules out both a
    // missing and a doubled picture.
    EXPECT_EQ(testsupport::findAll(back, [](const engine::Node* n) { return n->queryText() == "image:MainView/0017_0000.png"; })
                  .size(),
              1u);
}

} // namespace
} // namespace guidetest
