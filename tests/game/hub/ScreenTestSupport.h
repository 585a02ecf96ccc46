#pragma once
// Tests of the start-up, the two screen stacks and the hub: the harness with
// a fresh writable folder and user defaults, the game's seams installed, the
// real connection scene running, notifications and audio recorded, and every
// singleton dropped at the end.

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
#include "engine/platform/FileUtils.h"
#include "engine/platform/MessageBox.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/platform/UserDefault.h"
#include "social/ChatBtn.h"
#include "socket/InputMessage.h"
#include "socket/SocketDataAndLoad.h"
#include "support/Harness.h"

namespace screentest {

// A feature screen that counts what the stacks tell it, keeps a handler for
// one message id while it is in the scene and ticks a timer.
class ProbeScreen : public GameLayer {
public:
    static ProbeScreen* create(int msgId = 0, bool full = true) {
        auto* s = new ProbeScreen();
        s->m_msgId = msgId;
        s->m_full = full;
        if (!s->init()) {
            delete s;
            return nullptr;
        }
        s->autorelease();
        return s;
    }
    bool init() override {
        if (!GameLayer::init()) return false;
        schedule(schedule_selector(ProbeScreen::tick), 0.1f);
        return true;
    }
    void onEnter() override {
        GameLayer::onEnter();
        ++enters;
        if (m_msgId) SocketDataAndLoad::registerOnMsg(m_msgId, this, msg_selector(ProbeScreen::onMsg));
    }
    void onExit() override {
        ++exits;
        if (m_msgId) SocketDataAndLoad::unregisterOnMsg(m_msgId, this);
        GameLayer::onExit();
    }
    bool isFull() override { return m_full; }
    void onMsg(InputMessage*) { ++received; }
    void tick(float) { ++ticks; }
    std::string typeName() const override { return "ProbeScreen"; }

    int enters = 0;
    int exits = 0;
    int received = 0;
    int ticks = 0;

private:
    int m_msgId = 0;
    bool m_full = true;
};

// A message as the link would hand it to a handler; the caller releases it.
inline InputMessage* makeMessage(int id, const std::string& json) {
    Json::Value value;
    jsonParse(json, value);
    return InputMessage::CreateInputMessage(id, value, 0, 0);
}

// Dispatches a message to the newest handler of its id.
inline void deliverLocally(int id, const std::string& json) {
    InputMessage* msg = makeMessage(id, json);
    SocketDataAndLoad::onIntputMssage(msg);
    msg->release();
}

class ScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(GameSettings::getInstance()->loadDefault());
        resetGlobalData();
        engine::MessageBox::clearRecords();
        engine::SimpleAudioEngine::end();
    }

    void TearDown() override {
        MainMenuLayer::clean();
        GameHeadLayer::clean();
        GameMainLayer::clean();
        m_harness.reset();
        SocketDataAndLoad::destroyInstance();
        AppDelegate::removeSeams();
        MainMenuLayer::setBattleRoute(nullptr);
        MainMenuLayer::setGuideSource(nullptr);
        engine::Host::resetForTesting();
        engine::Application::setFactory(nullptr);
        engine::FrameSource::setProvider(nullptr);
        engine::NotificationCenter::getInstance()->setPostObserver(nullptr);
        engine::NotificationCenter::destroyInstance();
        engine::SimpleAudioEngine::end();
        engine::UserDefault::destroyInstance();
        engine::FileUtils::destroyInstance();
        engine::MessageBox::clearRecords();
        resetGlobalData();
        engine::AutoreleasePool::getInstance()->drain();
    }

    // The harness with its own writable folder (the user defaults live there).
    void startHarness(const testsupport::HarnessOptions& options) {
        m_harness = std::make_unique<testsupport::Harness>(options);
        engine::UserDefault::destroyInstance();
        engine::FileUtils::getInstance()->setWritablePath(m_harness->writablePath());
        engine::NotificationCenter::getInstance()->setPostObserver(
            [this](const std::string& name, engine::Ref*) { posted.push_back(name); });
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

    static void resetGlobalData() {
        GlobalData* d = GlobalData::Instance();
        d->setlevel(0);
        d->setguideStep(0);
        d->setIsNewGuide(0);
        d->setisExistWeaveTeam(0);
        d->setIsBatching(false);
        d->setshowTeamBtn(true);
        d->setshowTeamBtnAnimation(false);
        d->setIsbowGuide(false);
        d->setIsTaofaGuideLayer(false);
        d->setIsCopyGuideLayer(false);
        d->setPlaceGuideFlag(0);
        d->playerData = Json::Value();
    }

    int postedCount(const std::string& name) const {
        return static_cast<int>(std::count(posted.begin(), posted.end(), name));
    }

    std::vector<std::string> assertBoxes() const {
        std::vector<std::string> out;
        for (const engine::MessageBoxRecord& r : engine::MessageBox::records()) {
            if (r.title == "Assert error") out.push_back(r.message);
        }
        return out;
    }

    testsupport::Harness& harness() { return *m_harness; }
    engine::Layer* mainLayer() const { return GameLayerManager::getMainLayer(); }

    std::vector<std::string> posted;

private:
    std::unique_ptr<testsupport::Harness> m_harness;
};

} // namespace screentest
