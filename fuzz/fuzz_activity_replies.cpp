// The activity pages' and the gift packs' replies on arbitrary bodies:
// reading, layout and the player's next steps never crash, every picture a
// page shows has a bare server name or is missing, and the lucky draw's
// highlight only ever lies on a tile of its board.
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

#include "activity/ActionThree.h"
#include "activity/ActionTwo.h"
#include "activity/BellSysLayer.h"
#include "activity/ContinuRecharLayer.h"
#include "activity/ContinueLoginLayer.h"
#include "activity/DrinkLayer.h"
#include "activity/ExchangeLayer.h"
#include "activity/GambleLayer.h"
#include "activity/GodlyGeneralLayer.h"
#include "activity/GoddessLayer.h"
#include "activity/ListActivityLayer.h"
#include "activity/MakeMoneyLayer.h"
#include "activity/MonthCardLayer.h"
#include "activity/PromoteGiftLayer.h"
#include "activity/SecretGiftLayer.h"
#include "activity/SexyGeneralLayer.h"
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

// Aborting, unlike assert, still stops the run in a build with NDEBUG, so a broken rule is
// reported as a crash together with its input.
void check(bool ok) {
    if (!ok) std::abort();
}

// Ties a reply to the class it is fed to. makePage and the switches below must agree on each
// value, because the handlers are reached by unchecked casts. A value without a case in feedPage
// falls to its default, and its reply is then never fed.
enum class Page {
    Recharge, Login, LevelUp, Tree, Draw, Ranking, MonthCard, Exam, Campaign, Godly, Drink, Beauty, Exchange,
    Goddess, BeautyGeneral, Gifts
};

struct Reply {
    int id;
    Page page;
};

// The place in this table is what a seed's first byte selects, so reordering or adding entries
// changes what existing seeds mean. With 22 entries, byte 0x05 picks place 5, the 50260 draw; 0x1b
// is 27, and 27 % 22 gives the same place. Only seven bits select, so places past 127 could not be
// reached.
const Reply kReplies[] = {
    {50220, Page::Recharge}, {10107, Page::Login}, {50210, Page::LevelUp}, {24002, Page::Tree},
    {24004, Page::Tree},     {50260, Page::Draw},  {50261, Page::Draw},    {50263, Page::Draw},
    {50270, Page::Ranking},  {50271, Page::Ranking}, {50272, Page::Ranking},
    {50240, Page::MonthCard}, {50200, Page::Exam}, {50201, Page::Exam}, {50100, Page::Campaign},
    {50290, Page::Godly},    {50250, Page::Drink},  {50230, Page::Beauty},  {50280, Page::Exchange},
    {50300, Page::Goddess},  {22011, Page::BeautyGeneral}, {50310, Page::Gifts},
};

// A well-formed 50260 body for the draws that need a board first. Its tiles mix itemType values 0
// to 5 and 9, with and without an itemImage.
const char* const kBoard =
    R"({"m":{"counts":[{"type":1,"gold":20,"image":"a"},{"type":2,"gold":30,"image":"b"}],"freeCount":1,"datas":[
    {"itemType":1},{"itemType":2,"itemImage":"x"},{"itemType":3,"itemImage":"y"},{"itemType":4,"itemImage":"z"},
    {"itemType":5,"itemImage":"w"},{"itemType":0,"itemImage":"v"},{"itemType":9},{"itemType":1},{"itemType":1},
    {"itemType":1},{"itemType":1},{"itemType":1},{"itemType":1},{"itemType":1},{"itemType":1},{"itemType":1}]}})";

// For the fixed texts only: the result of jsonParse is dropped, so a mistyped literal would go
// unnoticed.
Json::Value parsed(const char* text) {
    Json::Value v;
    jsonParse(text, v);
    return v;
}

// Calls the handler directly, without going through the message registration, so the page needs no
// link. The message is released as soon as the handler returns; a handler that wants it later must
// hold its own reference.
void feed(int id, const Json::Value& body, void (*handler)(GameLayer*, InputMessage*), GameLayer* page) {
    InputMessage* msg = InputMessage::CreateInputMessage(id, body, 0, 0);
    handler(page, msg);
    msg->release();
}

// Single inner slashes pass, so the pages' own folder paths are accepted: "a/b.png" is fine, while
// "/a.png", "a//b.png" and "../a.png" are not. An empty name, a missing picture, also passes, and
// is tested before front(), which needs a non-empty string.
bool bareOrFixed(const std::string& name) {
    return name.find("..") == std::string::npos && name.find('\\') == std::string::npos &&
           name.find("//") == std::string::npos && (name.empty() || name.front() != '/');
}

// Walks the whole subtree, so pictures nested in buttons or rows are covered too. The node must
// not be null.
void checkPictures(const engine::Node* node) {
    if (auto* s = dynamic_cast<const engine::Sprite*>(node)) check(bareOrFixed(s->getImageName()));
    if (auto* s = dynamic_cast<const engine::Scale9Sprite*>(node)) check(bareOrFixed(s->getImageName()));
    for (const engine::Node* c : node->getChildren()) checkPictures(c);
}

// No highlight is accepted at any time. Once there is one, it must sit at a tile's corner offset
// by (-2, +2): for a tile at (100, 200) that is (98, 202). Tiles count from 1, and a highlight on
// a board without tiles aborts, as the loop never sets onTile.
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

// Gives null when create fails, and the caller then skips the input. The class made here must
// match the one the reply's handler is cast to.
GameLayer* makePage(Page page) {
    switch (page) {
    case Page::Recharge: return ContinuRecharLayer::create();
    case Page::Login: return ContinueLoginLayer::create();
    case Page::LevelUp: return PromoteGiftLayer::create();
    case Page::Tree: return MakeMoneyLayer::create();
    case Page::Draw: return GambleLayer::create();
    case Page::Ranking: return ListActivityLayer::create(301);
    case Page::MonthCard: return MonthCardLayer::create();
    case Page::Exam: return ActionThree::create();
    case Page::Campaign: return ActionTwo::create();
    case Page::Godly: return GodlyGeneralLayer::create();
    case Page::Drink: return DrinkLayer::create();
    case Page::Beauty: return BellSysLayer::create();
    case Page::Exchange: return ExchangeLayer::create();
    case Page::Goddess: return GoddessLayer::create();
    case Page::BeautyGeneral: return SexyGeneralLayer::create();
    case Page::Gifts: return SecretGiftLayer::create();
    }
    return nullptr;
}

// Turns a member handler into the plain function pointer that feed takes. The handler is a
// template argument, so nothing has to be captured. The static_cast is unchecked: page must really
// be a T or derive from it.
template <class T, void (T::*Handler)(InputMessage*)>
void call(GameLayer* page, InputMessage* msg) {
    (static_cast<T*>(page)->*Handler)(msg);
}

// The pages of the later tabs and the gift packs: the reply, then what a
// player does with what it built.
void feedPage(const Reply& reply, const Json::Value& body, GameLayer* page) {
    switch (reply.page) {
    case Page::MonthCard: {
        auto* card = static_cast<MonthCardLayer*>(page);
        feed(reply.id, body, &call<MonthCardLayer, &MonthCardLayer::getPageData>, page);
        // The same body serves as the follow-up reply, so the second handler meets whatever state
        // the first one left.
        feed(50241, body, &call<MonthCardLayer, &MonthCardLayer::getBuyData>, page);
        card->pressBtn(card->getBuyButton(), 0);
        break;
    }
    case Page::Exam: {
        auto* exam = static_cast<ActionThree*>(page);
        // 50201 is fed after a fixed, valid 50200, so selectLayer starts from a page already given
        // its count and step. A fuzzed 50200 goes in alone.
        if (reply.id == 50201) {
            feed(50200, parsed(R"({"m":{"count":1,"step":2}})"), &call<ActionThree, &ActionThree::sendEnterWhatLayer>, page);
            feed(reply.id, body, &call<ActionThree, &ActionThree::selectLayer>, page);
        } else {
            feed(reply.id, body, &call<ActionThree, &ActionThree::sendEnterWhatLayer>, page);
        }
        exam->examCallBack();
        break;
    }
    case Page::Campaign: {
        auto* campaign = static_cast<ActionTwo*>(page);
        feed(reply.id, body, &call<ActionTwo, &ActionTwo::addMsgInLayer>, page);
        // Asks for each campaign's button whatever the body described, so entries it left out are
        // pressed too.
        for (int i = 0; i < ActionTwo::kCampaigns; ++i) campaign->selectBattle(campaign->getPictureButton(i));
        campaign->pressBtn(campaign->getRewardButton());
        campaign->reflushBattle();
        // The same handler runs again on a page that is already filled, this time under the id
        // 50101.
        feed(50101, body, &call<ActionTwo, &ActionTwo::addMsgInLayer>, page);
        break;
    }
    case Page::Godly:
        feed(reply.id, body, &call<GodlyGeneralLayer, &GodlyGeneralLayer::getGoldyGeneraListMsg>, page);
        feed(50291, body, &call<GodlyGeneralLayer, &GodlyGeneralLayer::getGoldyGeneralMsg>, page);
        break;
    case Page::Drink: {
        auto* drink = static_cast<DrinkLayer*>(page);
        feed(reply.id, body, &call<DrinkLayer, &DrinkLayer::getDrinkIsExistMsg>, page);
        // Pressed between the two replies, so the second one arrives after the player has acted.
        drink->pressBtn();
        feed(50251, body, &call<DrinkLayer, &DrinkLayer::getDrinkMsg>, page);
        break;
    }
    case Page::Beauty: {
        auto* beauty = static_cast<BellSysLayer*>(page);
        feed(reply.id, body, &call<BellSysLayer, &BellSysLayer::createBelle>, page);
        // Offsets of both signs and different sizes, applied in turn to one page, so each starts
        // from the state the previous one left.
        for (float dx : {-130.0f, -45.0f, 300.0f, 20.0f}) beauty->changeStatus(engine::Point(dx, 0));
        beauty->getAward();
        break;
    }
    case Page::Exchange: {
        auto* exchange = static_cast<ExchangeLayer*>(page);
        feed(reply.id, body, &call<ExchangeLayer, &ExchangeLayer::getExchangeListMsg>, page);
        // The table may be null, and then there is nothing to scroll.
        if (engine::TableView* table = exchange->getTable()) table->setContentOffset(engine::Point(0, 0));
        break;
    }
    case Page::Goddess:
        feed(reply.id, body, &call<GoddessLayer, &GoddessLayer::reloadLayerData>, page);
        feed(50301, body, &call<GoddessLayer, &GoddessLayer::ownGoddess>, page);
        break;
    case Page::BeautyGeneral:
        feed(reply.id, body, &call<SexyGeneralLayer, &SexyGeneralLayer::getWJDHInfoMsg>, page);
        break;
    case Page::Gifts:
        feed(reply.id, body, &call<SecretGiftLayer, &SecretGiftLayer::getGiftData>, page);
        break;
    // The remaining pages are fed in the entry point itself and do not come here.
    default:
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Runs once per process; all inputs share this scene. The placeholder switch is left out here
    // because each input sets its own.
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
    // Byte 0 must exist, and size - 1 below would wrap around for an empty input.
    if (size < 1) return 0;
    const Reply& reply = kReplies[(data[0] & 0x7f) % (sizeof kReplies / sizeof kReplies[0])];
    // The switch outlives an input, so it is set each time, on or off.
    engine::PlaceholderFactory::setEnabled(!(data[0] & 0x80));
    Json::Value body;
    // Reset on failure, so that nothing a failed parse may have left in the value reaches a
    // handler.
    if (!jsonParse(std::string(reinterpret_cast<const char*>(data + 1), size - 1), body)) body = Json::Value();

    GameLayer* page = makePage(reply.page);
    if (page) {
        // Added before any reply, so that the handlers work on a page in the running scene and the
        // frames below can drive it.
        scene->addChild(page);
        switch (reply.page) {
        case Page::Recharge:
        case Page::Login:
        case Page::LevelUp:
            // All three tier pages take their reply through their common base class, so one cast
            // fits them.
            feed(reply.id, body, &call<RewardTierLayer, &RewardTierLayer::getGiftMsg>, page);
            break;
        case Page::Tree:
            // Sets up the page with valid counts first, so that the fuzzed 24002 or 24004 meets an
            // initialised page.
            feed(24001, parsed(R"({"m":{"freeNum":1,"vipCount":1,"gold":3}})"),
                 &call<MakeMoneyLayer, &MakeMoneyLayer::getMsgInitData>, page);
            feed(reply.id, body, &call<MakeMoneyLayer, &MakeMoneyLayer::getMoney>, page);
            break;
        case Page::Draw:
            // For 50260 the fuzzed body is the board itself. The other two draws get the fixed
            // board first, so that the body tests the draw's outcome against real tiles.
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
        default:
            feedPage(reply, body, page);
            break;
        }
        // A few seconds on the clock: spins, rising figures, the strip.
        for (int frame = 0; frame < 240; ++frame) {
            // 240 frames of 1/60 s make 4 seconds. The highlight is checked after each frame, not
            // just at the end, so a wrong stop in the middle of a spin is caught too.
            engine::Director::getInstance()->mainLoop(1.0f / 60);
            if (auto* draw = dynamic_cast<GambleLayer*>(page)) checkHighlight(draw);
        }
        // Checked after the frames, so pictures put up by timers count, and before the removal,
        // while the page is still held by the scene.
        checkPictures(page);
        // The cleanup flag also stops the page's actions and timers, so none runs on into the next
        // input. The page may be gone after this.
        scene->removeChild(page, true);
    }
    // Frees the autoreleased objects of this input, also when no page was made, so they do not
    // pile up over a long run.
    engine::AutoreleasePool::getInstance()->drain();
    return 0;
}
