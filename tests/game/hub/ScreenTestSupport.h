#pragma once
// Tests of the start-up, the two screen stacks and the hub, without a game
// server: the harness (its own world: writable folder, user defaults,
// notifications and audio recorded), the game's seams installed and the
// real connection scene running. Screen tests that talk to a game server
// use testsupport::GameScreenTest.

#include "login/LoginBackLayer.h"
#include <gtest/gtest.h>

#include <algorithm>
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
#include "engine/base/Values.h"
#include "engine/director/Director.h"
#include "engine/host/Application.h"
#include "engine/host/FrameSource.h"
#include "engine/host/Host.h"
#include "engine/input/TouchDelegate.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/MessageBox.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/platform/UserDefault.h"
#include "social/ChatBtn.h"
#include "socket/InputMessage.h"
#include "socket/SocketDataAndLoad.h"
#include "support/Harness.h"
#include "support/ProbeScreen.h"

namespace screentest {

using testsupport::deliverLocally;
using testsupport::makeMessage;
using testsupport::ProbeScreen;

// Below every screen: sees the touches that nobody above swallowed.
class TouchProbe : public engine::Ref, public engine::TouchDelegate {
public:
    bool onTouchBegan(engine::Touch*) override {
        ++began;
        return true;
    }
    int began = 0;
};

class ScreenTest : public ::testing::Test {
protected:
    // The harness's world takes the hub, the link, the seams and the player
    // state back.
    void TearDown() override {
        if (m_probe) {
            m_harness->touchDispatcher()->removeDelegate(m_probe);
            engine::safeRelease(m_probe);
        }
        m_harness.reset();
    }

    // A probe below every screen, for passesThrough.
    void startTouchProbe() {
        m_probe = new TouchProbe();
        m_harness->touchDispatcher()->addTargetedDelegate(m_probe, 1000, false);
    }
    // Whether a tap at p reached the probe below the screens.
    bool passesThrough(const engine::Point& p) {
        const int before = m_probe->began;
        m_harness->tap(p);
        return m_probe->began > before;
    }

    // The harness with its own world (writable folder, user defaults).
    void startHarness(const testsupport::HarnessOptions& options) {
        m_harness = std::make_unique<testsupport::Harness>(options);
    }

    // The connection scene running with the game's seams, as after launch.
    void startScene(float designHeight = 480) {
        testsupport::HarnessOptions options;
        options.frameSize = engine::Size(640, designHeight * 2);
        options.designSize = engine::Size(320, designHeight);
        options.runScene = false;
        startHarness(options);
        AppDelegate::installSeams();
        m_harness->director()->runWithScene(SocketDataAndLoad::Instance());
        // These tests drive the stacks by hand: take the login screen away,
        // and the chat button that its clean puts on the scene.
        LoginBackLayer::clean();
        SocketDataAndLoad::Instance()->removeChildByTag(ChatBtnLayer::kTag, true);
    }

    // The hub on the root stack, as the login road leaves it. The head bar's
    // first requests wait in the queue (no server here); their busy lock is
    // let go so that touches reach the screens.
    MainMenuLayer* startHub() {
        MainMenuLayer* hub = MainMenuLayer::getInstance();
        GameLayerManager::addLayer(hub);
        SocketDataAndLoad::unlockMsg(-1);
        return hub;
    }
    static std::size_t queued() { return SocketDataAndLoad::Instance()->getSendQueueLength(); }

    int postedCount(const std::string& name) const { return m_harness->postCount(name); }

    static std::vector<std::string> assertBoxes() {
        std::vector<std::string> out;
        for (const engine::MessageBoxRecord& r : testsupport::Harness::messageBoxes()) {
            if (r.title == "Assert error") out.push_back(r.message);
        }
        return out;
    }

    testsupport::Harness& harness() { return *m_harness; }
    engine::Layer* mainLayer() const { return GameLayerManager::getMainLayer(); }

private:
    std::unique_ptr<testsupport::Harness> m_harness;
    TouchProbe* m_probe = nullptr;
};

} // namespace screentest
