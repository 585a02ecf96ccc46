/*
 * Runs game screens over a link to a fake server and gives tests both ends of the conversation.
 * SetUp prepares the link, then optionally the fixture answers and the hub. After that, the push
 * helpers deliver server messages and tick the client so that it handles them, while the command
 * helpers tick the client and collect what reached the server. Both command helpers consume what
 * they read, so a command seen by one call is gone for the next.
 */
#include "support/GameScreenFixture.h"

#include <chrono>

#include "AppDelegate.h"
#include "GameLayerManager.h"
#include "base/GlobalData.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "login/LoginBackLayer.h"
#include "support/GameFixtures.h"

using namespace std::chrono_literals;

namespace testsupport {

void GameScreenTest::SetUp() {
    LinkTest::SetUp();
    // The screens are tested on their own: no login screen under them.
    LoginBackLayer::clean();
    // Done before connecting, so even the first commands find the answers in place.
    if (answersFromFixtures()) server.answerFromFixtures(fixtureVariants());
    ASSERT_TRUE(connectTo(server));
    if (startsWithHub()) {
        ASSERT_NE(startHub(), nullptr);
    }
}

void GameScreenTest::installPresenter() {
    AppDelegate::installSeams();
    LinkPresenter::install(&gamePresenter);
}

MainMenuLayer* GameScreenTest::startHub() {
    MainMenuLayer* menu = MainMenuLayer::getInstance();
    if (!menu) return nullptr;
    GameLayerManager::addLayer(menu);
    if (!answersFromFixtures()) {
        SocketDataAndLoad::unlockMsg(-1);
        return menu;
    }
    // Every first request answered and dispatched.
    EXPECT_TRUE(tickUntil([this] { return link()->getLockedId() == -1 && link()->getSendQueueLength() == 0; }))
        << "lock " << link()->getLockedId();
    tick(4);
    return menu;
}

engine::Layer* GameScreenTest::mainLayer() const { return GameLayerManager::getMainLayer(); }

bool GameScreenTest::closeNoticeBoard() {
    auto* board = dynamic_cast<GameLayer*>(harness().findByType("NoticeNewLayer"));
    if (!board) return false;
    MainMenuLayer::removeLayer(board);
    tick();
    return true;
}

void GameScreenTest::push(int id, const std::string& body, int isCode) {
    deliver(server, reply(id, body, isCode));
    tick();
}

void GameScreenTest::push(int id, const Json::Value& body, int isCode) { push(id, jsonText(body), isCode); }

void GameScreenTest::pushError(int id, const std::string& message) {
    Json::Value body;
    body["m"]["message"] = message;
    push(id, body, 1);
}

bool GameScreenTest::pushFixture(int id) {
    GameFixtures fixtures(fixtureVariants());
    fixtures.setGameAddress("127.0.0.1", server.port());
    // No arguments are passed, so a "byArg" fixture gives its default reply and pushes, and
    // "$arg0" stays as written.
    const std::vector<ServerReply> messages = fixtures.messages(id, 1024);
    for (const ServerReply& m : messages) deliver(server, m);
    // One dispatch a tick.
    tick(static_cast<int>(messages.size()));
    // Also false for a fixture that has neither reply nor pushes.
    return !messages.empty();
}

std::vector<ReceivedCommand> GameScreenTest::sent(int ticks) {
    std::vector<ReceivedCommand> out;
    for (int i = 0; i < ticks; ++i) {
        // Each tick is followed by reading until 30 ms pass with no command, so four silent ticks
        // wait about 120 ms.
        tick();
        while (auto c = server.waitForCommand(30ms)) out.push_back(*c);
    }
    return out;
}

std::optional<ReceivedCommand> GameScreenTest::waitForCommand(long long id, int maxTicks) {
    for (int i = 0; i < maxTicks; ++i) {
        tick();
        while (auto c = server.waitForCommand(5ms)) {
            // Stops at the first match; later commands stay with the server for the next call.
            if (c->id == id) return c;
        }
    }
    return std::nullopt;
}

bool GameScreenTest::tap(const engine::Node* node) {
    harness().stepFrames(1);
    const bool ok = harness().tapNode(node);
    harness().stepFrames(1);
    return ok;
}

std::size_t GameScreenTest::effectCount(const std::string& path) {
    std::size_t n = 0;
    for (const auto& c : engine::SimpleAudioEngine::getInstance()->getCalls())
        n += c.name == "playEffect" && !c.args.empty() && c.args[0] == path;
    return n;
}

} // namespace testsupport
