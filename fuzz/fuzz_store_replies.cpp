// Fuzzes the store's readers of server replies, in a headless engine.
// First byte: the reply, by its value modulo 5; the rest is its JSON body.
//   0 39310 goods list: every record into a store row and a VIP gift row
//   1 19001 recharge list: every package into a row
//   2 19004 VIP ranks: the status line and the privilege cards
//   3 70105 draw: the drawn general's record and the ten-draw dialog
//   4 70204 a blessing recruit page
// What must hold whatever the body: every picture a server name led to is
// in its folder with a bare name (or there is none), and every gold digit
// is one of the ten digit pictures.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "FuzzScene.h"
#include "base/JsonRead.h"
#include "base/RecordDict.h"
#include "base/ServerImage.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/base/Values.h"
#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/platform/FileUtils.h"
#include "engine/sprites/Sprite.h"
#include "engine/text/FixedMetricFontBackend.h"
#include "engine/views/TableViewCell.h"
#include "socket/InputMessage.h"
#include "socket/SocketDataAndLoad.h"
#include "store/BugTenGeneralDialog.h"
#include "store/DigitPicture.h"
#include "store/GeneralStoreLayer.h"
#include "store/GoodsPicture.h"
#include "store/GoodsStoreSprite.h"
#include "store/RechargeSprite.h"
#include "store/SelectGeneralStoreLayer.h"
#include "store/VipMainLayer.h"
#include "store/VipPowerSprite.h"
#include "ui/GameMessBox.h"

namespace {

void check(bool ok) {
    if (!ok) __builtin_trap();
}

// A path made from a server name: empty, or folder + bare name + extension.
bool framed(const std::string& path, const std::string& folder, const std::string& extension) {
    if (path.empty()) return true;
    if (path.size() <= folder.size() + extension.size()) return false;
    if (path.compare(0, folder.size(), folder) != 0) return false;
    if (path.compare(path.size() - extension.size(), extension.size(), extension) != 0) return false;
    return ServerImage::isBareName(path.substr(folder.size(), path.size() - folder.size() - extension.size()));
}

bool isDigitFrame(const std::string& name) {
    for (int d = 0; d <= 9; ++d) {
        if (name == DigitPicture::frameName(d)) return true;
    }
    return false;
}

// Every sprite picture under root that names a folder of server pictures.
void checkPictures(engine::Node* root) {
    if (!root) return;
    if (auto* sprite = dynamic_cast<engine::Sprite*>(root)) {
        const std::string& name = sprite->getImageName();
        for (const char* folder : {"SC/", "HD/", "WJ/KP/b_", "WJ/ZD/zs_", "WJ/JT/t_", "WJ/TX/s_"}) {
            if (name.rfind(folder, 0) == 0) check(framed(name, folder, name.substr(name.rfind('.'))));
        }
        if (name.rfind("0020_00", 0) == 0 && name.size() == 13) {
            const int n = std::atoi(name.substr(7, 2).c_str());
            // The digits and the other frames of the rows (icons, plate, buttons).
            check(isDigitFrame(name) || n == 42 || n == 43 || n == 44 || n == 45 || n == 48 || n == 23 || n == 24);
        }
    }
    for (engine::Node* child : root->getChildren()) checkPictures(child);
}

engine::Node* firstToast(engine::Node* scene) {
    for (engine::Node* child : scene->getChildren()) {
        if (dynamic_cast<GameMessBox*>(child)) return child;
    }
    return nullptr;
}

SelectGeneralStoreLayer* g_blessing = nullptr;
VipMainLayer* g_vip = nullptr;

bool setUp() {
    if (!startFuzzScene("fuzz_store_replies")) return false;
    engine::Director::getInstance()->mainLoop(1.0f / 60);
    // Made once: their first requests wait in the queue, which nothing sends.
    g_blessing = SelectGeneralStoreLayer::create();
    g_vip = VipMainLayer::create();
    if (!g_blessing || !g_vip) return false;
    g_blessing->retain();
    g_vip->retain();
    return true;
}

InputMessage* message(int id, const Json::Value& value) { return InputMessage::CreateInputMessage(id, value, 0, 0); }

void goodsList(const Json::Value& body) {
    for (const Json::Value& record : jsonArray(body, {"m", "goods"})) {
        check(framed(GoodsPicture::path(jsonString(record, "image")), "SC/", ".jpg") ||
              framed(GoodsPicture::path(jsonString(record, "image")), "HD/", ".jpg"));
        for (int kind : {GoodsStoreSprite::kStoreKind, GoodsStoreSprite::kVipKind}) {
            GoodsStoreSprite* row = GoodsStoreSprite::create(record, nullptr, kind);
            if (!row) continue;
            check(row->getMaxCount() >= 0);
            checkPictures(row);
        }
    }
}

void rechargeList(const Json::Value& body) {
    for (const Json::Value& package : jsonArray(body, {"m", "chargeList"})) {
        for (const std::string& digit : DigitPicture::frameNames(jsonInt(package, "gold"))) check(isDigitFrame(digit));
        if (RechargeSprite* row = RechargeSprite::create(package, nullptr, nullptr, 0)) checkPictures(row);
    }
    for (const Json::Value& gift : jsonArray(body, {"m", "firstCharge", "gifts"}))
        check(framed(ServerImage::path("SC/%s.jpg", jsonString(gift, "pic")), "SC/", ".jpg"));
}

void vipRanks(const Json::Value& body) {
    for (const Json::Value& rank : jsonArray(body, {"m", "vips"})) {
        for (const std::string& digit : DigitPicture::vipFrameNames(jsonInt(rank, "vipLevel"))) check(isDigitFrame(digit));
        if (VipPowerSprite* card = VipPowerSprite::create(rank)) checkPictures(card);
    }
    InputMessage* msg = message(VipMainLayer::kPowerMsg, body);
    g_vip->reloadPowerLayer(msg);
    msg->release();
    checkPictures(g_vip);
}

void draw(const Json::Value& body) {
    engine::Dictionary* record = engine::Dictionary::create();
    GeneralStoreLayer::fillDrawnRecord(record, jsonObject(body, {"m", "general"}));
    check(framed(ServerImage::path("WJ/KP/b_%s.jpg", RecordDict::text(record, "pic")), "WJ/KP/b_", ".jpg"));
    BugTenGeneralDialog* dialog = BugTenGeneralDialog::create();
    if (!dialog) return;
    dialog->showInfo(body);
    check(dialog->getRecords()->count() == 0 || dialog->getRecords()->count() >= BugTenGeneralDialog::kCards);
    check(dialog->getWaitingCards()->count() <= BugTenGeneralDialog::kCards);
    checkPictures(dialog);
}

void blessingPage(const Json::Value& body) {
    InputMessage* msg = message(SelectGeneralStoreLayer::kPageMsg, body);
    g_blessing->getRankPage(msg);
    msg->release();
    check(g_blessing->getMiddleIndex() == 0);
    checkPictures(g_blessing);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = setUp();
    if (!ready || size < 1) return 0;
    const unsigned pick = data[0] % 5;
    Json::Value body;
    if (!jsonParse(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1), body)) return 0;
    switch (pick) {
    case 0: goodsList(body); break;
    case 1: rechargeList(body); break;
    case 2: vipRanks(body); break;
    case 3: draw(body); break;
    default: blessingPage(body); break;
    }
    // Toasts of refused draws go, so nothing piles up across inputs.
    SocketDataAndLoad* link = SocketDataAndLoad::Instance();
    while (engine::Node* box = firstToast(link)) link->removeChild(box, true);
    engine::AutoreleasePool::getInstance()->drain();
    return 0;
}
