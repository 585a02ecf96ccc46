/*
 * Drives the login from the server list to the 11090 request, one step a method. The waiting steps
 * run frames until the scene, the busy lock or the fake game server reaches the wanted state, and
 * report a time-out as false or nullopt instead of failing the test themselves. reachCheckUser()
 * chains them: list, start tap, channel login, 10100 answered, 11090 received.
 */
#include "support/FakePlatformRoad.h"

#include <thread>

#include "engine/director/Director.h"
#include "engine/input/TouchDispatcher.h"
#include "login/LoginBackLayer.h"
#include "login/SelectServerLayer.h"
#include "platform/ShellNatives.h"
#include "support/NodeQuery.h"
#include "ui/BaseButton.h"

namespace testsupport {

void FakePlatformRoadTest::SetUp() {
    FakePlatformTest::SetUp();
    // A failed ASSERT returns from SetUp, so without a VM the fake platform is not given the game
    // port.
    ASSERT_TRUE(useJvm());
    platform().setGamePort(game.port());
}

SelectServerLayer* FakePlatformRoadTest::servers() const {
    return findFirstOf<SelectServerLayer>(engine::Director::getInstance()->getRunningScene());
}

LoginBackLayer* FakePlatformRoadTest::loginBack() const {
    return LoginBackLayer::isExistInstance() ? LoginBackLayer::getInstance() : nullptr;
}

BaseButton* FakePlatformRoadTest::startButton() const {
    SelectServerLayer* s = servers();
    return s ? s->getStartButton() : nullptr;
}

bool FakePlatformRoadTest::waitForList() {
    return stepUntil([this] {
        SelectServerLayer* s = servers();
        return s && s->isListShown() && link()->getLockedId() == -1 && platform().inFlight() == 0;
    });
}

bool FakePlatformRoadTest::startTouchable() {
    harness().stepFrames(1);
    BaseButton* b = startButton();
    return b && b->getIsTouch() && harness().touchDispatcher()->isRegistered(b);
}

bool FakePlatformRoadTest::pressStart() {
    harness().stepFrames(1);
    if (!harness().tapNode(startButton())) return false;
    // javaCalls() hands over the calls since its last take, so this check uses them up: a test
    // cannot read the same accountLogin() line afterwards.
    return javaCalls().find("accountLogin()") != std::string::npos;
}

void FakePlatformRoadTest::channelLogin(const std::string& userId, const std::string& session,
                                        const std::string& userName) {
    loginAndStartGame(userId, session, userName);
}

std::optional<ReceivedCommand> FakePlatformRoadTest::waitForCommand(long long id, std::chrono::milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        harness().stepFrames(1);
        if (auto c = game.waitForCommand(std::chrono::milliseconds(1))) {
            // A command with another id is dropped here, so wait for ids in the order they arrive.
            if (c->id == id) return c;
        }
    }
    return std::nullopt;
}

void FakePlatformRoadTest::reply(int id, const std::string& body, int isCode) {
    ServerReply r;
    r.msgId = id;
    r.isCode = isCode;
    r.body = body;
    game.send(r);
    game.waitIdle(std::chrono::milliseconds(3000));
}

bool FakePlatformRoadTest::reachCheckUser() {
    if (!waitForList() || !pressStart()) return false;
    channelLogin();
    if (!waitForCommand(10100)) return false;
    reply(10100, R"({"m": {}})");
    // Only the arrival is passed on; the caller does not get the 11090 command itself.
    return waitForCommand(11090).has_value();
}

bool FakePlatformRoadTest::waitForStartBack() {
    return stepUntil([this] {
        harness().stepFrames(1);
        BaseButton* b = startButton();
        return b && b->getIsTouch() && harness().touchDispatcher()->isRegistered(b) && link()->getLockedId() == -1;
    });
}

} // namespace testsupport
