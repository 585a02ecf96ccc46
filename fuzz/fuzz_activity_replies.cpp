// The activity pages' replies on arbitrary bodies: reading and layout never
// crash, every picture a page shows has a bare server name or is missing,
// and the lucky draw's highlight only ever lies on a tile of its board.
//
// Input: byte 0 picks the reply (its low bits, modulo the table) and, with
// bit 7, switches the placeholders off so missing pictures are null; the
// rest is the body, parsed as JSON (anything else is fed as null).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include <json/json.h>

#include "activity/ContinuRecharLayer.h"
#include "activity/ContinueLoginLayer.h"
#include "activity/GambleLayer.h"
#include "activity/ListActivityLayer.h"
#include "activity/MakeMoneyLayer.h"
#include "activity/PromoteGiftLayer.h"
#include "base/JsonRead.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/nodes/Scene.h"
#include "engine/render/PlaceholderFactory.h"
#include "engine/sprites/Scale9Sprite.h"
#include "engine/sprites/Sprite.h"
#include "engine/text/FixedMetricFontBackend.h"
#include "engine/text/FontBackend.h"
#include "socket/InputMessage.h"

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

enum class Page { Recharge, Login, LevelUp, Tree, Draw, Ranking };

struct Reply {
    int id;
    Page page;
};

const Reply kReplies[] = {
    {50220, Page::Recharge}, {10107, Page::Login}, {50210, Page::LevelUp}, {24002, Page::Tree},
    {24004, Page::Tree},     {50260, Page::Draw},  {50261, Page::Draw},    {50263, Page::Draw},
    {50270, Page::Ranking},  {50271, Page::Ranking}, {50272, Page::Ranking},
};

const char* const kBoard =
    R"({"m":{"counts":[{"type":1,"gold":20,"image":"a"},{"type":2,"gold":30,"image":"b"}],"freeCount":1,"datas":[
    {"itemType":1},{"itemType":2,"itemImage":"x"},{"itemType":3,"itemImage":"y"},{"itemType":4,"itemImage":"z"},
    {"itemType":5,"itemImage":"w"},{"itemType":0,"itemImage":"v"},{"itemType":9},{"itemType":1},{"itemType":1},
    {"itemType":1},{"itemType":1},{"itemType":1},{"itemType":1},{"itemType":1},{"itemType":1},{"itemType":1}]}})";

Json::Value parsed(const char* text) {
    Json::Value v;
    jsonParse(text, v);
    return v;
}

void feed(int id, const Json::Value& body, void (*handler)(GameLayer*, InputMessage*), GameLayer* page) {
    InputMessage* msg = InputMessage::CreateInputMessage(id, body, 0, 0);
    handler(page, msg);
    msg->release();
}

bool bareOrFixed(const std::string& name) {
    return name.find("..") == std::string::npos && name.find('\\') == std::string::npos &&
           name.find("//") == std::string::npos && (name.empty() || name.front() != '/');
}

void checkPictures(const engine::Node* node) {
    if (auto* s = dynamic_cast<const engine::Sprite*>(node)) check(bareOrFixed(s->getImageName()));
    if (auto* s = dynamic_cast<const engine::Scale9Sprite*>(node)) check(bareOrFixed(s->getImageName()));
    for (const engine::Node* c : node->getChildren()) checkPictures(c);
}

void checkHighlight(GambleLayer* draw) {
    engine::Node* h = draw->getHighlight();
    if (!h) return;
    bool onTile = false;
    for (int n = 1; n <= draw->getTileCount(); ++n) {
        const engine::Point at = draw->tileFrame(n);
        onTile = onTile || h->getPosition() == engine::Point(at.x - 2, at.y + 2);
    }
    check(onTile);
    check(draw->getTileCount() <= GambleLayer::kMaxTiles);
}

GameLayer* makePage(Page page) {
    switch (page) {
    case Page::Recharge: return ContinuRecharLayer::create();
    case Page::Login: return ContinueLoginLayer::create();
    case Page::LevelUp: return PromoteGiftLayer::create();
    case Page::Tree: return MakeMoneyLayer::create();
    case Page::Draw: return GambleLayer::create();
    case Page::Ranking: return ListActivityLayer::create(301);
    }
    return nullptr;
}

template <class T, void (T::*Handler)(InputMessage*)>
void call(GameLayer* page, InputMessage* msg) {
    (static_cast<T*>(page)->*Handler)(msg);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static engine::Scene* scene = [] {
        engine::Log::setSink([](const std::string&) {});
        engine::FontBackend::setCurrent(std::make_shared<engine::FixedMetricFontBackend>());
        engine::GLView* view = engine::GLView::sharedView();
        view->setFrameSize(640, 960);
        engine::Director* d = engine::Director::getInstance();
        d->setOpenGLView(view);
        d->setContentScaleFactor(2);
        view->setDesignResolutionSize(320, 480, engine::ResolutionPolicy::ShowAll);
        engine::Scene* s = engine::Scene::create();
        d->runWithScene(s);
        return s;
    }();
    if (size < 1) return 0;
    const Reply& reply = kReplies[(data[0] & 0x7f) % (sizeof kReplies / sizeof kReplies[0])];
    engine::PlaceholderFactory::setEnabled(!(data[0] & 0x80));
    Json::Value body;
    if (!jsonParse(std::string(reinterpret_cast<const char*>(data + 1), size - 1), body)) body = Json::Value();

    GameLayer* page = makePage(reply.page);
    if (page) {
        scene->addChild(page);
        switch (reply.page) {
        case Page::Recharge:
        case Page::Login:
        case Page::LevelUp:
            feed(reply.id, body, &call<RewardTierLayer, &RewardTierLayer::getGiftMsg>, page);
            break;
        case Page::Tree:
            feed(24001, parsed(R"({"m":{"freeNum":1,"vipCount":1,"gold":3}})"),
                 &call<MakeMoneyLayer, &MakeMoneyLayer::getMsgInitData>, page);
            feed(reply.id, body, &call<MakeMoneyLayer, &MakeMoneyLayer::getMoney>, page);
            break;
        case Page::Draw:
            if (reply.id == 50260) {
                feed(reply.id, body, &call<GambleLayer, &GambleLayer::initGameData>, page);
            } else {
                feed(50260, parsed(kBoard), &call<GambleLayer, &GambleLayer::initGameData>, page);
                feed(reply.id, body,
                     reply.id == 50261 ? &call<GambleLayer, &GambleLayer::endGame>
                                       : &call<GambleLayer, &GambleLayer::getGambleMsg>,
                     page);
            }
            break;
        case Page::Ranking:
            feed(reply.id, body,
                 reply.id == 50270   ? &call<ListActivityLayer, &ListActivityLayer::everyDayAwardLayer>
                 : reply.id == 50271 ? &call<ListActivityLayer, &ListActivityLayer::awardListLayer>
                                     : &call<ListActivityLayer, &ListActivityLayer::playerListLayer>,
                 page);
            break;
        }
        // A few seconds on the clock: spins, rising figures, the strip.
        for (int frame = 0; frame < 240; ++frame) {
            engine::Director::getInstance()->mainLoop(1.0f / 60);
            if (auto* draw = dynamic_cast<GambleLayer*>(page)) checkHighlight(draw);
        }
        checkPictures(page);
        scene->removeChild(page, true);
    }
    engine::AutoreleasePool::getInstance()->drain();
    return 0;
}
