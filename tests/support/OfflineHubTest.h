#pragma once
// Tests of the screens without a game server: the harness (its own world:
// writable folder, user defaults, fixed text metrics of ASCII 0.5 em, others
// 1 em, lines 1 em, notifications and audio recorded), the game's seams and
// the real connection scene (startScene), the hub on the root stack as the
// login road leaves it (startHub), or both with every command the code sends
// recorded instead of queued (startHubScene). Replies are handed to their
// handlers with deliverLocally. Screen tests that talk to a game server use
// GameScreenTest; FeatureScreenTest starts the hub in SetUp and answers from
// the devserver's fixtures.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <json/json.h>

#include "AppDelegate.h"
#include "GameHeadLayer.h"
#include "GameLayerManager.h"
#include "GameMainLayer.h"
#include "MainMenuLayer.h"
#include "base/GameLayer.h"
#include "base/GameSettings.h"
#include "base/GlobalData.h"
#include "base/JsonRead.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/base/Values.h"
#include "engine/director/Director.h"
#include "engine/host/Application.h"
#include "engine/host/FrameSource.h"
#include "engine/host/Host.h"
#include "engine/input/TouchDelegate.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/labels/LabelTTF.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/MessageBox.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/platform/UserDefault.h"
#include "engine/render/ImageSizeManifest.h"
#include "engine/render/PlaceholderFactory.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/sprites/TextureCache.h"
#include "engine/text/FixedMetricFontBackend.h"
#include "engine/text/FontBackend.h"
#include "login/LoginBackLayer.h"
#include "social/ChatBtn.h"
#include "socket/InputMessage.h"
#include "socket/LinkHooks.h"
#include "socket/OutputMessage.h"
#include "socket/SocketDataAndLoad.h"
#include "support/FakeGameServer.h"
#include "support/Harness.h"
#include "support/Opener.h"
#include "support/ProbeScreen.h"
#include "support/RecordingHooks.h"
#include "ui/BaseButton.h"
#include "ui/GameMessBox.h"

namespace testsupport {

class OfflineHubTest : public ::testing::Test {
protected:
    // The harness's world takes the hub, the link, the seams, the hooks, the
    // manifest, the caches and the player state back.
    void TearDown() override;

    // The harness with its own world (writable folder, user defaults).
    void startHarness(const HarnessOptions& options);
    // The connection scene running with the game's seams, as after launch;
    // the login screen and its chat button taken away.
    void startScene(float designHeight = 480);
    // The hub on the root stack, as the login road leaves it. The head bar's
    // first requests wait in the queue (no server here); their busy lock is
    // let go so that touches reach the screens.
    MainMenuLayer* startHub();
    // The connection scene and the hub (in `hub`), commands recorded in
    // `hooks`. Its harness starts a fresh world: the picture sizes set
    // before are set again.
    void startHubScene(float designHeight = 480);

    // A probe below every screen, for passesThrough.
    void startTouchProbe();
    // Whether a tap at p reached the probe below the screens.
    bool passesThrough(const engine::Point& p);

    // Keeps a node alive until the end of the test, so that one that closed
    // can still be asked where it is.
    template <class T>
    T* keep(T* node) {
        if (node) {
            node->retain();
            m_kept.push_back(node);
        }
        return node;
    }
    // Lets go of a node kept with keep(), so that it can go away now.
    void forget(engine::Ref* node);

    // The room a missing picture takes from now on (also in the scene that
    // startHubScene starts later).
    void setImageSize(const std::string& name, const engine::Size& size);
    static void purgeImages();

    // The first button in the subtree whose caption is text.
    static BaseButton* buttonWithCaption(engine::Node* root, const std::string& text);
    // The first label in the subtree showing text.
    static engine::LabelTTF* labelWithText(engine::Node* root, const std::string& text);
    int priorityOf(const engine::TouchDelegate* d);
    bool isRegistered(const engine::TouchDelegate* d);
    // The toasts on the connection scene, in child order.
    std::vector<std::string> toasts() const;

    static std::size_t queued();
    int postedCount(const std::string& name) const { return m_harness->postCount(name); }
    static std::vector<std::string> assertBoxes();

    Harness& harness() { return *m_harness; }
    engine::Layer* mainLayer() const;

    MainMenuLayer* hub = nullptr;
    RecordingHooks hooks;

private:
    class BottomProbe;

    std::unique_ptr<Harness> m_harness;
    BottomProbe* m_probe = nullptr;
    std::vector<engine::Ref*> m_kept;
    std::map<std::string, engine::Size> m_imageSizes;
};

} // namespace testsupport
