/*
 * Checks how animation packs are parsed, loaded, shared and freed, and what sprites and actions
 * the packer builds from them. The fixture writes a sprite sheet and a pack into the harness
 * folder, so a test drives the real path from XML to sprite frame cache to animation cache to
 * running sprite. The packer is a singleton whose loaded packs and parse count outlive a single
 * test, so teardown frees the packs and the parse count is compared with its value at the start of
 * the test. Playback is observed by stepping the harness clock and reading the name of the frame
 * shown.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/BareSceneTest.h"
#include "base/AnimatePacker.h"
#include "engine/actions/Animate.h"
#include "engine/actions/CallFuncActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/Sequence.h"
#include "engine/platform/MessageBox.h"
#include "engine/sprites/Animation.h"
#include "engine/sprites/AnimationCache.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/SpriteFrame.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "ui/AnimationHelper.h"

using namespace engine;

namespace {

// Builds one animation record. The flips text goes in unescaped between the delay and the frames,
// so a test can pass malformed values such as "yes"; std::to_string writes 0.1 as 0.100000.
std::string animationXml(const std::string& name, float delay, const std::vector<std::string>& frames,
                         const std::string& flips = "") {
    std::string s = "  <animation>\n    <name>" + name + "</name>\n    <delay>" + std::to_string(delay) + "</delay>\n" + flips;
    for (const std::string& f : frames) s += "    <spriteFrame>" + f + "</spriteFrame>\n";
    return s + "  </animation>\n";
}

// The animations text is pasted in as it is, which lets a test put stray elements between the
// records.
std::string packXml(const std::vector<std::string>& sheets, const std::string& animations) {
    std::string s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<pack>\n";
    for (const std::string& sh : sheets) s += "  <plist>" + sh + "</plist>\n";
    return s + animations + "</pack>\n";
}

class AnimatePackerTest : public testsupport::BareSceneTest {
protected:
    // The base setup runs first because it prepares the harness that putSheet and put write into.
    // Writing the files does not load them: a test that needs the pack calls loadAnimations
    // itself.
    void SetUp() override {
        BareSceneTest::SetUp();
        packer = Singleton<AnimatePacker>::getInstance();
        putSheet("fight/fx.plist", "fx.png", {"fx_00.png", "fx_01.png", "fx_02.png"}, 10, 12);
        // "hit" plays the three frames in order with a horizontal flip. "gap" names a frame that
        // the sheet lacks and has no flip elements, so it covers both skipped frames and default
        // flips.
        put("fight/fx.xml",
            packXml({"fx.plist"}, animationXml("hit", 0.1f, {"fx_00.png", "fx_01.png", "fx_02.png"},
                                               "    <flipX>true</flipX>\n    <flipY>false</flipY>\n") +
                                      animationXml("gap", 0.2f, {"fx_02.png", "missing.png", "fx_00.png"})));
    }
    void TearDown() override {
        // The names are copied before the loop because freeAnimations changes the set of loaded
        // packs while the loop runs. Packs left loaded here would reach the next test through the
        // singleton.
        std::vector<std::string> loaded = packer->getLoadedPacks();
        for (const std::string& p : loaded) packer->freeAnimations(p);
        BareSceneTest::TearDown();
    }
    AnimatePacker* packer = nullptr;
};

TEST_F(AnimatePackerTest, PackReaderTakesSheetsAndRecordsInOrder) {
    // The stray name comes before any record and is dropped. The stray frame f3 comes after "one"
    // has closed and still joins it, since a frame goes to the latest record begun. A flip needs
    // the text "true", so "yes" leaves flipX false. The last three delays are negative, beyond the
    // range of a float, and not a number.
    const std::string xml = packXml({"a.plist", "sub/b.plist"},
                                    "<name>before any animation</name>" +
                                        animationXml("one", 0.25f, {"f1", "f2"}, "<flipY>true</flipY><flipX>yes</flipX>") +
                                        "<other><spriteFrame>f3</spriteFrame></other>" + animationXml("two", -1, {}) +
                                        "<animation><delay>1e99</delay></animation><animation><delay>nan</delay></animation>");
    AnimatePacker::Pack pack;
    ASSERT_TRUE(AnimatePacker::parsePack(xml.data(), xml.size(), pack));
    EXPECT_EQ(pack.sheets, (std::vector<std::string>{"a.plist", "sub/b.plist"}));
    ASSERT_EQ(pack.animations.size(), 4u);
    EXPECT_EQ(pack.animations[0].name, "one");
    EXPECT_FLOAT_EQ(pack.animations[0].delay, 0.25f);
    EXPECT_FALSE(pack.animations[0].flipX);
    EXPECT_TRUE(pack.animations[0].flipY);
    EXPECT_EQ(pack.animations[0].frames, (std::vector<std::string>{"f1", "f2", "f3"}));
    // Delays that are no usable number of seconds count as 0.
    for (std::size_t i = 1; i < 4; ++i) EXPECT_EQ(pack.animations[i].delay, 0.0f) << i;
    EXPECT_EQ(AnimatePacker::sheetPath("fight/ptgj/x.xml", "s.plist"), "fight/ptgj/s.plist");
    EXPECT_EQ(AnimatePacker::sheetPath("x.xml", "s.plist"), "s.plist");

    // The unclosed element makes the parse fail, but the sheet read before that point stays in the
    // pack. A caller must therefore go by the return value and not by whether the pack is empty.
    const std::string broken = "<pack><plist>a.plist</plist><animation><name>n</name><oops></pack>";
    AnimatePacker::Pack partial;
    EXPECT_FALSE(AnimatePacker::parsePack(broken.data(), broken.size(), partial));
    EXPECT_EQ(partial.sheets.size(), 1u);
}

TEST_F(AnimatePackerTest, LoadingTwiceReadsOnceAndFreeingUnloads) {
    // Counts are taken relative to this value because earlier tests have already made the
    // singleton parse packs.
    std::size_t reads = packer->getParseCount();
    packer->loadAnimations("fight/fx.xml");
    packer->loadAnimations("fight/fx.xml");
    EXPECT_EQ(packer->getParseCount(), reads + 1);
    EXPECT_TRUE(packer->isLoaded("fight/fx.xml"));
    EXPECT_NE(SpriteFrameCache::getInstance()->findSpriteFrame("fx_01.png"), nullptr);
    Animation* hit = AnimationCache::getInstance()->animationByName("hit");
    ASSERT_NE(hit, nullptr);
    EXPECT_EQ(hit->getFrames().size(), 3u);
    EXPECT_FLOAT_EQ(hit->getDelayPerUnit(), 0.1f);
    // Frames the sheets do not hold are skipped.
    ASSERT_NE(AnimationCache::getInstance()->animationByName("gap"), nullptr);
    EXPECT_EQ(AnimationCache::getInstance()->animationByName("gap")->getFrames().size(), 2u);

    // Freeing undoes the whole load: the sheet's frames, the cached animations and the packer's
    // own records go together, so a later load has to parse the file again.
    packer->freeAnimations("fight/fx.xml");
    EXPECT_FALSE(packer->isLoaded("fight/fx.xml"));
    EXPECT_EQ(SpriteFrameCache::getInstance()->findSpriteFrame("fx_01.png"), nullptr);
    EXPECT_EQ(AnimationCache::getInstance()->animationByName("hit"), nullptr);
    EXPECT_EQ(packer->getRecord("hit"), nullptr);
    EXPECT_EQ(packer->getAnimate("hit"), nullptr);
    packer->freeAnimations("fight/fx.xml");  // not loaded: nothing

    packer->loadAnimations("fight/fx.xml");
    EXPECT_EQ(packer->getParseCount(), reads + 2);
    EXPECT_NE(packer->getAnimate("hit"), nullptr);

    // A missing or broken pack loads nothing and is tried again next time.
    packer->loadAnimations("fight/none.xml");
    EXPECT_FALSE(packer->isLoaded("fight/none.xml"));
    // The sheet is valid and the record has a name, but the closing tags are absent, so nothing of
    // this pack may become visible even though part of it could be read.
    put("fight/bad.xml", "<pack><plist>fx.plist</plist><animation><name>bad</name>");
    packer->loadAnimations("fight/bad.xml");
    EXPECT_FALSE(packer->isLoaded("fight/bad.xml"));
    EXPECT_EQ(packer->getAnimate("bad"), nullptr);
}

TEST_F(AnimatePackerTest, FreeingAPackKeepsNamesALaterPackTookOver) {
    putSheet("fx2/b.plist", "b.png", {"b_00.png"}, 5, 5);
    // Both packs define "hit". The one loaded later wins, so the delay becomes 0.3 instead of 0.1.
    // Freeing the first pack then drops "gap", which it still owns, and leaves "hit" until the
    // second pack is freed.
    put("fx2/b.xml", packXml({"b.plist"}, animationXml("hit", 0.3f, {"b_00.png"}) + animationXml("own", 0.1f, {"b_00.png"})));
    packer->loadAnimations("fight/fx.xml");
    packer->loadAnimations("fx2/b.xml");
    ASSERT_NE(packer->getRecord("hit"), nullptr);
    EXPECT_FLOAT_EQ(packer->getRecord("hit")->delay, 0.3f);
    packer->freeAnimations("fight/fx.xml");
    EXPECT_NE(packer->getAnimate("hit"), nullptr);
    EXPECT_EQ(packer->getAnimate("gap"), nullptr);
    packer->freeAnimations("fx2/b.xml");
    EXPECT_EQ(packer->getAnimate("hit"), nullptr);
    EXPECT_EQ(packer->getAnimate("own"), nullptr);
}

TEST_F(AnimatePackerTest, FlipsReachTheSpriteAndTheSequence) {
    packer->loadAnimations("fight/fx.xml");
    // This variant returns a still sprite: it shows the first frame with the flips applied, and no
    // action runs on it.
    Sprite* sprite = packer->getAnimateSprite("hit");
    ASSERT_NE(sprite, nullptr);
    EXPECT_TRUE(sprite->isFlipX());
    EXPECT_FALSE(sprite->isFlipY());
    EXPECT_EQ(sprite->getAnchorPoint(), Point(0.5f, 0.5f));
    EXPECT_EQ(sprite->getImageName(), "fx_00.png");
    EXPECT_EQ(sprite->numberOfRunningActions(), 0u);
    Sprite* plain = packer->getAnimateSprite("gap");
    ASSERT_NE(plain, nullptr);
    EXPECT_FALSE(plain->isFlipX());
    EXPECT_EQ(plain->getImageName(), "fx_02.png");

    // The flips come before the animation as instant actions, so one frame of stepping is enough
    // to see them on a sprite that the packer did not create.
    auto* seq = dynamic_cast<Sequence*>(packer->getSequence("hit"));
    ASSERT_NE(seq, nullptr);
    ASSERT_EQ(seq->getActionCount(), 3u);
    ASSERT_NE(dynamic_cast<FlipX*>(seq->getActionAt(0)), nullptr);
    ASSERT_NE(dynamic_cast<FlipY*>(seq->getActionAt(1)), nullptr);
    EXPECT_NE(dynamic_cast<Animate*>(seq->getActionAt(2)), nullptr);
    Sprite* target = Sprite::create();
    h.scene()->addChild(target);
    target->runAction(seq);
    h.stepFrames(1);
    EXPECT_TRUE(target->isFlipX());
    EXPECT_FALSE(target->isFlipY());
}

TEST_F(AnimatePackerTest, LoopsPlayForwardOrForwardThenBackward) {
    packer->loadAnimations("fight/fx.xml");
    auto sample = [&](Sprite* s) {
        h.scene()->addChild(s);
        std::string seen;
        // Half a frame's time moves the samples to the middle of each 0.1 s frame, away from the
        // moments when the picture changes. Character 4 of "fx_01.png" is the digit that tells the
        // frames apart.
        h.step(0.05f);
        for (int i = 0; i < 8; ++i) {
            seen += s->getImageName().substr(4, 1);
            h.step(0.1f);
        }
        s->removeFromParent();
        return seen;
    };
    Sprite* loop = packer->getAnimateSpriteLoop("hit", false);
    ASSERT_NE(loop, nullptr);
    EXPECT_EQ(sample(loop), "01201201");
    Sprite* pingPong = packer->getAnimateSpriteLoop("hit", true);
    ASSERT_NE(pingPong, nullptr);
    // The backward run starts by repeating the last frame, and the next forward run repeats the
    // first: 0 1 2, then 2 1 0, then 0 1.
    EXPECT_EQ(sample(pingPong), "01221001");
}

TEST_F(AnimatePackerTest, OnceThenTheGivenActionAndTheLastFrameStays) {
    packer->loadAnimations("fight/fx.xml");
    // Three frames of 0.1 s last 0.3 s, so the sprite is still in the scene at 0.2 s and has
    // removed itself by 0.4 s.
    Sprite* s = packer->getAnimateSpriteEx("hit", RemoveSelf::create());
    ASSERT_NE(s, nullptr);
    s->retain();  // to look at it after it removed itself
    h.scene()->addChild(s);
    h.step(0.2f);
    EXPECT_EQ(s->getParent(), h.scene());
    h.step(0.2f);
    EXPECT_EQ(s->getParent(), nullptr);
    s->release();

    // With no follow-up action the animation simply ends after 0.3 s. The sprite keeps the last
    // frame instead of going back to the first.
    Sprite* t = packer->getAnimateSpriteEx("hit", nullptr);
    ASSERT_NE(t, nullptr);
    h.scene()->addChild(t);
    h.step(0.5f);
    EXPECT_EQ(t->getImageName(), "fx_02.png");
    EXPECT_EQ(t->numberOfRunningActions(), 0u);
}

TEST_F(AnimatePackerTest, UnknownNamesGiveNullEverywhere) {
    packer->loadAnimations("fight/fx.xml");
    EXPECT_EQ(packer->getAnimate("nope"), nullptr);
    EXPECT_EQ(packer->getAnimateSprite("nope"), nullptr);
    EXPECT_EQ(packer->getAnimateSpriteLoop("nope", true), nullptr);
    EXPECT_EQ(packer->getAnimateSpriteEx("nope", nullptr), nullptr);
    EXPECT_EQ(packer->getSequence("nope"), nullptr);
}

TEST_F(AnimatePackerTest, SequencesOfFewerThanTwoActionsAssert) {
    FiniteTimeAction* a = Show::create();
    FiniteTimeAction* b = Hide::create();
    // The argument list ends with a null pointer. The three actions end up in one flat sequence,
    // not in nested pairs.
    auto* chained = dynamic_cast<Sequence*>(packer->createSequence(a, b, Show::create(), nullptr));
    ASSERT_NE(chained, nullptr);
    EXPECT_EQ(chained->getActionCount(), 3u);
    EXPECT_EQ(chained->getActionAt(0), a);
    EXPECT_TRUE(MessageBox::records().empty());

    // One action is handed back unwrapped and a null array gives null. Both calls also report an
    // assert, which the harness records as a message box, hence the two records.
    Array* one = Array::create();
    one->addObject(a);
    EXPECT_EQ(packer->createSequence(one), a);
    EXPECT_EQ(packer->createSequence(static_cast<Array*>(nullptr)), nullptr);
    auto boxes = MessageBox::records();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].title, "Assert error");
    EXPECT_EQ(boxes[0].message, "Classes/base/AnimatePacker function:createSequence line:336");
}

TEST_F(AnimatePackerTest, HelperBuildsAnimationsFromFrameNamesOrFiles) {
    packer->loadAnimations("fight/fx.xml");
    // The order of the names decides the order of the frames, whatever their order in the sheet.
    Array* names = Array::create();
    for (const char* n : {"fx_02.png", "fx_00.png"}) names->addObject(String::create(n));
    Animation* byName = AnimationHelper::createWithFrameArray(names, 0.5f);
    ASSERT_NE(byName, nullptr);
    ASSERT_EQ(byName->getFrames().size(), 2u);
    EXPECT_EQ(byName->getFrames()[0]->getName(), "fx_02.png");
    EXPECT_FLOAT_EQ(byName->getDelayPerUnit(), 0.5f);

    // Here the entry is a picture file and not a frame name, so the whole sheet picture becomes a
    // single frame.
    Array* files = Array::create();
    files->addObject(String::create("fight/fx.png"));
    Animation* byFile = AnimationHelper::createWithFileArray(files, 0.1f);
    ASSERT_NE(byFile, nullptr);
    EXPECT_EQ(byFile->getFrames().size(), 1u);
    EXPECT_EQ(AnimationHelper::createWithFrameArray(nullptr, 1), nullptr);
}

} // namespace
