#pragma once
// Tests of the head bar, the home screen and their notices: the connection
// scene (with the root screen stack) running under the harness, connected to
// a fake game server, with helpers to push server messages and to record
// notifications. The player state they touch starts empty in every test.

#include "login/LoginBackLayer.h"
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <json/json.h>
#include <vector>

#include "GameHeadLayer.h"
#include "GameLayerManager.h"
#include "GameMainLayer.h"
#include "MainMenuLayer.h"
#include "base/GlobalData.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "engine/base/Values.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/platform/UserDefault.h"
#include "socket/SocketDataAndLoad.h"
#include "support/FakeGameServer.h"
#include "support/LinkFixture.h"
#include "support/PlayerState.h"

namespace headbartest {

// A JSON value as one line of text, for reply bodies.
inline std::string text(const Json::Value& v) {
    Json::StreamWriterBuilder b;
    b["indentation"] = "";
    return Json::writeString(b, v);
}

using testsupport::resetPlayerState;

class HeadbarTest : public testsupport::LinkTest {
protected:
    void SetUp() override {
        resetPlayerState();
        SocketDataAndLoad::setRootStackFactory(
            [](engine::Layer* mainLayer) -> engine::Ref* { return GameLayerManager::create(mainLayer); });
        LinkTest::SetUp();
        // The head bar is tested on its own: no login screen under it.
        LoginBackLayer::clean();
        ASSERT_TRUE(connectTo(server));
        engine::SimpleAudioEngine::getInstance()->clearCalls();
        engine::NotificationCenter::getInstance()->setPostObserver(
            [this](const std::string& name, engine::Ref*) { posts.push_back(name); });
    }
    void TearDown() override {
        MainMenuLayer::clean();
        GameHeadLayer::clean();
        GameMainLayer::clean();
        engine::NotificationCenter::getInstance()->setPostObserver(nullptr);
        LinkTest::TearDown();
        SocketDataAndLoad::setRootStackFactory(nullptr);
        resetPlayerState();
    }

    // The server pushes a message with this JSON body; one tick dispatches it.
    void push(int id, const std::string& body) {
        testsupport::ServerReply r;
        r.msgId = id;
        r.body = body;
        deliver(server, r);
        tick();
    }
    // Commands the client sent and the server has not been asked for yet;
    // ticks so that queued commands go out.
    std::vector<testsupport::ReceivedCommand> sent(int ticks = 4) {
        std::vector<testsupport::ReceivedCommand> out;
        for (int i = 0; i < ticks; ++i) {
            tick();
            while (auto c = server.waitForCommand(std::chrono::milliseconds(30))) out.push_back(*c);
        }
        return out;
    }
    std::size_t postCount(const std::string& name) const {
        std::size_t n = 0;
        for (const auto& p : posts) n += p == name;
        return n;
    }
    std::size_t effectCount(const std::string& path) const {
        std::size_t n = 0;
        for (const auto& c : engine::SimpleAudioEngine::getInstance()->getCalls())
            n += c.name == "playEffect" && !c.args.empty() && c.args[0] == path;
        return n;
    }
    engine::Layer* mainLayer() const { return link()->getMainLayer(); }

    testsupport::FakeGameServer server;
    std::vector<std::string> posts;
};

} // namespace headbartest
