// The generals screens on 500 generals, after the JSON parse, on the 640 x
// 960 frame of a 320 x 480 design (pictures are placeholders, as in a run
// without artwork). The figures are shares of the 16.7 ms frame:
//
//   BM_GeneralsListReply  the generals tab's 23001 handler: rows kept, the
//                         table rebuilt with its visible rows ("frame_share",
//                         goal <= 0.6, that is 10 ms)
//   BM_GeneralsListScroll one frame (step and draw) right after the list
//                         moved by a whole view, so every visible row is new
//                         ("frame_share", goal <= 0.1)
//   BM_PickerFill         the picker's fill from the same reply (goal <= 0.6)
//   BM_PickerScroll       the picker's frame with new rows (goal <= 0.24)
#include <benchmark/benchmark.h>

#include <chrono>
#include <set>
#include <string>

#include <json/json.h>

#include "BenchWorld.h"
#include "Figures.h"
#include "engine/base/Ref.h"
#include "engine/views/TableView.h"
#include "general/General.h"
#include "general/GeneralUpgradeLayer.h"
#include "socket/InputMessage.h"

namespace {

constexpr int kGenerals = 500;
using Clock = std::chrono::steady_clock;

InputMessage* bigReply(int id) {
    Json::Value m;
    for (int i = 0; i < kGenerals; ++i) {
        Json::Value g;
        g["generalid"] = 10000 + i;
        g["generalname"] = "武将" + std::to_string(i);
        g["generallevel"] = 1 + i % 80;
        g["quality"] = 1 + i % 7;
        g["starLv"] = i % 5;
        g["bingli"] = 1000 + i;
        g["tong"] = 50 + i % 50;
        g["yong"] = 40 + i % 60;
        g["zhi"] = 30 + i % 70;
        g["onformation"] = i < 5;
        g["lock"] = i % 11 == 0;
        g["pic"] = "wj" + std::to_string(i % 40);
        g["growthValueType"] = 1 + i % 3;
        g["troopname"] = "骑兵";
        g["troopintro"] = "骑兵冲锋，首回合攻击提升";
        g["skillname"] = "龙胆";
        g["skillintro"] = "单体猛击，无视部分防御";
        g["type"] = 1 + i % 4;
        g["expCard"] = 100 + i;
        m["generals"].append(g);
    }
    return BenchWorld::reply(id, std::move(m));
}

// Times fill(reply) followed by the drain a frame's end does.
template <class Fill, class Table>
void timeFill(benchmark::State& state, InputMessage* reply, Fill fill, Table table) {
    Clock::duration spent{};
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        fill(reply);
        engine::AutoreleasePool::getInstance()->drain();
        spent += Clock::now() - start;
    }
    if (!table() || table()->builtCells().empty()) state.SkipWithError("no rows built");
    bench::figure(state, "frame_share", bench::frameShare(spent, state.iterations()), 0.6);
    state.counters["rows_built"] = table() ? static_cast<double>(table()->builtCells().size()) : 0;
}

// Times one frame after the table moved a whole view further (back to the
// top at the end).
void timeScroll(benchmark::State& state, engine::TableView* table, double goal) {
    BenchWorld::frame();
    Clock::duration spent{};
    const float step = table->getViewSize().height;
    float y = table->getMinContainerOffset().y;
    std::set<int> firstRows;  // a check that the rows changed
    table->setContentOffset(engine::Point(0, y));
    if (!table->builtCells().empty()) firstRows.insert(table->builtCells().begin()->first);
    for (auto _ : state) {
        y += step;
        if (y > table->getMaxContainerOffset().y) y = table->getMinContainerOffset().y;
        const Clock::time_point start = Clock::now();
        table->setContentOffset(engine::Point(0, y));
        BenchWorld::frame();
        spent += Clock::now() - start;
        if (!table->builtCells().empty()) firstRows.insert(table->builtCells().begin()->first);
    }
    if (firstRows.size() < 2) state.SkipWithError("the list did not move");
    else if (!BenchWorld::drewSomething()) state.SkipWithError("nothing drawn");
    bench::figure(state, "frame_share", bench::frameShare(spent, state.iterations()), goal);
    state.counters["rows_built"] = static_cast<double>(table->builtCells().size());
}

void BM_GeneralsListReply(benchmark::State& state) {
    BenchWorld world;
    General* screen = General::create();
    world.scene()->addChild(screen);
    InputMessage* reply = bigReply(General::kListMsg);
    timeFill(state, reply, [&](InputMessage* m) { screen->getGeneralListMsg(m); }, [&] { return screen->getTable(); });
    reply->release();
}

void BM_GeneralsListScroll(benchmark::State& state) {
    BenchWorld world;
    General* screen = General::create();
    world.scene()->addChild(screen);
    InputMessage* reply = bigReply(General::kListMsg);
    screen->getGeneralListMsg(reply);
    timeScroll(state, screen->getTable(), 0.1);
    reply->release();
}

void BM_PickerFill(benchmark::State& state) {
    BenchWorld world;
    GeneralUpgradeLayer* picker = GeneralUpgradeLayer::create();
    picker->generalUpgrade(GeneralUpgradeLayer::kMultiple);
    picker->setMaskID(10007);
    world.scene()->addChild(picker);
    InputMessage* reply = bigReply(23021);
    timeFill(state, reply, [&](InputMessage* m) { picker->reflushFormation(m); }, [&] { return picker->getTable(); });
    reply->release();
}

void BM_PickerScroll(benchmark::State& state) {
    BenchWorld world;
    GeneralUpgradeLayer* picker = GeneralUpgradeLayer::create();
    picker->generalUpgrade(GeneralUpgradeLayer::kMultiple);
    world.scene()->addChild(picker);
    InputMessage* reply = bigReply(23021);
    picker->reflushFormation(reply);
    timeScroll(state, picker->getTable(), 0.24);
    reply->release();
}

} // namespace

BENCHMARK(BM_GeneralsListReply)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GeneralsListScroll)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PickerFill)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PickerScroll)->UseRealTime()->Unit(benchmark::kMillisecond);
