// The item store's list of 100 goods while it is dragged fast: every frame
// the content moves by one row (73 points), so at least one row comes into
// view and is built anew (the list keeps no rows), and the whole scene is
// drawn into the 640 x 960 frame. The artwork is the engine's placeholders.
//
//   BM_GoodsListDragFrame   one dragged frame: move, rows, scheduler, drawing
//   BM_GoodsListStillFrame  the same scene drawn without moving, the floor
//
// Counters: budget = the frame's time over the 16.7 ms of a 60 Hz frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include <json/json.h>

#include "base/JsonRead.h"
#include "engine/base/Ref.h"
#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/nodes/Scene.h"
#include "engine/renderer/SceneRenderer.h"
#include "socket/InputMessage.h"
#include "store/GoodsStoreLayer.h"

using namespace engine;

namespace {

constexpr double kFrameBudgetNs = 1e9 / 60;
constexpr float kStep = GoodsStoreLayer::kRowHeight;

struct Store {
    Scene* scene = nullptr;
    GoodsStoreLayer* page = nullptr;
};

std::string goods(int n) {
    std::string list;
    for (int i = 0; i < n; ++i) {
        list += (i ? "," : "") + std::string("{\"propId\":") + std::to_string(39000 + i) + ",\"propName\":\"物品" +
                std::to_string(i) + "\",\"image\":\"item" + std::to_string(i % 7) +
                "\",\"cost\":60,\"nowCost\":50,\"buyLimit\":" + std::to_string(i % 2) +
                ",\"buyLimitCount\":3,\"showLimit\":1,\"count\":" + std::to_string(i % 4) + "}";
    }
    return "{\"m\":{\"goods\":[" + list + "]}}";
}

Store& store() {
    static Store s = [] {
        Store built;
        Director* d = Director::getInstance();
        GLView* view = GLView::sharedView();
        view->setFrameSize(640, 960);
        d->setOpenGLView(view);
        d->setContentScaleFactor(2);
        view->setDesignResolutionSize(320, 480, ResolutionPolicy::ShowAll);
        built.scene = Scene::create();
        built.scene->retain();
        d->runWithScene(built.scene);
        built.page = GoodsStoreLayer::create(nullptr, nullptr);
        built.scene->addChild(built.page);
        d->mainLoop(1.0f / 60);
        Json::Value reply;
        jsonParse(goods(100), reply);
        InputMessage* msg = InputMessage::CreateInputMessage(GoodsStoreLayer::kListMsg, reply, 0, 0);
        built.page->reLoadTableView(msg);
        msg->release();
        return built;
    }();
    return s;
}

using Clock = std::chrono::steady_clock;

void frame(Store& s) {
    Director::getInstance()->mainLoop(1.0f / 60);
    SceneRenderer::getInstance()->render(s.scene);
    benchmark::DoNotOptimize(SceneRenderer::getInstance()->getFrame().getData());
}

void report(benchmark::State& state, Clock::duration spent) {
    const double ns = std::chrono::duration<double, std::nano>(spent).count() / static_cast<double>(state.iterations());
    state.counters["budget"] = ns / kFrameBudgetNs;
}

void BM_GoodsListDragFrame(benchmark::State& state) {
    Store& s = store();
    TableView* table = s.page->getTable();
    const float top = table->getMinContainerOffset().y;
    float y = top;
    float direction = kStep;
    const Clock::time_point start = Clock::now();
    for (auto _ : state) {
        y += direction;
        if (y > 0 || y < top) {
            direction = -direction;
            y += 2 * direction;
        }
        table->setContentOffset(Point(0, y));
        frame(s);
    }
    report(state, Clock::now() - start);
}

void BM_GoodsListStillFrame(benchmark::State& state) {
    Store& s = store();
    const Clock::time_point start = Clock::now();
    for (auto _ : state) frame(s);
    report(state, Clock::now() - start);
}

} // namespace

BENCHMARK(BM_GoodsListDragFrame)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GoodsListStillFrame)->UseRealTime()->Unit(benchmark::kMillisecond);
