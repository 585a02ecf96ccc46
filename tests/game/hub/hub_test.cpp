// The hub: its layout, its screen stack, the bottom menu, battle replies and
// soft guides, and clean().
#include <functional>
#include <map>

#include "base/BaseDialogLayer.h"
#include "base/GameBackLayer.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/labels/LabelTTF.h"
#include "engine/menu/Menu.h"
#include "engine/menu/MenuItemSprite.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/PlaceholderFactory.h"
#include "engine/sprites/Sprite.h"
#include "engine/sprites/TextureCache.h"
#include "support/OfflineHubTest.h"
#include "support/TestWorld.h"
#include "social/KillNoticeLayer.h"
#include "social/NewMsgNotice.h"
#include "team/TeamButtonLayer.h"
#include "team/TeamButtonMsgLayer.h"
#include "ui/BaseButton.h"
#include "ui/GameMessBox.h"

namespace {

using testsupport::OfflineHubTest;
using testsupport::ProbeScreen;
using testsupport::deliverLocally;

// Runs the hub without a server: HubTest starts a scene and a hub for each test, drives it through
// static calls, mainLayer() or simulated fingers, and hands replies to the registered handlers
// with deliverLocally(). Results are read from the node tree, the recorded sounds, the posted
// notifications and the toasts. GlobalData and the layer singletons are shared state, so the order
// inside a test matters. GuideHubTest adds a guide source of its own, and the last test uses the
// base fixture because it needs a scene with no hub. The ids listed here are replies the hub
// itself handles while it runs.
const int kHubIds[] = {20018, 20019, 22006, 60024, 12006};

// The node is the hub's child or inside one.
bool onHub(const engine::Node* node) {
    // Starts at the node itself and climbs, because an entry can sit in a menu of its own instead
    // of directly under the hub. With no hub the loop runs out of parents and the answer is false.
    for (; node; node = node->getParent())
        if (node == MainMenuLayer::existing()) return true;
    return false;
}

// Looks at direct children only and counts subclasses of T too, so T = engine::Node counts every
// child.
template <class T>
int countChildren(const engine::Node* parent) {
    int n = 0;
    for (engine::Node* c : parent->getChildren()) n += dynamic_cast<T*>(c) != nullptr;
    return n;
}

// Gives each test a running hub and short ways to press an entry and to read toasts, screens and
// sounds.
class HubTest : public OfflineHubTest {
protected:
    void SetUp() override {
        OfflineHubTest::SetUp();
        // The scene has to be there before the hub that goes into it. If the hub is missing, the
        // fatal assertion in SetUp keeps the test body from running.
        startScene();
        hub = startHub();
        ASSERT_NE(hub, nullptr);
    }
    // Calls the hub's handler directly, past touch dispatch, enabled state and visibility. The
    // assertion leaves only this helper, so the calling test goes on after a missing entry.
    void press(int entry) {
        engine::Node* b = hub->getEntry(entry);
        ASSERT_NE(b, nullptr) << entry;
        hub->mainLayer(b);
    }
    std::vector<std::string> toasts() const {
        std::vector<std::string> out;
        // Toasts are children of the socket node, so they come out in child order; one without a
        // label yields an empty string and still counts.
        for (engine::Node* c : SocketDataAndLoad::Instance()->getChildren())
            if (auto* t = dynamic_cast<GameMessBox*>(c)) out.push_back(t->getLabel() ? t->getLabel()->getString() : "");
        return out;
    }
    int screensOnHub() const { return countChildren<ProbeScreen>(hub); }
    std::vector<engine::AudioCall> effects() const {
        std::vector<engine::AudioCall> out;
        for (const engine::AudioCall& c : engine::SimpleAudioEngine::getInstance()->getCalls())
            if (c.name == "playEffect") out.push_back(c);
        return out;
    }
};

TEST_F(HubTest, BuildsHomeHeadBarMenuAndNotices) {
    GameMainLayer* home = GameMainLayer::getInstance();
    GameHeadLayer* head = GameHeadLayer::getInstance();
    const std::vector<engine::Node*>& children = hub->getChildren();
    ASSERT_GE(children.size(), 2u);
    EXPECT_EQ(children[0], home);
    EXPECT_EQ(children[1], head);
    EXPECT_EQ(hub->getCurrentEntry(), MainMenuLayer::kHome);

    const float x[] = {34, 83, 133, 182, 232, 285};
    // The first six entries are menu items; kWelfare and kGifts are plain buttons, which is why
    // getMenuItem() gives null for kWelfare and getEntryButton() gives null for kStore further
    // down.
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        engine::MenuItemSprite* item = hub->getMenuItem(i);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(hub->getEntry(i), item);
        EXPECT_EQ(item->getTag(), i);
        // Each item in its own menu, the menu at the entry's place.
        auto* menu = dynamic_cast<engine::Menu*>(item->getParent());
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->getChildrenCount(), 1u);
        EXPECT_EQ(menu->getParent(), hub);
        EXPECT_EQ(menu->getZOrder(), MainMenuLayer::kMenuZ);
        EXPECT_EQ(menu->getTouchPriority(), MainMenuLayer::kMenuPriority);
        // Entry 3 sits 4 units higher than the rest: y is 240 - 211 = 29 there and 240 - 215 = 25
        // elsewhere.
        EXPECT_EQ(harness().worldCentre(item), engine::Point(x[i], 240 - (i == 3 ? 211 : 215)));
    }
    EXPECT_EQ(hub->getMenuItem(MainMenuLayer::kWelfare), nullptr);
    BaseButton* welfare = hub->getEntryButton(MainMenuLayer::kWelfare);
    BaseButton* gifts = hub->getEntryButton(MainMenuLayer::kGifts);
    EXPECT_EQ(hub->getEntryButton(MainMenuLayer::kStore), nullptr);
    ASSERT_NE(welfare, nullptr);
    ASSERT_NE(gifts, nullptr);
    EXPECT_EQ(welfare->getPosition(), engine::Point(160 + 80, 240 + 110));
    // The offset is the width of the welfare button, not a fixed number, so gifts moves along if
    // that button's size changes.
    EXPECT_EQ(gifts->getPosition(), engine::Point(160 + 80 - welfare->getContentSize().width, 240 + 110));
    EXPECT_EQ(welfare->getTouchPriority(), MainMenuLayer::kEntryButtonPriority);

    for (engine::LabelTTF* badge : {hub->getActivityBadge(), hub->getStoreBadge()}) {
        ASSERT_NE(badge, nullptr);
        EXPECT_FALSE(badge->isVisible());
        EXPECT_EQ(badge->getString(), "0");
        EXPECT_NE(badge->getChildByTag(MainMenuLayer::kBadgeBackTag), nullptr);
    }
    EXPECT_EQ(hub->getActivityBadge()->getParent(), hub->getEntry(MainMenuLayer::kActivity));

    ASSERT_NE(hub->getNewMailMsgNotice(), nullptr);
    EXPECT_EQ(hub->getNewMailMsgNotice()->getParent(), home);
    EXPECT_EQ(hub->getNewMailMsgNotice()->getZOrder(), 2);
    EXPECT_EQ(countChildren<KillNoticeLayer>(home), 1);
    ASSERT_NE(hub->getTeamButton(), nullptr);
    EXPECT_EQ(hub->getTeamButton()->getPosition(), engine::Point(0, 40));
    EXPECT_EQ(countChildren<TeamButtonMsgLayer>(head), 1);

    // The notices are made once.
    hub->showMailNotice();
    hub->showTeamNotice();
    EXPECT_EQ(countChildren<NewMsgNotice>(home), 1);
    EXPECT_EQ(countChildren<TeamButtonMsgLayer>(head), 1);
}

TEST_F(HubTest, CoveredHubScreensKeepRunningWithTheirHandlers) {
    ProbeScreen* a = ProbeScreen::create(30001);
    ProbeScreen* b = ProbeScreen::create(30002);
    MainMenuLayer::addLayer(a, false);
    // The second argument decides whether the head bar is hidden: false for a leaves it, true for
    // b takes it away until b is removed.
    MainMenuLayer::addLayer(b, true);
    EXPECT_FALSE(GameHeadLayer::getInstance()->isVisible());
    EXPECT_EQ(MainMenuLayer::getTopLayer(), b);
    // Being covered inside the hub is not an exit: a keeps its update ticks, touches and message
    // handler, and the reply to 30001 still arrives.
    EXPECT_EQ(a->exits, 0);
    EXPECT_TRUE(a->getGameLayerTouch());
    EXPECT_EQ(SocketDataAndLoad::findMsgObj(30001), a);

    const int ticks = a->ticks;
    harness().step(0.5f);
    EXPECT_GT(a->ticks, ticks);
    deliverLocally(30001, R"({"m":{}})");
    EXPECT_EQ(a->received, 1);

    MainMenuLayer::removeLayer(b);
    EXPECT_TRUE(GameHeadLayer::getInstance()->isVisible());
    EXPECT_EQ(SocketDataAndLoad::findMsgObj(30002), nullptr);
    EXPECT_EQ(MainMenuLayer::getTopLayer(), a);
    MainMenuLayer::removeToplayer();
    EXPECT_EQ(screensOnHub(), 0);
    // The menu and buttons are not screens: nothing more comes off.
    const std::size_t left = hub->getChildrenCount();
    MainMenuLayer::removeToplayer();
    EXPECT_EQ(hub->getChildrenCount(), left);
}

TEST_F(HubTest, AScreenKeepsTheZOrderItsCreatorGaveIt) {
    ProbeScreen* high = ProbeScreen::create();
    // Set before addLayer(), which must leave it alone. The top layer is then chosen by z-order
    // before age: high wins although plain was added later.
    high->setZOrder(10);
    ProbeScreen* plain = ProbeScreen::create();
    MainMenuLayer::addLayer(high, false);
    MainMenuLayer::addLayer(plain, false);
    EXPECT_EQ(high->getZOrder(), 10);
    EXPECT_EQ(plain->getZOrder(), 0);
    EXPECT_EQ(MainMenuLayer::getTopLayer(), high);
}

TEST_F(HubTest, RemoveToTheHomeScreenRemovesEveryFeatureScreen) {
    for (int i = 0; i < 3; ++i) MainMenuLayer::addLayer(ProbeScreen::create(), i == 2);
    // Hidden by hand as well, so the head bar can only be visible at the end if removeTo() shows
    // it.
    GameHeadLayer::getInstance()->setVisible(false);
    const std::size_t withScreens = hub->getChildrenCount();
    MainMenuLayer::removeTo(GameMainLayer::getInstance());
    EXPECT_EQ(screensOnHub(), 0);
    // Exactly three children fewer: the menus, the buttons and the two base layers are not screens
    // and stay.
    EXPECT_EQ(hub->getChildrenCount(), withScreens - 3);
    EXPECT_EQ(GameMainLayer::getInstance()->getParent(), hub);
    EXPECT_EQ(GameHeadLayer::getInstance()->getParent(), hub);
    EXPECT_TRUE(GameHeadLayer::getInstance()->isVisible());
    for (int i = 0; i < MainMenuLayer::kEntryCount; ++i) EXPECT_TRUE(onHub(hub->getEntry(i))) << i;

    // A screen that is not on the hub: nothing.
    ProbeScreen* stray = ProbeScreen::create();
    MainMenuLayer::addLayer(ProbeScreen::create(), false);
    // With a target outside the hub there is nothing to go back to, so the one screen on the hub
    // stays.
    MainMenuLayer::removeTo(stray);
    EXPECT_EQ(screensOnHub(), 1);
}

TEST_F(HubTest, AScreenThatLeavesLetsItsPicturesGoAtTheNextFrame) {
    // A picture only the screen shows and one the home screen keeps showing.
    engine::Image picture;
    picture.initWithSize(4, 4);
    const std::string folder = testsupport::TestWorld::current()->writablePath();
    ASSERT_TRUE(picture.saveToPng(folder + "screen-only.png"));
    ASSERT_TRUE(picture.saveToPng(folder + "home-too.png"));
    engine::FileUtils::getInstance()->addSearchPath(folder, true);
    GameMainLayer::getInstance()->addChild(engine::Sprite::create("home-too.png"));
    ProbeScreen* screen = ProbeScreen::create();
    screen->addChild(engine::Sprite::create("screen-only.png"));
    // No such picture exists, so the sprite gets a generated placeholder, which has a cache of its
    // own; that cache's size is compared at the end.
    screen->addChild(engine::Sprite::create("MainView/screen-only-missing.png"));
    MainMenuLayer::addLayer(screen, false);
    harness().step(1.0f / 60);
    engine::TextureCache* cache = engine::TextureCache::getInstance();
    const std::size_t placeholders = engine::PlaceholderFactory::cacheSize();

    MainMenuLayer::removeLayer(screen);
    EXPECT_NE(cache->textureForKey("screen-only.png"), nullptr);  // not under the frame that closed it
    // The clean-up waits one frame: the texture is still cached straight after removeLayer() and
    // gone after this step, while the picture that home uses survives.
    harness().step(1.0f / 60);
    EXPECT_EQ(cache->textureForKey("screen-only.png"), nullptr);
    EXPECT_NE(cache->textureForKey("home-too.png"), nullptr);
    EXPECT_LT(engine::PlaceholderFactory::cacheSize(), placeholders);
}

TEST_F(HubTest, TheHubLeavesAndComesBackWithTheRootStack) {
    ProbeScreen* feature = ProbeScreen::create(30001);
    MainMenuLayer::addLayer(feature, false);
    ProbeScreen* cover = ProbeScreen::create();
    // GameLayerManager's stack is the outer one. Covering the hub there stops it together with its
    // screens and takes their handlers away, unlike covering one hub screen with another.
    GameLayerManager::addLayer(cover);
    EXPECT_FALSE(hub->isRunning());
    EXPECT_FALSE(feature->isRunning());
    for (int id : kHubIds) EXPECT_EQ(SocketDataAndLoad::findMsgObj(id), nullptr) << id;
    EXPECT_EQ(SocketDataAndLoad::findMsgObj(30001), nullptr);

    // Closing a hub screen meanwhile does not bring the home screen back alone.
    MainMenuLayer::removeLayer(feature);
    EXPECT_FALSE(GameMainLayer::getInstance()->isRunning());

    GameLayerManager::removeLayer(cover);
    EXPECT_TRUE(hub->isRunning());
    EXPECT_TRUE(GameMainLayer::getInstance()->isRunning());
    for (int id : kHubIds) EXPECT_EQ(SocketDataAndLoad::findMsgObj(id), hub) << id;
    EXPECT_TRUE(assertBoxes().empty());
}

// A feature screen that takes the touches above the bottom strip.
class BackScreen : public GameBackLayer {
public:
    ENGINE_CREATE_FUNC(BackScreen)
};

TEST_F(HubTest, TheBottomMenuTakesTouchesAsAFingerExpects) {
    // No soft-guide request: its busy lock would take the next touches.
    GlobalData::Instance()->setlevel(66);
    engine::MenuItemSprite* home = hub->getMenuItem(MainMenuLayer::kHome);
    ASSERT_NE(home, nullptr);
    const engine::Point onHome = harness().worldCentre(home);
    const engine::Point onCampaign = harness().worldCentre(hub->getMenuItem(MainMenuLayer::kCampaign));
    const engine::Point onScreen(160, 240);
    BaseDialogLayer* dialog = nullptr;

    // from and to are where the finger goes down and up; before and after set up and undo the
    // obstacle; goesHome says whether the press must fire.
    struct Case {
        const char* name;
        engine::Point from, to;
        std::function<void()> before, after;
        bool goesHome;
    };
    const auto none = [] {};
    const Case cases[] = {
        {"press and release on the item", onHome, onHome, none, none, true},
        {"press on it, release on another entry", onHome, onCampaign, none, none, false},
        {"press on the screen, release on the item", onScreen, onHome, none, none, false},
        {"press on the item, release on the screen", onHome, onScreen, none, none, false},
        {"disabled item", onHome, onHome, [&] { home->setEnabled(false); }, [&] { home->setEnabled(true); }, false},
        {"hidden item", onHome, onHome, [&] { home->setVisible(false); }, [&] { home->setVisible(true); }, false},
        {"a dialog over the hub", onHome, onHome,
         [&] {
             dialog = BaseDialogLayer::create();
             MainMenuLayer::addLayer(dialog, false);
         },
         [&] { dialog->removeFromParent(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BackScreen* screen = BackScreen::create();
        ASSERT_NE(screen, nullptr);
        MainMenuLayer::addLayer(screen, false);
        // The obstacle goes up after the screen, so the dialog is added over it, and before the
        // sounds are cleared, so only the press can add one.
        c.before();
        engine::SimpleAudioEngine::getInstance()->clearCalls();
        const int finger = harness().press(c.from);
        harness().move(finger, (c.from + c.to) * 0.5f);
        harness().release(finger, c.to);
        // Undone before the checks and before removeTo(), so the dialog is still on the hub when
        // it is removed and the item is usable again for the next case.
        c.after();
        // A press that fires shows in two ways: exactly one sound, and the screen taken off the
        // hub. One that does not fire leaves both alone.
        EXPECT_EQ(effects().size(), c.goesHome ? 1u : 0u);
        EXPECT_EQ(screen->getParent() == nullptr, c.goesHome);
        EXPECT_FALSE(home->isSelected());
        MainMenuLayer::removeTo(GameMainLayer::getInstance());
    }

    // Away from the item and back before the release still counts.
    engine::SimpleAudioEngine::getInstance()->clearCalls();
    const int finger = harness().press(onHome);
    harness().move(finger, onScreen);
    // The highlight follows the finger: off when it leaves the item, on when it returns, and the
    // release then plays the one sound.
    EXPECT_FALSE(home->isSelected());
    harness().move(finger, onHome);
    EXPECT_TRUE(home->isSelected());
    harness().release(finger, onHome);
    EXPECT_EQ(effects().size(), 1u);
}

TEST_F(HubTest, HomeEntryClosesEveryScreenAndAsksForSoftGuides) {
    GlobalData::Instance()->setlevel(10);
    // A step other than 0, so the reset that the home entry does can be seen.
    GlobalData::Instance()->setguideStep(3);
    GameHeadLayer::getInstance()->reorderChild(GameHeadLayer::getInstance(), 0);
    // Raised to 10 so that the return to 0 after the press is the home entry's doing.
    hub->reorderChild(GameHeadLayer::getInstance(), 10);
    for (int i = 0; i < 2; ++i) MainMenuLayer::addLayer(ProbeScreen::create(), false);
    engine::Node* wide = engine::Node::create();
    GameLayerManager::addTopLayer(wide, 1);
    // The home entry finds the wide guide by this tag and removes it from the main layer, although
    // it lies outside the hub.
    wide->setTag(MainMenuLayer::kWideGuideTag);
    engine::SimpleAudioEngine::getInstance()->clearCalls();
    const std::size_t requests = queued();

    press(MainMenuLayer::kHome);
    EXPECT_EQ(screensOnHub(), 0);
    EXPECT_EQ(GameHeadLayer::getInstance()->getZOrder(), 0);
    EXPECT_EQ(mainLayer()->getChildByTag(MainMenuLayer::kWideGuideTag), nullptr);
    ASSERT_EQ(effects().size(), 1u);
    EXPECT_EQ(effects()[0].args.at(0), "Music/BUTTON.ogg");
    EXPECT_TRUE(hub->getNewMailMsgNotice()->isVisible());
    EXPECT_EQ(postedCount("GuideMsg"), 1);
    // The guide step goes back to 0 and 12006 asks with it. With no link up
    // the request waits in the queue without the busy lock (the lock with a
    // link: HubLinkTest).
    EXPECT_EQ(GlobalData::Instance()->getguideStep(), 0);
    EXPECT_EQ(queued(), requests + 1);
    EXPECT_EQ(SocketDataAndLoad::Instance()->getLockedId(), -1);

    // Home again while home is shown still goes through; above level 65 no request.
    GlobalData::Instance()->setlevel(66);
    press(MainMenuLayer::kHome);
    // Sounds were not cleared since the first press, so two means one more. The queue keeps its
    // length because level 66 is past the limit.
    EXPECT_EQ(effects().size(), 2u);
    EXPECT_EQ(queued(), requests + 1);
}

TEST_F(HubTest, RefusalsComeFirstAsToasts) {
    struct Case {
        const char* name;
        void (*set)(GlobalData*);
        const char* toast;
    };
    const Case cases[] = {
        {"weave team", [](GlobalData* d) { d->setisExistWeaveTeam(1); }, "你需要退出队伍才能进行其他操作"},
        {"sweep", [](GlobalData* d) { d->setIsBatching(true); }, "你需要停止扫荡才能进行其他操作"},
        {"team room", [](GlobalData* d) { d->setshowTeamBtn(false); }, "你需要退出队伍才能进行其他操作"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the last case's flag, so each case has just its own reason to refuse.
        GlobalData::Instance()->reset();
        // The screen is the witness: a press that went past the refusal would close it.
        MainMenuLayer::addLayer(ProbeScreen::create(), false);
        c.set(GlobalData::Instance());
        harness().step(3.0f);  // the last case's toast has gone
        ASSERT_TRUE(toasts().empty());
        press(MainMenuLayer::kHome);
        EXPECT_EQ(toasts(), std::vector<std::string>{c.toast});
        EXPECT_EQ(screensOnHub(), 1);  // nothing else happened
        MainMenuLayer::removeToplayer();
    }
}

TEST_F(HubTest, ArenaAndDungeonBelowTheirLevelToastTheLevelEachTime) {
    GlobalData* d = GlobalData::Instance();
    d->setlevel(12);
    // Both required levels come from the player data, and each toast must quote its own: 12 is
    // below 15 and below 22.
    d->playerData["pvp"] = 15;
    d->playerData["fuben"] = 22;
    MainMenuLayer::addLayer(ProbeScreen::create(), false);
    // Pressed again while its toast is up, the same toast starts over.
    press(MainMenuLayer::kArena);
    press(MainMenuLayer::kArena);
    EXPECT_EQ(toasts(), std::vector<std::string>{"主公，角色等级达到15级方可进入讨伐系统"});
    harness().step(3.0f);
    ASSERT_TRUE(toasts().empty());
    press(MainMenuLayer::kArena);
    press(MainMenuLayer::kDungeon);
    EXPECT_EQ(toasts(), (std::vector<std::string>{"主公，角色等级达到15级方可进入讨伐系统",
                                                  "主公，角色等级达到22级方可进入副本系统"}));
    // A refused entry does not become the current one, though the screens were closed and the mail
    // notice shown as on the way home.
    EXPECT_EQ(hub->getCurrentEntry(), MainMenuLayer::kHome);
    EXPECT_EQ(screensOnHub(), 0);  // the way to the home screen was taken
    EXPECT_TRUE(hub->getNewMailMsgNotice()->isVisible());
    EXPECT_TRUE(harness().logContains("点击讨伐"));
}

TEST_F(HubTest, AnUnknownEntryStillTakesTheWayHomeAndLogsIt) {
    MainMenuLayer::addLayer(ProbeScreen::create(), false);
    engine::SimpleAudioEngine::getInstance()->clearCalls();
    engine::Node* stranger = engine::Node::create();
    // mainLayer() goes by the node's tag, so a bare node will do; 9 matches no entry.
    stranger->setTag(9);
    hub->mainLayer(stranger);
    EXPECT_EQ(screensOnHub(), 0);
    EXPECT_EQ(effects().size(), 1u);
    EXPECT_FALSE(hub->getNewMailMsgNotice()->isVisible());
    EXPECT_EQ(hub->getCurrentEntry(), MainMenuLayer::kHome);
    EXPECT_TRUE(harness().logContains("点击其他"));
}

TEST_F(HubTest, BattleRepliesCloseDialogsAndTellTheirScreens) {
    std::vector<std::pair<int, int>> routed;
    MainMenuLayer::setBattleRoute([&](MainMenuLayer* h, InputMessage* msg, int status) {
        EXPECT_EQ(h, hub);
        routed.emplace_back(msg->getMsgId(), status);
    });
    deliverLocally(20018, R"({"m":{"status":1}})");
    EXPECT_EQ(postedCount("TeamMainLayerHideOrShowMsg"), 1);
    EXPECT_EQ(postedCount("CloseBaseDialogLayerMsg"), 1);
    EXPECT_EQ(postedCount("FightReturnMsg"), 1);
    deliverLocally(22006, R"({"m":{"status":1}})");
    // The status may come as text: "1" is read as 1.
    deliverLocally(60024, R"({"m":{"status":"1"}})");
    EXPECT_EQ(postedCount("ASSAULT_LAYER_MSG"), 2);
    deliverLocally(20019, R"({"m":{"status":3}})");
    // Here m is a string instead of an object; the reply is still handled, with status 0.
    deliverLocally(20019, R"({"m":"broken"})");
    EXPECT_EQ(postedCount("FightReturnMsg"), 1);
    // Five deliveries, five posts: each battle reply closes the dialogs, whatever its status,
    // while FightReturnMsg was posted for 20018 alone.
    EXPECT_EQ(postedCount("CloseBaseDialogLayerMsg"), 5);
    EXPECT_EQ(routed, (std::vector<std::pair<int, int>>{{20018, 1}, {22006, 1}, {60024, 1}, {20019, 3}, {20019, 0}}));
}

// Replaces the source of guide nodes, so a test sees which numbers the hub asks for and can look
// at each node after the hub has dropped it.
class GuideHubTest : public HubTest {
protected:
    void SetUp() override {
        HubTest::SetUp();
        MainMenuLayer::setGuideSource([this](int num) -> engine::Node* {
            asked.push_back(num);
            if (num == nullGuide) return nullptr;
            // A reference into the map: the first request for a number creates its node, later
            // ones get the same node back.
            engine::Node*& g = guides[num];
            if (!g) {
                g = engine::Node::create();
                // The map holds a reference of its own, since removal from the main layer could
                // otherwise destroy the node; TearDown() gives it back.
                g->retain();
            }
            return g;
        });
    }
    void TearDown() override {
        for (auto& entry : guides) engine::safeRelease(entry.second);
        HubTest::TearDown();
    }
    void guideMsg(const std::string& m) { deliverLocally(12006, R"({"m":)" + m + "}"); }

    std::map<int, engine::Node*> guides;
    std::vector<int> asked;
    int nullGuide = -1;
};

TEST_F(GuideHubTest, WithoutTheNewbieGuideTheSoftGuideStartsOnTheMainLayer) {
    guideMsg(R"({"guideNum":1001})");
    ASSERT_EQ(guides.count(1001), 1u);
    EXPECT_EQ(guides[1001]->getParent(), mainLayer());
    EXPECT_EQ(guides[1001]->getTag(), MainMenuLayer::kGuideTag);
    EXPECT_EQ(guides[1001]->getZOrder(), 1);

    // The next request first removes the running overlay.
    guideMsg(R"({"guideNum":1003})");
    EXPECT_EQ(guides[1001]->getParent(), nullptr);
    EXPECT_EQ(guides[1003]->getTag(), MainMenuLayer::kWideGuideTag);

    // Kept while a guide asks for it; one already up is not added twice.
    GlobalData::Instance()->setIsbowGuide(true);
    guideMsg(R"({"guideNum":1003})");
    EXPECT_EQ(guides[1003]->getParent(), mainLayer());
    // T is the base class, so this counts all children; a guide added twice would make 3.
    EXPECT_EQ(countChildren<engine::Node>(mainLayer()), 2);  // the hub and the guide

    guideMsg(R"({"guideNum":1014,"formationSeat":4})");
    EXPECT_EQ(GlobalData::Instance()->getPlaceGuideFlag(), 4);
}

TEST_F(GuideHubTest, WhichNumbersStartAGuide) {
    struct Case {
        // The start depends on the guide step as well as on the number and status: 1005 with
        // status 1 starts at step 5 but not at step 0, and 1012 at step 0 needs status 1, not 0.
        int guideStep;
        const char* m;
        bool starts;
    };
    const Case cases[] = {
        {0, R"({"guideNum":1005,"status":1})", false}, {0, R"({"guideNum":1007})", false},
        {0, R"({"guideNum":1012,"status":0})", false}, {0, R"({"guideNum":1012,"status":1})", true},
        {0, R"({"guideNum":1016,"status":1})", false}, {5, R"({"guideNum":1005,"status":1})", true},
        {5, R"({"guideNum":1015,"status":0})", false}, {5, R"({"guideNum":1001,"status":1})", false},
        {5, R"({"guideNum":1016,"status":2})", true},  {0, R"({"guideNum":"1008"})", true},
        {0, R"({})", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.m);
        GlobalData::Instance()->setguideStep(c.guideStep);
        asked.clear();
        guideMsg(c.m);
        // The list is the measure: a number that starts no guide never reaches the source, so
        // asked stays empty.
        EXPECT_EQ(!asked.empty(), c.starts);
    }
}

TEST_F(GuideHubTest, ANullGuideIsNotAdded) {
    nullGuide = 1002;
    const std::size_t before = mainLayer()->getChildrenCount();
    guideMsg(R"({"guideNum":1002})");
    // Null comes from the source, not from a check on the number: it was asked once and nothing
    // was added.
    EXPECT_EQ(asked, std::vector<int>{1002});
    EXPECT_EQ(mainLayer()->getChildrenCount(), before);
}

TEST_F(HubTest, CleanLeavesNothingRegisteredAndNothingHeld) {
    MainMenuLayer::addLayer(ProbeScreen::create(30001), true);
    harness().step(0.2f);
    // Held from outside: after clean these references must be the last ones.
    std::vector<engine::Ref*> held = {hub, hub->getEntry(MainMenuLayer::kHome), hub->getEntry(MainMenuLayer::kGifts),
                                      hub->getNewMailMsgNotice(), hub->getTeamButton(), hub->getStoreBadge(),
                                      MainMenuLayer::getTopLayer()};
    for (engine::Ref* r : held) {
        ASSERT_NE(r, nullptr);
        r->retain();
    }
    MainMenuLayer::clean();
    GameHeadLayer::clean();
    GameMainLayer::clean();
    harness().step(0.1f);
    SocketDataAndLoad::unlockMsg(-1);
    // Autoreleased references end only when the pool drains; without this the counts below could
    // read more than 1.
    engine::AutoreleasePool::getInstance()->drain();

    EXPECT_EQ(MainMenuLayer::existing(), nullptr);
    EXPECT_EQ(mainLayer()->getChildrenCount(), 0u);
    for (int id : kHubIds) EXPECT_EQ(SocketDataAndLoad::findMsgObj(id), nullptr) << id;
    EXPECT_EQ(SocketDataAndLoad::findMsgObj(30001), nullptr);
    EXPECT_EQ(harness().touchDispatcher()->delegateCount(), 0u);
    for (engine::Ref* r : held) {
        // One reference means that only this test still holds the object. The hub is first in the
        // list, so its release lets go of what hung below it before those counts are read.
        EXPECT_EQ(r->retainCount(), 1u);
        r->release();
    }

    // The next session gets a fresh hub that works.
    hub = startHub();
    for (int id : kHubIds) EXPECT_EQ(SocketDataAndLoad::findMsgObj(id), hub) << id;
}

TEST_F(OfflineHubTest, WithoutTheHubTheStackOperationsShowTheAssertBox) {
    startScene();
    ProbeScreen* s = ProbeScreen::create();
    MainMenuLayer::addLayer(s, false);
    MainMenuLayer::removeLayer(s);
    MainMenuLayer::removeToplayer();
    // Each of the three calls shows one box, in call order; the texts are fixed strings to be
    // matched exactly.
    EXPECT_EQ(assertBoxes(), (std::vector<std::string>{
                                 "jni/../../../Classes/MainMenuLayer function:addLayer line:246",
                                 "jni/../../../Classes/MainMenuLayer function:removeLayer line:279",
                                 "jni/../../../Classes/MainMenuLayer function:removeToplayer line:294",
                             }));
    EXPECT_EQ(MainMenuLayer::getTopLayer(), nullptr);
}

} // namespace
