#pragma once
// Tests of the game's screens against a game server. SetUp gives:
//   - the harness and its test world (see TestWorld.h);
//   - the connection scene running with the game's seams (root stack,
//     screen hooks) and a presenter that shows the game's real toasts and
//     dialogs and records their texts (toasts(), dialogs(); LinkTest's
//     fake-widget `presenter` is not installed here);
//   - the login screen taken away (the floating chat button on the scene,
//     as the login road leaves it), player id 1024;
//   - the link connected to `server`, a FakeGameServer;
//   - the hub on the root stack as the login road leaves it (head bar and
//     home screen in it), unless startsWithHub() says no.
//
//   class ArenaTest : public testsupport::GameScreenTest {};
//   TEST_F(ArenaTest, ...) {
//       ASSERT_TRUE(tap(hub()->getEntry(MainMenuLayer::kArena)));
//       auto asked = waitForCommand(20010);          // what the client sent
//       push(20010, R"({"m": {"rank": 3}})");        // the server's answer, dispatched
//       pushError(20011, "等级不足");                   // an error reply
//       pushFixture(11102);                           // tools/devserver/fixtures/game/11102.json
//       EXPECT_EQ(toasts().back(), "等级不足");
//   }
//
// With answersFromFixtures() true the server answers every command from the
// devserver's fixtures (variants from fixtureVariants()) from the start, so
// the hub comes up with the fixtures' player data, as in the desktop run.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include <json/json.h>

#include "MainMenuLayer.h"
#include "support/FakeGameServer.h"
#include "support/GameFixtures.h"
#include "support/LinkFixture.h"
#include "support/RecordingGamePresenter.h"

namespace engine {
class Layer;
class Node;
} // namespace engine

namespace testsupport {

class GameScreenTest : public LinkTest {
protected:
    void SetUp() override;
    // The game's seams and the recording game presenter.
    void installPresenter() override;

    // false: the root stack stays empty; the test builds its pieces by hand.
    virtual bool startsWithHub() const { return true; }
    virtual bool answersFromFixtures() const { return false; }
    virtual std::vector<std::string> fixtureVariants() const { return {}; }

    // Puts the hub on the root stack. Without fixture answers its first
    // requests stay unanswered and their busy lock is let go; with them,
    // ticks until the answers are in.
    MainMenuLayer* startHub();
    MainMenuLayer* hub() const { return MainMenuLayer::existing(); }
    // The root stack's main layer.
    engine::Layer* mainLayer() const;
    // The fixtures' 10997 opens the notice board over the hub; a test that
    // taps the hub closes it first. False when no board is up.
    bool closeNoticeBoard();

    // ---- server -> client: sent, then ticked until dispatched ---------------
    void push(int id, const std::string& body, int isCode = 0);
    void push(int id, const char* body, int isCode = 0) { push(id, std::string(body), isCode); }
    void push(int id, const Json::Value& body, int isCode = 0);
    // An error reply: isCode 1, the text in "m"."message".
    void pushError(int id, const std::string& message);
    // The fixture's reply and pushes for id; false without a fixture.
    bool pushFixture(int id);

    // ---- client -> server ------------------------------------------------------
    // Commands that arrive within a few ticks, in order (they are taken).
    std::vector<ReceivedCommand> sent(int ticks = 4);
    // Ticks until the server has a command with this id; others are taken
    // and dropped on the way.
    std::optional<ReceivedCommand> waitForCommand(long long id, int maxTicks = 100);

    // ---- touches ---------------------------------------------------------------
    // A tap on the node's centre, with a frame before (deferred touch
    // registrations apply) and after; false for null.
    bool tap(const engine::Node* node);

    // ---- records ---------------------------------------------------------------
    const std::vector<std::string>& toasts() const { return gamePresenter.toasts; }
    const std::vector<std::string>& dialogs() const { return gamePresenter.dialogs; }
    std::size_t postCount(const std::string& name) { return static_cast<std::size_t>(harness().postCount(name)); }
    // Times the effect at path was played.
    static std::size_t effectCount(const std::string& path);

    FakeGameServer server;
    RecordingGamePresenter gamePresenter;
};

} // namespace testsupport
