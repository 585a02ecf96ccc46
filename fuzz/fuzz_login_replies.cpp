// Fuzzes the readers of the login road's HTTP replies, with the login screen
// up in a headless engine, and the settings files.
// First byte: bits 0-2 pick the reader; bit 7 marks the HTTP reply failed
// (the body is still there). The rest is the reply's body or the file.
//   0 server list ("login/login?")      4 payment order ("falMe/init?")
//   1 channel check ("falMe/checkLogin") 5 platform settings, laid over
//   2 player id ("login/getPlayerId?")  6 game settings
//   3 version check                     7 the dormant state-code login reply
// Nothing reaches the network: no server is chosen when a check succeeds,
// the game server's port is out of range, and no frame runs that would
// send a scheduled request.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "FuzzScene.h"
#include "base/GameSettings.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"
#include "engine/platform/FileUtils.h"
#include "engine/text/FixedMetricFontBackend.h"
#include "login/LoginBackLayer.h"
#include "login/SelectServerLayer.h"
#include "platform/PlatformHelper.h"
#include "platform/PlatformSettings.h"
#include "socket/SocketDataAndLoad.h"

namespace {

const char* const kSafeSettings =
    R"({"productionPlatformBase": "http://127.0.0.1:9/platform/", "testPlatformBase": "http://127.0.0.1:9/platform/",
        "productionTokenPlatformBase": "http://127.0.0.1:9/", "testTokenPlatformBase": "http://127.0.0.1:9/",
        "accountSiteLoginBase": "http://127.0.0.1:9/", "accountSiteMainBase": "http://127.0.0.1:9/"})";

void safeSettings() {
    PlatformSettings* settings = PlatformSettings::getInstance();
    settings->reset();
    settings->loadDefault();
    settings->overrideFromText(kSafeSettings);
    GameSettings::getInstance()->loadDefault();
}

bool setUp() {
    if (!startFuzzScene("fuzz_login_replies")) return false;
    safeSettings();
    engine::Director* director = engine::Director::getInstance();
    SocketDataAndLoad* scene = SocketDataAndLoad::Instance();
    LoginBackLayer* back = LoginBackLayer::getInstance();
    if (!back) return false;
    scene->addChild(back);
    // One frame: the scene and the login screen enter; nothing scheduled later runs.
    director->mainLoop(1.0f / 60);
    return back->isRunning();
}

engine::HttpResponse* response(const uint8_t* data, size_t size, bool failed) {
    auto* request = new engine::HttpRequest();
    auto* r = new engine::HttpResponse(request);
    request->release();
    r->setSucceed(!failed);
    r->setResponseCode(failed ? 500 : 200);
    r->setResponseData(std::vector<char>(data, data + size));
    r->autorelease();
    return r;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = setUp();
    if (!ready || size < 1) return 0;
    const unsigned reader = data[0] & 7;
    const bool failed = data[0] & 0x80;
    ++data;
    --size;
    LoginBackLayer* back = LoginBackLayer::getInstance();
    SocketDataAndLoad* link = SocketDataAndLoad::Instance();
    engine::HttpResponse* reply = response(data, size, failed);

    switch (reader) {
    case 0: {
        SelectServerLayer* servers = SelectServerLayer::create();
        if (!servers) break;
        back->addChild(servers);
        servers->httpPostData(nullptr, reply);
        servers->removeFromParentAndCleanup(true);
        break;
    }
    case 1:
        back->savaHttpLoginData(nullptr);
        back->checkingFalmeUinCallBack(nullptr, reply);
        break;
    case 2:
        back->saveServerUrlAndPort("127.0.0.1", "-1");
        back->getStartGameHttpData(nullptr, reply);
        link->clean();
        break;
    case 3:
        PlatformHelper::SharedInstance()->checkUpdateCallBack(nullptr, reply);
        while (link->getChildByTag(PlatformHelper::kNoticeTag)) link->removeChildByTag(PlatformHelper::kNoticeTag, true);
        break;
    case 4:
        PlatformHelper::SharedInstance()->getOrderSerial(nullptr, reply);
        break;
    case 5:
        PlatformSettings::getInstance()->overrideFromText(std::string(reinterpret_cast<const char*>(data), size));
        PlatformSettings::getInstance()->loadFromText(std::string(reinterpret_cast<const char*>(data), size));
        safeSettings();
        break;
    case 6:
        GameSettings::getInstance()->loadFromText(std::string(reinterpret_cast<const char*>(data), size));
        safeSettings();
        break;
    default:
        back->savaHttpLoginData(nullptr);
        back->stateCodeLoginCallBack(nullptr, reply);
        break;
    }
    engine::AutoreleasePool::getInstance()->drain();
    return 0;
}
