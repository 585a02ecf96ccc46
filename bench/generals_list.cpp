// The generals screens on 500 generals, after the JSON parse, on the 640 x
// 960 frame of a 320 x 480 design (pictures are placeholders, as in a run
// without artwork). The figures are shares of the 16.7 ms frame:
//
//   BM_GeneralsListReply  the generals tab's 23001 handler: rows kept, the
//                         table rebuilt with its visible rows ("frame_share",
//                         goal <= 0.6, that is 10 ms)
//   BM_GeneralsListScroll one frame (step and draw) right after the list
//                         moved by a whole view, so every visible row is new
//                         ("frame_share", goal <= 0.24, that is 4 ms)
//   BM_PickerFill         the picker's fill from the same reply (goal <= 0.6)
//   BM_PickerScroll       the picker's frame with new rows (goal <= 0.24)
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>

#include <json/json.h>

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/director/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/render/Canvas.h"
#include "engine/render/PlaceholderFactory.h"
#include "engine/renderer/SceneRenderer.h"
#include "engine/views/TableView.h"
#include "general/General.h"
#include "general/GeneralUpgradeLayer.h"
#include "socket/InputMessage.h"
#include "support/Harness.h"

namespace {

constexpr int kGenerals = 500;
constexpr double kFrameNs = 1e9 / 60;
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
    Json::Value body;
    body["m"] = m;
    return InputMessage::CreateInputMessage(id, std::move(body), 0, 0);
}

// The harness with the frame drawn for real, quiet.
struct World {
    World() {
        engine::Log::setDebugEnabled(false);
        engine::Log::setSink([](const std::string&) {});
        engine::PlaceholderFactory::setEnabled(true);
        engine::SceneRenderer::install();
        engine::Canvas::setThreadCount(4);
    }
    ~World() { engine::Log::setSink(nullptr); }
    testsupport::Harness harness;
};

double share(Clock::duration spent, benchmark::IterationCount n) {
    return std::chrono::duration<double, std::nano>(spent).count() / static_cast<double>(n) / kFrameNs;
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
        if (!table() || table()->builtCells().empty()) state.SkipWithError("no rows built");
    }
    state.counters["frame_share"] = share(spent, state.iterations());
    state.counters["rows_built"] = table() ? static_cast<double>(table()->builtCells().size()) : 0;
}

// Times one frame after the table moved a whole view further (back to the
// top at the end).
void timeScroll(benchmark::State& state, engine::TableView* table) {
    engine::Director* d = engine::Director::getInstance();
    d->mainLoop(1.0f / 60);
    Clock::duration spent{};
    const float step = table->getViewSize().height;
    float y = table->getMinContainerOffset().y;
    for (auto _ : state) {
        y += step;
        if (y > table->getMaxContainerOffset().y) y = table->getMinContainerOffset().y;
        const Clock::time_point start = Clock::now();
        table->setContentOffset(engine::Point(0, y));
        d->mainLoop(1.0f / 60);
        benchmark::DoNotOptimize(engine::SceneRenderer::getInstance()->getFrame().getData());
        spent += Clock::now() - start;
    }
    state.counters["frame_share"] = share(spent, state.iterations());
    state.counters["rows_built"] = static_cast<double>(table->builtCells().size());
}

void BM_GeneralsListReply(benchmark::State& state) {
    World world;
    General* screen = General::create();
    world.harness.scene()->addChild(screen);
    InputMessage* reply = bigReply(General::kListMsg);
    timeFill(state, reply, [&](InputMessage* m) { screen->getGeneralListMsg(m); }, [&] { return screen->getTable(); });
    reply->release();
}

void BM_GeneralsListScroll(benchmark::State& state) {
    World world;
    General* screen = General::create();
    world.harness.scene()->addChild(screen);
    InputMessage* reply = bigReply(General::kListMsg);
    screen->getGeneralListMsg(reply);
    timeScroll(state, screen->getTable());
    reply->release();
}

void BM_PickerFill(benchmark::State& state) {
    World world;
    GeneralUpgradeLayer* picker = GeneralUpgradeLayer::create();
    picker->generalUpgrade(GeneralUpgradeLayer::kMultiple);
    picker->setMaskID(10007);
    world.harness.scene()->addChild(picker);
    InputMessage* reply = bigReply(23021);
    timeFill(state, reply, [&](InputMessage* m) { picker->reflushFormation(m); }, [&] { return picker->getTable(); });
    reply->release();
}

void BM_PickerScroll(benchmark::State& state) {
    World world;
    GeneralUpgradeLayer* picker = GeneralUpgradeLayer::create();
    picker->generalUpgrade(GeneralUpgradeLayer::kMultiple);
    world.harness.scene()->addChild(picker);
    InputMessage* reply = bigReply(23021);
    picker->reflushFormation(reply);
    timeScroll(state, picker->getTable());
    reply->release();
}

} // namespace

BENCHMARK(BM_GeneralsListReply)->UseRealTime()->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_GeneralsListScroll)->UseRealTime()->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_PickerFill)->UseRealTime()->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_PickerScroll)->UseRealTime()->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
