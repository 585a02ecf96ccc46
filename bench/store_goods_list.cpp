// The item store's list of 100 goods while it is dragged fast: every frame
// the content moves by one row (73 points), so at least one row comes into
// view and is built anew (the list keeps no rows), and the whole scene is
// drawn into the 640 x 960 frame. The artwork is the engine's placeholders.
//
//   BM_GoodsListDragFrame   one dragged frame: move, rows, scheduler, drawing
//                           (goal 0.24, 4 ms, as for the other dragged lists)
//   BM_GoodsListStillFrame  the same scene drawn without moving, the floor
//
// Counters: budget = the frame's time over the 16.7 ms of a 60 Hz frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <set>
#include <string>

#include <json/json.h>

#include "BenchWorld.h"
#include "Figures.h"
#include "base/JsonRead.h"
#include "engine/views/TableView.h"
#include "socket/InputMessage.h"
#include "store/GoodsStoreLayer.h"

using namespace engine;

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kStep = GoodsStoreLayer::kRowHeight;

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

GoodsStoreLayer* openStore(BenchWorld& world) {
    GoodsStoreLayer* page = GoodsStoreLayer::create(nullptr, nullptr);
    world.scene()->addChild(page);
    BenchWorld::frame();
    Json::Value reply;
    jsonParse(goods(100), reply);
    InputMessage* msg = InputMessage::CreateInputMessage(GoodsStoreLayer::kListMsg, reply, 0, 0);
    page->reLoadTableView(msg);
    msg->release();
    return page;
}

void BM_GoodsListDragFrame(benchmark::State& state) {
    BenchWorld world;
    TableView* table = openStore(world)->getTable();
    const float top = table->getMinContainerOffset().y;
    float y = top;
    float direction = kStep;
    std::set<int> firstRows;  // a check that the rows changed
    if (!table->builtCells().empty()) firstRows.insert(table->builtCells().begin()->first);
    const Clock::time_point start = Clock::now();
    for (auto _ : state) {
        y += direction;
        if (y > 0 || y < top) {
            direction = -direction;
            y += 2 * direction;
        }
        table->setContentOffset(Point(0, y));
        BenchWorld::frame();
        if (!table->builtCells().empty()) firstRows.insert(table->builtCells().begin()->first);
    }
    bench::figure(state, "budget", bench::frameShare(Clock::now() - start, state.iterations()), 0.24);
    if (firstRows.size() < 2) state.SkipWithError("the list did not move");
    else if (!BenchWorld::drewSomething()) state.SkipWithError("nothing drawn");
}

void BM_GoodsListStillFrame(benchmark::State& state) {
    BenchWorld world;
    openStore(world);
    const Clock::time_point start = Clock::now();
    for (auto _ : state) BenchWorld::frame();
    state.counters["budget"] = bench::frameShare(Clock::now() - start, state.iterations());
    if (!BenchWorld::drewSomething()) state.SkipWithError("nothing drawn");
}

} // namespace

BENCHMARK(BM_GoodsListDragFrame)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GoodsListStillFrame)->UseRealTime()->Unit(benchmark::kMillisecond);
