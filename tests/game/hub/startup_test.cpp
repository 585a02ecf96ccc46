// Start-up: the load entry, the launch settings, the scene it leaves, the
// volumes, background and foreground, and the back-key layer.
#include <jni.h>

#include "GameButtonLayer.h"
#include "engine/director/GLView.h"
#include "engine/host/SceneDump.h"
#include "engine/input/KeypadDispatcher.h"
#include "engine/render/RenderConfig.h"
#include "support/OfflineHubTest.h"
#include "ui/BaseButton.h"
#include "ui/GeneralNotioceDialog.h"

// C linkage makes this declaration match the exported entry point. The Java VM normally calls it
// when the library loads; the tests call it themselves.
extern "C" jint JNI_OnLoad(JavaVM* vm, void* reserved);

namespace {

using testsupport::OfflineHubTest;

// Fixture for the start-up tests. The order matters: startHost prepares the host, setDefault then
// writes any settings the launch is to read, and launch runs the delegate. Afterwards the tests
// inspect the state left in the director, the scene and the audio engine.
class StartupTest : public OfflineHubTest {
protected:
    // The host's state before the renderer starts: a frame size, no view.
    void startHost(float width, float height) {
        testsupport::HarnessOptions options;
        options.frameSize = engine::Size(width, height);
        // No view and no scene are prepared, so whatever a test finds of either afterwards came
        // from the start-up it ran.
        options.attachView = false;
        options.runScene = false;
        startHarness(options);
    }
    void setDefault(const char* key, int value) {
        engine::UserDefault::getInstance()->setIntegerForKey(key, value);
        // A fatal assertion in a helper returns from the helper alone. The calling test is marked
        // as failed but goes on with its next line.
        ASSERT_TRUE(engine::UserDefault::getInstance()->flush());
    }
    // The delegate is local and destroyed on return, so the checks after this call cover what
    // outlives it. A test that needs the delegate later has to create its own.
    void launch() {
        AppDelegate app;
        ASSERT_TRUE(app.applicationDidFinishLaunching());
    }
};

TEST_F(StartupTest, LoadEntryRegistersTheDelegateFactoryAndAsksForJni14) {
    // Clears any factory left by an earlier caller, so that finding one below proves the load
    // entry registered it.
    engine::Application::setFactory(nullptr);
    // 0x10004 is the value of JNI_VERSION_1_4. Both arguments are null, so the entry has to manage
    // without a VM here.
    EXPECT_EQ(JNI_OnLoad(nullptr, nullptr), 0x10004);
    EXPECT_TRUE(engine::Application::hasFactory());
    std::unique_ptr<engine::Application> app(engine::Application::createFromFactory());
    EXPECT_NE(dynamic_cast<AppDelegate*>(app.get()), nullptr);
}

TEST_F(StartupTest, DesignSizeFollowsTheWindowRatioAndArtworkIsAtTwice) {
    struct Case {
        float w, h, designHeight;
    };
    // Height over width decides. 1060/640 is 1.65625 and still gives 480, while 800/480 is about
    // 1.667 and gives 568, so these two cases hold the threshold closely from both sides. The
    // width is 320 in all four.
    const Case cases[] = {
        {640, 1060, 480},  // exactly the threshold ratio
        {640, 960, 480},
        {480, 800, 568},
        {720, 1280, 568},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        EXPECT_EQ(AppDelegate::designSizeFor(engine::Size(c.w, c.h)).height, c.designHeight);
        EXPECT_EQ(AppDelegate::designSizeFor(engine::Size(c.w, c.h)).width, 320);
    }
    // Through the launch itself, for both sides of the threshold.
    for (const Case& c : {cases[0], cases[2]}) {
        SCOPED_TRACE(testing::Message() << "launch " << c.w << "x" << c.h);
        startHost(c.w, c.h);
        launch();
        engine::Director* d = engine::Director::getInstance();
        EXPECT_EQ(d->getWinSize(), engine::Size(320, c.designHeight));
        // A factor of 2 means that artwork 640 pixels wide fills the 320 units of the design
        // width.
        EXPECT_FLOAT_EQ(d->getContentScaleFactor(), 2.0f);
        EXPECT_DOUBLE_EQ(d->getAnimationInterval(), 1.0 / 60);
        char line[80];
        std::snprintf(line, sizeof line, "height:%.1f,width:%.1f,pre:1.7", c.h, c.w);
        EXPECT_TRUE(harness().logContains(line)) << line;
        // Restarts the fixture by hand so the next size launches on a fresh harness. SetUp has to
        // follow TearDown even after the last case, because the framework runs its own TearDown
        // when the test ends.
        TearDown();
        SetUp();
    }
}

TEST_F(StartupTest, LaunchRunsTheConnectionSceneWithTheBackKeyLayerAndTheSearchPath) {
    startHost(640, 960);
    launch();
    engine::Director* d = engine::Director::getInstance();
    // Fatal, since the checks below go through this pointer. It also shows that the scene lives on
    // after the delegate inside launch() is gone.
    ASSERT_EQ(d->getRunningScene(), SocketDataAndLoad::s_instance);
    SocketDataAndLoad* scene = SocketDataAndLoad::s_instance;
    // The main layer with the root stack, then the back-key layer.
    ASSERT_EQ(scene->getChildrenCount(), 2u);
    EXPECT_EQ(scene->getChildren()[0], GameLayerManager::getMainLayer());
    EXPECT_NE(dynamic_cast<GameButtonLayer*>(scene->getChildren()[1]), nullptr);
    EXPECT_EQ(scene->getRootStack(), GameLayerManager::getInstance());
    EXPECT_EQ(engine::SimpleAudioEngine::getInstance()->getBackgroundMusicPath(), "Music/default1.mp3");
    EXPECT_TRUE(engine::SimpleAudioEngine::getInstance()->isBackgroundMusicLooping());

    const std::vector<std::string> paths = engine::FileUtils::getInstance()->getSearchPaths();
    ASSERT_FALSE(paths.empty());
    // The downloaded-files directory must come first in the list, since search paths are tried in
    // order.
    EXPECT_EQ(paths.front(), harness().writablePath() + "tmpdir/");

    // The link's presenter is the game's: a toast is a real GameMessBox.
    SocketDataAndLoad::popMessage("hello", 10);
    EXPECT_EQ(scene->getChildren().back()->typeName(), "GameMessBox");
    EXPECT_EQ(scene->getChildren().back()->getZOrder(), SocketDataAndLoad::kToastZ);

    EXPECT_NE(engine::SceneDump::runningScene().find("SocketDataAndLoad"), std::string::npos);
}

TEST_F(StartupTest, VolumesComeFromTheUserDefaults) {
    struct Case {
        int bg, effects;
        float music, effectsVolume;
    };
    // Both settings are inverted: 1 mutes and 0 plays at full volume. The three cases show that
    // each setting moves its own volume alone; with bgMusic 1 and effectMusic 0, music is 0.0 and
    // effects are 1.0.
    for (const Case& c : {Case{1, 0, 0.0f, 1.0f}, Case{0, 0, 1.0f, 1.0f}, Case{0, 1, 1.0f, 0.0f}}) {
        SCOPED_TRACE(testing::Message() << "bgMusic " << c.bg << " effectMusic " << c.effects);
        startHost(640, 960);
        // Must be written after the host starts and before the launch, which is when the volumes
        // are set from them.
        setDefault("bgMusic", c.bg);
        setDefault("effectMusic", c.effects);
        launch();
        EXPECT_FLOAT_EQ(engine::SimpleAudioEngine::getInstance()->getBackgroundMusicVolume(), c.music);
        EXPECT_FLOAT_EQ(engine::SimpleAudioEngine::getInstance()->getEffectsVolume(), c.effectsVolume);
        TearDown();
        SetUp();
    }
}

TEST_F(StartupTest, TheRendererStartMakesTheDelegateOnceAndTheFramesReachTheShell) {
    startHost(640, 960);
    engine::GLView::sharedView()->reset();
    // Registers the delegate factory first, because the surface start creates the application
    // through it.
    JNI_OnLoad(nullptr, nullptr);
    ASSERT_TRUE(engine::Host::initSurface(640, 1136));
    // The host was started at 640x960, which would give a height of 480. The surface is 640x1136,
    // a ratio of 1.775, so 568 shows that the surface's size was used.
    EXPECT_EQ(engine::Director::getInstance()->getWinSize(), engine::Size(320, 568));
    EXPECT_TRUE(engine::FrameSource::hasProvider());
    // A frame step draws the scene into the frame the shell reads.
    ASSERT_TRUE(engine::Host::renderFrame(1.0f / 60));
    const engine::FrameView frame = engine::FrameSource::current();
    // The frame is measured in surface pixels, not in the 320x568 design units.
    EXPECT_EQ(frame.width, 640);
    EXPECT_EQ(frame.height, 1136);
    // A surface made again: nothing at all.
    EXPECT_FALSE(engine::Host::initSurface(640, 960));
    // The second surface's ratio of 1.5 would have given 480, so an unchanged 568 shows that the
    // launch did not run again.
    EXPECT_EQ(engine::Director::getInstance()->getWinSize(), engine::Size(320, 568));
}

TEST_F(StartupTest, BackgroundPausesTheAudioAndForegroundResumesIt) {
    startHost(640, 960);
    // Kept in the test body rather than made by launch(), because the same delegate must receive
    // the background and foreground calls.
    AppDelegate app;
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    engine::SimpleAudioEngine* audio = engine::SimpleAudioEngine::getInstance();
    // Looped, so the effect does not run out before the pause is checked.
    audio->playEffect("Music/loop.ogg", true);

    app.applicationDidEnterBackground();
    EXPECT_EQ(audio->getBackgroundMusicState(), engine::SimpleAudioEngine::MusicState::Paused);
    EXPECT_TRUE(audio->areEffectsPaused());
    app.applicationWillEnterForeground();
    EXPECT_EQ(audio->getBackgroundMusicState(), engine::SimpleAudioEngine::MusicState::Playing);
    EXPECT_FALSE(audio->areEffectsPaused());
}

// Fixture for the back key. It adds the key layer to the started scene itself, without going
// through the delegate's launch, and the key presses sent through the harness then reach that
// layer.
class BackKeyTest : public OfflineHubTest {
protected:
    void SetUp() override {
        OfflineHubTest::SetUp();
        startScene();
        keys = GameButtonLayer::create();
        SocketDataAndLoad::Instance()->addChild(keys, 0);
    }
    // Searches the scene's direct children by type. The quit dialog is attached there and not to
    // the main layer, so it takes no place in the root stack.
    std::vector<engine::Node*> quitDialogs() const {
        std::vector<engine::Node*> out;
        for (engine::Node* c : SocketDataAndLoad::Instance()->getChildren())
            if (dynamic_cast<GeneralNotioceDialog*>(c)) out.push_back(c);
        return out;
    }
    GameButtonLayer* keys = nullptr;
};

// Both presses arrive before a frame is stepped. The second must not leave a second dialog behind,
// and asking the question must not end the program by itself.
TEST_F(BackKeyTest, TwoBackPressesLeaveOneQuitDialog) {
    EXPECT_TRUE(harness().logContains("---*** GameButtonLayer ***---"));
    harness().pressBack();
    harness().pressBack();
    harness().step(0.1f);
    const std::vector<engine::Node*> dialogs = quitDialogs();
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0]->getTag(), GameButtonLayer::kQuitDialogTag);
    EXPECT_EQ(dialogs[0]->getZOrder(), GameButtonLayer::kQuitDialogZ);
    EXPECT_NE(harness().findByText("是否退出游戏？"), nullptr);
    EXPECT_TRUE(harness().logContains("---*** 按下返回按钮 ***---"));
    EXPECT_FALSE(harness().director()->isEnded());
}

TEST_F(BackKeyTest, TheQuitDialogsConfirmButtonEndsTheProgramAndCancelDoesNot) {
    harness().pressBack();
    harness().step(0.1f);
    ASSERT_EQ(quitDialogs().size(), 1u);
    // The static cast holds because quitDialogs() collects nodes that already passed a
    // dynamic_cast to this type.
    auto* dialog = static_cast<GeneralNotioceDialog*>(quitDialogs()[0]);
    ASSERT_NE(dialog->getCancelButton(), nullptr);
    ASSERT_TRUE(harness().tapNode(dialog->getCancelButton()));
    harness().step(0.1f);
    EXPECT_TRUE(quitDialogs().empty());
    EXPECT_FALSE(harness().director()->isEnded());

    harness().pressBack();
    harness().step(0.1f);
    ASSERT_EQ(quitDialogs().size(), 1u);
    // Fetched afresh, because the first dialog left the scene when it was cancelled and the old
    // pointer must not be used again.
    dialog = static_cast<GeneralNotioceDialog*>(quitDialogs()[0]);
    ASSERT_NE(dialog->getSureButton(), nullptr);
    ASSERT_TRUE(harness().tapNode(dialog->getSureButton()));
    EXPECT_TRUE(harness().director()->isEnded());
}

TEST_F(BackKeyTest, MenuKeyOnlyLogs) {
    // Comparing the whole tree before and after catches any node the menu key might add, remove or
    // change in the dump.
    const std::string before = harness().dumpTree();
    harness().pressMenu();
    EXPECT_EQ(harness().dumpTree(), before);
    EXPECT_TRUE(harness().logContains("---*** 按下菜单按钮 ***---"));
}

} // namespace
