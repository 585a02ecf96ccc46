/*
 * Checks the test support itself: the default setup, stepping time, finding and dumping nodes,
 * simulated touches, and the isolation between one test world and the next. The small node classes
 * give the queries some text to find, the taps something to hit, and the teardown something that
 * writes late. The isolation tests change many process-wide objects in one world and then look at
 * the same objects from a fresh or restarted one. Worlds nest, and closing an inner one hands the
 * file paths back to the outer one.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "AppDelegate.h"
#include "base/GlobalData.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/Values.h"
#include "engine/input/Touch.h"
#include "engine/nodes/Layer.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/MessageBox.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/platform/UserDefault.h"
#include "engine/render/ImageSizeManifest.h"
#include "engine/render/PlaceholderFactory.h"
#include "engine/render/Texture2D.h"
#include "engine/text/FontBackend.h"
#include "socket/LinkPresenter.h"
#include "socket/SocketDataAndLoad.h"
#include "support/Harness.h"
#include "support/TestWorld.h"

using namespace engine;
using testsupport::Harness;

namespace {
// Overrides what the harness queries look at: typeName for searches by type and queryText for
// searches by text. Both also appear in the tree dump.
class Label : public Node {
public:
    ENGINE_CREATE_FUNC(Label)
    std::string text;
    std::string typeName() const override { return "Label"; }
    std::string queryText() const override { return text; }
};

// Writes a setting as it leaves the scene, as screens do.
class Saver : public Node {
public:
    ENGINE_CREATE_FUNC(Saver)
    void onExit() override {
        Node::onExit();
        // Written after the base onExit and flushed at once, so the write falls in the middle of
        // the scene's teardown.
        UserDefault::getInstance()->setStringForKey("saved", "on exit");
        UserDefault::getInstance()->flush();
    }
};

// Claims a touch that begins inside area, measured in its own space, and counts a hit when that
// touch ends. The end position is not tested.
class Pad : public Layer {
public:
    ENGINE_CREATE_FUNC(Pad)
    Rect area;
    int hits = 0;
    bool onTouchBegan(Touch* t) override { return area.containsPoint(convertTouchToNodeSpace(t)); }
    void onTouchEnded(Touch*) override { ++hits; }
};
} // namespace

TEST(Harness, DefaultsAndClock) {
    // Declared outside the block so that the folder's removal can be checked once the harness is
    // gone.
    std::string dir;
    {
        Harness h;
        dir = h.tempDir().path();
        EXPECT_TRUE(std::filesystem::is_directory(dir));
        EXPECT_EQ(h.writablePath(), dir + "/");
        EXPECT_EQ(h.view()->getFrameSize(), Size(640, 960));
        EXPECT_EQ(h.director()->getWinSize(), Size(320, 480));
        EXPECT_FLOAT_EQ(h.director()->getContentScaleFactor(), 2.0f);
        ASSERT_NE(h.scene(), nullptr);
        // Half a second at 60 frames per second is 30 frames.
        h.step(0.5f);
        EXPECT_EQ(h.director()->getTotalFrames(), 30u);
        h.step(0.001f);  // a positive time is at least one frame
        EXPECT_EQ(h.director()->getTotalFrames(), 31u);
        h.stepFrames(4);
        EXPECT_EQ(h.director()->getTotalFrames(), 35u);
        engine::log("hello %d", 7);
        EXPECT_TRUE(h.logContains("hello 7"));
    }
    EXPECT_FALSE(std::filesystem::exists(dir));
    EXPECT_EQ(Director::getInstance()->getRunningScene(), nullptr);
}

TEST(Harness, QueriesAndDump) {
    Harness h;
    Node* panel = Node::create();
    h.scene()->addChild(panel, 2, 10);
    Label* title = Label::create();
    title->text = "确   定";
    title->setPosition(12.5f, 3);
    title->setContentSize(Size(40, 14));
    panel->addChild(title, 0, 11);
    Label* hidden = Label::create();
    hidden->text = "other";
    hidden->setVisible(false);
    // Added last but with z -1, so it comes before title in the child order. The searches by tag
    // and by type and the dump all meet it first, although it is invisible.
    panel->addChild(hidden, -1, 11);

    EXPECT_EQ(h.findByTag(10), panel);
    EXPECT_EQ(h.findByPath({10, 11}), hidden);  // first child with the tag: z -1 comes first
    // No child of panel has tag 12, and a path that breaks off gives null, not the last node
    // reached.
    EXPECT_EQ(h.findByPath({10, 12}), nullptr);
    EXPECT_EQ(h.findByText("确   定"), title);
    EXPECT_EQ(h.findByType("Label"), hidden);
    EXPECT_EQ(testsupport::findAllByType(h.scene(), "Label").size(), 2u);
    EXPECT_EQ(testsupport::findByTextContaining(h.scene(), "oth"), hidden);
    EXPECT_EQ(testsupport::findFirstOf<Label>(h.scene()), hidden);

    EXPECT_EQ(h.dumpTree(),
              "Scene tag=-1 z=0 pos=(0,0) size=(320x480) visible=1\n"
              "  Node tag=10 z=2 pos=(0,0) size=(0x0) visible=1\n"
              "    Label tag=11 z=-1 pos=(0,0) size=(0x0) visible=0 text=\"other\"\n"
              "    Label tag=11 z=0 pos=(12.5,3) size=(40x14) visible=1 text=\"确   定\"\n");
}

TEST(Harness, TapsByPointAndByNode) {
    Harness h;
    Pad* pad = Pad::create();
    pad->area = Rect(100, 100, 20, 20);
    pad->setTouchEnabled(true);
    h.scene()->addChild(pad);
    h.tap(Point(99, 99));
    EXPECT_EQ(pad->hits, 0);
    // Lies on the left and top edges of the area, x = 100 and y = 100 + 20. The edges count as
    // inside.
    h.tap(Point(100, 120));
    EXPECT_EQ(pad->hits, 1);

    Node* box = Node::create();
    box->setContentSize(Size(20, 20));
    box->setAnchorPoint(Point(0.5f, 0.5f));
    // Anchored at its centre, the box covers (100, 100) to (120, 120), the same square as the
    // pad's area. It handles no touches itself, so the hit from tapNode is counted by the pad.
    box->setPosition(110, 110);
    h.scene()->addChild(box);
    EXPECT_TRUE(h.tapNode(box));
    EXPECT_EQ(pad->hits, 2);
    EXPECT_FALSE(h.tapNode(nullptr));

    int id = h.press(Point(105, 105));
    h.move(id, Point(300, 300));
    h.release(id);
    EXPECT_EQ(pad->hits, 3);  // claimed at began, ends wherever it ends
    // Begins outside the area, so the pad does not claim the touch, and ending inside does not
    // count.
    h.drag(Point(0, 0), Point(110, 110));
    EXPECT_EQ(pad->hits, 3);
}

// What a test leaves in the singletons is gone in the next world, and files
// point back at the outer world's folder when an inner one closes.
TEST(Harness, EachWorldStartsFromScratch) {
    testsupport::TestWorld* outer = testsupport::TestWorld::current();
    ASSERT_NE(outer, nullptr) << "the test runner opens a world around every test";
    // Read before the inner world opens, as the presenter that must be back once installSeams has
    // been undone.
    LinkPresenter* const fallback = LinkPresenter::installed();
    {
        Harness h;
        EXPECT_EQ(FileUtils::getInstance()->getWritablePath(), h.writablePath());
        // From here on, the calls change one shared object after another: settings, notifications,
        // message boxes, audio, placeholders, image sizes, fonts, game data and the link
        // presenter. The second world below has a matching check for each, so a new piece of
        // global state needs a line in both blocks.
        UserDefault::getInstance()->setStringForKey("left", "behind");
        NotificationCenter::getInstance()->postNotification("first");
        EXPECT_EQ(h.postedNames(), std::vector<std::string>{"first"});
        MessageBox::show("kept?", "box");
        SimpleAudioEngine::getInstance()->playEffect("a.ogg");
        PlaceholderFactory::setEnabled(false);
        ImageSizeManifest::shared().setSize("x.png", Size(1, 2));
        FontBackend::setCurrent(nullptr);
        GlobalData::Instance()->setlevel(40);
        GlobalData::setUserId(7);
        GlobalData::appendBounded(GlobalData::Instance()->playerChat, String::create("hi"));
        AppDelegate::installSeams();
        EXPECT_NE(LinkPresenter::installed(), fallback);
        SocketDataAndLoad::Instance();
    }
    EXPECT_EQ(FileUtils::getInstance()->getWritablePath(), outer->writablePath());
    {
        Harness h;
        EXPECT_EQ(UserDefault::getInstance()->getStringForKey("left"), "");
        EXPECT_TRUE(h.posts().empty());
        EXPECT_TRUE(Harness::messageBoxes().empty());
        EXPECT_TRUE(SimpleAudioEngine::getInstance()->getCalls().empty());
        EXPECT_TRUE(PlaceholderFactory::isEnabled());
        EXPECT_FALSE(ImageSizeManifest::shared().sizeFor("x.png").has_value());
        // Fixed metrics: an ASCII byte is half an em.
        EXPECT_FLOAT_EQ(FontBackend::current()->advance("Thonburi", 10, U'a'), 5.0f);
        EXPECT_EQ(GlobalData::Instance()->getlevel(), 0);
        EXPECT_EQ(GlobalData::getUserId(), "");
        EXPECT_EQ(GlobalData::Instance()->playerChat->count(), 0u);
        EXPECT_EQ(LinkPresenter::installed(), fallback);
        // Reads the static pointer itself, so the check does not depend on what Instance() does
        // when there is no object.
        EXPECT_EQ(SocketDataAndLoad::s_instance, nullptr);
    }
}

// A restart is a new world in the same folder: whatever the last game wrote,
// even while it went down, is gone; only the placeholder pictures stay.
TEST(Harness, ARestartedWorldKeepsItsFolderEmptyAndOnlyThePlaceholders) {
    testsupport::TestWorld world;
    const std::string folder = world.writablePath();
    // Two folders deep, so the restart has to clear nested directories as well as plain files.
    std::filesystem::create_directories(folder + "tmpdir/config");
    ASSERT_TRUE(FileUtils::getInstance()->writeToFile(folder + "tmpdir/config/game_settings.json", std::string("{}")));
    GlobalData::Instance()->setlevel(40);
    Texture2D* placeholder = PlaceholderFactory::textureFor("kept.png");
    ASSERT_NE(placeholder, nullptr);
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    // A child of the running scene, so its onExit runs while restart takes the scene down. Its
    // setting is therefore written after the restart has begun, and the folder must still end up
    // empty.
    scene->addChild(Saver::create());

    world.restart();
    EXPECT_EQ(FileUtils::getInstance()->getWritablePath(), folder);
    EXPECT_TRUE(std::filesystem::is_empty(folder));
    EXPECT_EQ(UserDefault::getInstance()->getStringForKey("saved"), "");
    EXPECT_EQ(Director::getInstance()->getRunningScene(), nullptr);
    EXPECT_EQ(GlobalData::Instance()->getlevel(), 0);
    // The same pointer as before the restart shows that the texture was kept.
    EXPECT_EQ(PlaceholderFactory::textureFor("kept.png"), placeholder) << "not drawn again";
}
