// Fuzzes the game's message handlers, not only the decoder: a screen starts
// under the headless harness, then a fuzzed body is dispatched, as a plain
// reply or as an error reply, to one of the ids registered at that moment,
// and the clock runs on so that whatever the handler scheduled runs too.
//
// Input: byte 0 bits 0-3 pick the screen (kScreens, modulo its size), bit 4
// makes it an error reply; bytes 1-4 are the message id, big-endian (an id
// nobody registered picks the registered id at its value modulo their
// count); the rest is the body's JSON text (empty: a zero-length body).
//
// To add a screen: write a start function that brings it up as the game
// does (on the hub: startHub(), then MainMenuLayer::addLayer(screen, hideHead))
// and append it to kScreens; add its singletons' clean() to World's
// destructor; put a few replies of its ids into fuzz/corpus/dispatch/ (a
// seed is the screen byte, the id in four bytes, then the reply's JSON).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "AppDelegate.h"
#include "GameHeadLayer.h"
#include "GameLayerManager.h"
#include "GameMainLayer.h"
#include "MainMenuLayer.h"
#include "base/GameSettings.h"
#include "base/JsonRead.h"
#include "engine/audio/SimpleAudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/director/Director.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/MessageBox.h"
#include "engine/platform/NotificationCenter.h"
#include "engine/platform/UserDefault.h"
#include "engine/sprites/AnimationCache.h"
#include "engine/sprites/SpriteFrameCache.h"
#include "engine/sprites/TextureCache.h"
#include "login/LoginBackLayer.h"
#include "platform/PlatformSettings.h"
#include "socket/InputMessage.h"
#include "socket/SocketDataAndLoad.h"
#include "support/Harness.h"
#include "support/PlayerState.h"

namespace {

// The frames run after the dispatch: the longest timer a handler starts
// (the dropped-general show) fires after 2 s.
constexpr int kFramesAfter = 150;

// The login screen comes up with the scene, as at launch.
void startLogin() {}

// The hub on the root stack, as the login road leaves it.
void startHub() {
    LoginBackLayer::clean();
    GameLayerManager::addLayer(MainMenuLayer::getInstance());
}

using StartScreen = void (*)();
const StartScreen kScreens[] = {startHub, startLogin};

// One game per input: started from nothing, torn down to nothing.
class World {
public:
    World() {
        testsupport::HarnessOptions options;
        options.runScene = false;
        m_harness = std::make_unique<testsupport::Harness>(options);
        engine::UserDefault::destroyInstance();
        engine::FileUtils::getInstance()->setWritablePath(m_harness->writablePath());
        AppDelegate::installSeams();
        m_harness->director()->runWithScene(SocketDataAndLoad::Instance());
    }
    ~World() {
        MainMenuLayer::clean();
        GameHeadLayer::clean();
        GameMainLayer::clean();
        LoginBackLayer::clean();
        m_harness.reset();
        SocketDataAndLoad::destroyInstance();
        AppDelegate::removeSeams();
        engine::HttpClient::destroyInstance();
        engine::NotificationCenter::destroyInstance();
        engine::SimpleAudioEngine::end();
        engine::UserDefault::destroyInstance();
        engine::FileUtils::destroyInstance();
        engine::AnimationCache::destroyInstance();
        engine::SpriteFrameCache::destroyInstance();
        engine::TextureCache::destroyInstance();
        engine::MessageBox::clearRecords();
        testsupport::resetPlayerState();
        engine::AutoreleasePool::getInstance()->drain();
    }
    testsupport::Harness& harness() { return *m_harness; }

private:
    std::unique_ptr<testsupport::Harness> m_harness;
};

void setUpProcess() {
    engine::Log::setSink([](const std::string&) {});
    GameSettings::getInstance()->loadDefault();
    // Platform requests a screen starts go nowhere: a closed loopback port.
    const std::string nowhere = "http://127.0.0.1:9/";
    PlatformSettings::getInstance()->overrideFromText(
        R"({"productionPlatformBase": ")" + nowhere + R"(", "testPlatformBase": ")" + nowhere +
        R"(", "productionTokenPlatformBase": ")" + nowhere + R"(", "testTokenPlatformBase": ")" + nowhere +
        R"(", "accountSiteLoginBase": ")" + nowhere + R"(", "accountSiteMainBase": ")" + nowhere + R"("})");
}

int pickId(int wanted) {
    const std::vector<int> ids = SocketDataAndLoad::registeredIds();
    if (ids.empty()) return wanted;
    for (int id : ids) {
        if (id == wanted) return id;
    }
    return ids[static_cast<uint32_t>(wanted) % ids.size()];
}

// What the link does with a decoded message.
void dispatch(int id, const Json::Value& value, bool errorReply) {
    InputMessage* msg = InputMessage::CreateInputMessage(id, value, errorReply ? 1 : 0, 0);
    if (errorReply) {
        SocketDataAndLoad::onErrMessage(msg);
    } else {
        SocketDataAndLoad::onIntputMssage(msg);
    }
    SocketDataAndLoad::unlockMsg(id);
    msg->release();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool once = (setUpProcess(), true);
    (void)once;
    if (size < 5) return 0;
    const uint8_t control = data[0];
    const int wanted = static_cast<int>((uint32_t(data[1]) << 24) | (uint32_t(data[2]) << 16) |
                                        (uint32_t(data[3]) << 8) | uint32_t(data[4]));
    const std::string_view body(reinterpret_cast<const char*>(data + 5), size - 5);
    Json::Value value;
    // The link dispatches no body that fails to parse.
    if (!body.empty() && !jsonParse(body, value)) return 0;

    World world;
    kScreens[(control & 0x0f) % (sizeof kScreens / sizeof kScreens[0])]();
    world.harness().stepFrames(1);
    dispatch(pickId(wanted), value, control & 0x10);
    world.harness().stepFrames(kFramesAfter);
    return 0;
}
