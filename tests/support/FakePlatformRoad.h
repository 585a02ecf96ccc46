#pragma once
// The login road under test: the game's scene and root stack (which start
// with the login screen), the fake platform answering from the devserver's
// fixtures with the game server's port, the fake game server, and the Java
// VM with the recording test activity.

#include <chrono>
#include <optional>
#include <string>

#include "support/FakeGameServer.h"
#include "support/FakePlatformFixture.h"

class BaseButton;
class LoginBackLayer;
class SelectServerLayer;

namespace testsupport {

class FakePlatformRoadTest : public FakePlatformTest {
protected:
    bool gameScreens() const override { return true; }
    void SetUp() override;

    SelectServerLayer* servers() const;
    LoginBackLayer* loginBack() const;
    BaseButton* startButton() const;
    // Until the server list shows its full view and the busy lock is gone.
    bool waitForList();
    // The start button takes touches (once its deferred change applied).
    bool startTouchable();
    // Taps the start button; true when the shell was asked for the channel
    // login.
    bool pressStart();
    // The shell reports the channel login (through the natives' function).
    void channelLogin(const std::string& userId = "u-7", const std::string& session = "sess-123",
                      const std::string& userName = "刘备");
    // Waits for the game server to receive a command with this id.
    std::optional<ReceivedCommand> waitForCommand(long long id,
                                                  std::chrono::milliseconds timeout = std::chrono::milliseconds(8000));
    // Answers a command with a reply body (isCode 1: an error reply).
    void reply(int id, const std::string& body, int isCode = 0);
    // The whole road up to the 11090 request, answering 10100.
    bool reachCheckUser();
    // Waits until the road is back at the server list with the start
    // button touchable.
    bool waitForStartBack();

    FakeGameServer game;
};

} // namespace testsupport
