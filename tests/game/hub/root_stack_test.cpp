// The root screen stack: covering and uncovering, overlays, the assert boxes,
// and the sound effects rules.
#include "support/OfflineHubTest.h"

namespace {

using testsupport::OfflineHubTest;
using testsupport::ProbeScreen;

// Fixture for the root stack tests. SetUp starts the scene on top of the offline harness, so the
// tests built on it begin with a live GameLayerManager and an empty main layer. They push
// ProbeScreens, which count their enters, exits and timer ticks, and read those counters back
// after each stack operation.
class RootStackTest : public OfflineHubTest {
protected:
    void SetUp() override {
        OfflineHubTest::SetUp();
        startScene();
    }
    // The returned pointer is borrowed: the screen sits in the main layer once added. A test must
    // not read a screen through it after removing that screen from the stack.
    static ProbeScreen* push(int msgId = 0, bool full = true) {
        ProbeScreen* s = ProbeScreen::create(msgId, full);
        GameLayerManager::addLayer(s);
        return s;
    }
};

// Traces one cover and uncover. Screen a goes from one enter and no exit to one exit when b covers
// it, then to a second enter when b is removed, with its exit count still at 1.
TEST_F(RootStackTest, PushingCoversTheScreenBelowAndPoppingUncoversIt) {
    ProbeScreen* a = push(11090);
    EXPECT_EQ(a->enters, 1);
    EXPECT_EQ(SocketDataAndLoad::findMsgObj(11090), a);

    ProbeScreen* b = push();
    EXPECT_EQ(a->exits, 1);
    EXPECT_FALSE(a->isRunning());
    // Covering stops a screen without detaching it. It stays a child of the main layer, which is
    // what lets the removal of b bring the same object back.
    EXPECT_EQ(a->getParent(), mainLayer());
    // The message lookup follows the running state: a covered screen is no longer found under its
    // id, and is found again once uncovered.
    EXPECT_EQ(SocketDataAndLoad::findMsgObj(11090), nullptr);
    EXPECT_EQ(GameLayerManager::getTopLayer(), b);
    EXPECT_EQ(GameLayerManager::getInstance()->getTopFullLayer(), b);
    // A covered screen's timers stop.
    harness().step(0.5f);
    // The count is taken after one step has already passed under cover, so the next step must
    // leave it unchanged. It is also the baseline for the check that the timers run again at the
    // end.
    const int ticks = a->ticks;
    harness().step(0.5f);
    EXPECT_EQ(a->ticks, ticks);

    GameLayerManager::removeLayer(b);
    EXPECT_EQ(a->enters, 2);
    EXPECT_EQ(a->exits, 1);
    EXPECT_TRUE(a->isRunning());
    EXPECT_EQ(SocketDataAndLoad::findMsgObj(11090), a);
    EXPECT_EQ(GameLayerManager::getInstance()->getTopFullLayer(), a);
    harness().step(0.5f);
    EXPECT_GT(a->ticks, ticks);
}

// By the time b is removed, a was stopped by b and b by c. Since c still covers the stack, a must
// not be entered here: its counters stay at one enter and one exit until c goes too.
TEST_F(RootStackTest, RemovingAScreenInTheMiddleLeavesTheOthersAlone) {
    ProbeScreen* a = push();
    ProbeScreen* b = push();
    ProbeScreen* c = push();
    GameLayerManager::removeLayer(b);
    EXPECT_EQ(a->enters, 1);
    EXPECT_EQ(a->exits, 1);
    EXPECT_EQ(c->exits, 0);
    EXPECT_TRUE(c->isRunning());
    EXPECT_EQ(mainLayer()->getChildrenCount(), 2u);
    // Popping the top now uncovers a.
    GameLayerManager::removeToplayer();
    EXPECT_TRUE(a->isRunning());
    EXPECT_EQ(a->enters, 2);
}

// With full set to false the screen below keeps running and loses its touch input. Removing the
// partial screen gives the input back, and no exit is counted at any point.
TEST_F(RootStackTest, APartialScreenOnlySwitchesInputBelowOff) {
    ProbeScreen* a = push();
    ProbeScreen* half = push(0, false);
    EXPECT_TRUE(a->isRunning());
    EXPECT_FALSE(a->getGameLayerTouch());
    GameLayerManager::removeLayer(half);
    EXPECT_TRUE(a->getGameLayerTouch());
    EXPECT_EQ(a->exits, 0);
}

// The counterpart of the partial screen case. Here the screen switched its own input off before
// being covered, so uncovering has to restore that earlier state and must not simply turn input
// on.
TEST_F(RootStackTest, AScreenCoveredWithItsInputOffStaysOffWhenUncovered) {
    ProbeScreen* a = push();
    a->setGameLayerTouch(false);
    ProbeScreen* b = push();
    GameLayerManager::removeLayer(b);
    EXPECT_TRUE(a->isRunning());
    EXPECT_FALSE(a->getGameLayerTouch());
}

TEST_F(RootStackTest, OverlaysTakeNoPartInTheBookkeeping) {
    ProbeScreen* a = push();
    engine::Node* overlay = engine::Node::create();
    overlay->setZOrder(3);
    GameLayerManager::addTopLayer(overlay);
    // Added without a z argument, the node keeps the order it set itself, 3. The guide below
    // passes 1 and gets 1.
    EXPECT_EQ(overlay->getZOrder(), 3);
    EXPECT_TRUE(a->isRunning());
    EXPECT_EQ(GameLayerManager::getTopLayer(), nullptr);  // the top is not a GameLayer

    engine::Node* guide = engine::Node::create();
    GameLayerManager::addTopLayer(guide, 1);
    EXPECT_EQ(guide->getZOrder(), 1);
    EXPECT_EQ(a->exits, 0);

    // Three children go at once: the screen and two overlays. The record of the top full screen
    // must be cleared with them, or it would still name a screen that has left the stack.
    GameLayerManager::removeAllChild();
    EXPECT_EQ(mainLayer()->getChildrenCount(), 0u);
    EXPECT_EQ(GameLayerManager::getInstance()->getTopFullLayer(), nullptr);
}

// An empty stack is an ordinary state and stays silent. This differs from a missing manager, where
// the same call puts up an assert box.
TEST_F(RootStackTest, RemovingTheTopOfAnEmptyStackDoesNothing) {
    GameLayerManager::removeToplayer();
    EXPECT_EQ(mainLayer()->getChildrenCount(), 0u);
    EXPECT_TRUE(assertBoxes().empty());
}

// Uses the base fixture directly, because RootStackTest would already have started the scene and
// with it the manager.
TEST_F(OfflineHubTest, WithoutTheManagerEveryStackOperationShowsTheAssertBox) {
    startHarness(testsupport::HarnessOptions());
    ASSERT_EQ(GameLayerManager::getInstance(), nullptr);
    ProbeScreen* s = ProbeScreen::create();
    GameLayerManager::addLayer(s);
    GameLayerManager::removeLayer(s);
    GameLayerManager::removeToplayer();
    // The boxes are compared in call order and as whole strings, so the path and the line number
    // in each text are part of the expected result. The two getters come after this comparison, so
    // just their null results are checked.
    EXPECT_EQ(assertBoxes(), (std::vector<std::string>{
                                 "jni/../../../Classes/GameLayerManager function:addLayer line:214",
                                 "jni/../../../Classes/GameLayerManager function:removeLayer line:253",
                                 "jni/../../../Classes/GameLayerManager function:removeToplayer line:297",
                             }));
    EXPECT_EQ(GameLayerManager::getMainLayer(), nullptr);
    EXPECT_EQ(GameLayerManager::getTopLayer(), nullptr);
}

TEST_F(RootStackTest, MusicTracks) {
    engine::SimpleAudioEngine* audio = engine::SimpleAudioEngine::getInstance();
    GameLayerManager::playFightMusic();
    EXPECT_EQ(audio->getBackgroundMusicPath(), "Music/battle.mp3");
    EXPECT_TRUE(audio->isBackgroundMusicLooping());
    GameLayerManager::stopMusic();
    EXPECT_EQ(audio->getBackgroundMusicState(), engine::SimpleAudioEngine::MusicState::Stopped);
    EXPECT_EQ(audio->getBackgroundMusicPath(), "Music/battle.mp3");  // data kept
    GameLayerManager::playBackgroundMusic();
    EXPECT_EQ(audio->getBackgroundMusicPath(), "Music/default1.mp3");
}

TEST_F(RootStackTest, AnEffectIsLoadedOnceAndUnloadedWhenAnotherPlays) {
    engine::SimpleAudioEngine* audio = engine::SimpleAudioEngine::getInstance();
    // Drops the calls recorded while the scene started, so the list compared at the end holds what
    // this test caused.
    audio->clearCalls();
    GameLayerManager::playSoundEffects("Music/BUTTON.ogg");
    GameLayerManager::playSoundEffects("Music/BUTTON.ogg");
    EXPECT_TRUE(audio->isEffectLoaded("Music/BUTTON.ogg"));
    GameLayerManager::playSoundEffects("Music/buy.ogg");
    EXPECT_FALSE(audio->isEffectLoaded("Music/BUTTON.ogg"));
    EXPECT_TRUE(audio->isEffectLoaded("Music/buy.ogg"));
    EXPECT_TRUE(harness().logContains("musicName:Music/BUTTON.ogg"));

    std::vector<std::string> names;
    // Joins each call's name with its first argument, the sound's path. at() throws if a call was
    // recorded without arguments, which fails the test instead of reading past the end.
    for (const engine::AudioCall& call : audio->getCalls()) names.push_back(call.name + " " + call.args.at(0));
    EXPECT_EQ(names, (std::vector<std::string>{"playEffect Music/BUTTON.ogg", "playEffect Music/BUTTON.ogg",
                                               "unloadEffect Music/BUTTON.ogg", "playEffect Music/buy.ogg"}));
}

TEST_F(RootStackTest, WithEffectsOffNothingPlaysButTheNameIsKept) {
    // The setting is inverted: 1 turns the effects off and 0 turns them on.
    engine::UserDefault::getInstance()->setIntegerForKey("effectMusic", 1);
    engine::SimpleAudioEngine* audio = engine::SimpleAudioEngine::getInstance();
    audio->clearCalls();
    GameLayerManager::playSoundEffects("Music/BUTTON.ogg");
    EXPECT_TRUE(audio->getCalls().empty());
    EXPECT_EQ(GameLayerManager::getInstance()->getLastEffect(), "Music/BUTTON.ogg");
    // Turned on again, a different effect unloads the remembered one first.
    engine::UserDefault::getInstance()->setIntegerForKey("effectMusic", 0);
    GameLayerManager::playSoundEffects("Music/buy.ogg");
    // A fatal check, because front() on an empty list is undefined.
    ASSERT_FALSE(audio->getCalls().empty());
    EXPECT_EQ(audio->getCalls().front().name, "unloadEffect");
}

TEST_F(RootStackTest, TheAudioSwitchReadsTheUserDefault) {
    EXPECT_TRUE(GameLayerManager::isAudioOpen());
    GameLayerManager::setAudioOpen(false);
    EXPECT_TRUE(GameLayerManager::isAudioOpen());
    engine::UserDefault::getInstance()->setBoolForKey("AudioOpen", false);
    EXPECT_FALSE(GameLayerManager::isAudioOpen());
}

} // namespace
