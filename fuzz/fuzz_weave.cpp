// Fuzzes the weaving screen's page readers with any JSON, in a headless
// engine: the first byte picks the message, the rest is its body.
//   0 61000 the lobby      2 61001 then 61009 (the product page, then a rebirth)
//   1 61001 the products   3 61011 the team room
// A body that is not JSON is skipped. Checked: nothing throws, the product
// page never holds more than five worker places. The link is never
// connected, so the requests the pages send are dropped with the queue.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "FuzzScene.h"
#include "base/JsonRead.h"
#include "engine/base/Ref.h"
#include "engine/director/Director.h"
#include "socket/InputMessage.h"
#include "socket/SocketDataAndLoad.h"
#include "team/WeaveMainLayer.h"
#include "ui/BaseButton.h"

namespace {

WeaveMainLayer* g_screen = nullptr;

bool setUp() {
    if (!startFuzzScene("fuzz_weave")) return false;
    engine::Director* director = engine::Director::getInstance();
    SocketDataAndLoad* scene = SocketDataAndLoad::Instance();
    g_screen = WeaveMainLayer::create();
    if (!g_screen) return false;
    scene->addChild(g_screen);
    director->mainLoop(1.0f / 60);
    return g_screen->isRunning();
}

void deliver(int id, const Json::Value& body, void (WeaveMainLayer::*handler)(InputMessage*)) {
    InputMessage* msg = InputMessage::CreateInputMessage(id, body, 0, 0);
    (g_screen->*handler)(msg);
    msg->release();
}

int workerPlaces() {
    int n = 0;
    for (engine::Node* child : g_screen->getContent()->getChildren()) {
        auto* b = dynamic_cast<BaseButton*>(child);
        n += b && b->getImageName().rfind("WJ/TX/0033_00", 0) == 0;
    }
    return n;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = setUp();
    if (!ready || size < 1) return 0;
    const unsigned which = data[0] & 3;
    Json::Value body;
    if (!jsonParse(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1), body)) return 0;
    switch (which) {
    case 0: deliver(61000, body, &WeaveMainLayer::enterCreateTeamLayer); break;
    case 1: deliver(61001, body, &WeaveMainLayer::enterSelectMaterialLayer); break;
    case 2:
        deliver(61001, body, &WeaveMainLayer::enterSelectMaterialLayer);
        deliver(61009, body, &WeaveMainLayer::updataWorkerList);
        break;
    default: deliver(61011, body, &WeaveMainLayer::enterSelectModelLayer); break;
    }
    if (g_screen->getPage() == WeaveMainLayer::kProducts && workerPlaces() > WeaveMainLayer::kMaxWorkers) __builtin_trap();
    // The requests the pages sent, and the lock they took.
    SocketDataAndLoad::Instance()->clean();
    engine::AutoreleasePool::getInstance()->drain();
    return 0;
}
