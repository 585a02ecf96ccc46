// The team room's chat panel on "ChAT_PLAYER", which the head bar posts on
// every player chat push: 100 kept lines, 50 of them team lines with
// emoticons, read again and the panel rebuilt.
//
//   BM_TeamChatReread    one "ChAT_PLAYER": the history read, the small panel
//                        rebuilt ("ms", goal 2)
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include <json/json.h>

#include "BenchWorld.h"
#include "Figures.h"
#include "base/GlobalData.h"
#include "engine/base/Ref.h"
#include "engine/base/Values.h"
#include "engine/platform/NotificationCenter.h"
#include "team/TeamChatLayer.h"

using namespace engine;

namespace {

using Clock = std::chrono::steady_clock;

std::string line(int category, int i) {
    Json::Value body;
    body["m"]["category"] = category;
    body["m"]["sender"] = i % 2 ? "曹操" : "张飞";
    body["m"]["message"] = "第" + std::to_string(i) + "句：速来打董卓/@07，人齐就开/@29";
    body["m"]["uid"] = 2000 + i;
    Json::StreamWriterBuilder w;
    w["indentation"] = "";
    return Json::writeString(w, body);
}

void BM_TeamChatReread(benchmark::State& state) {
    BenchWorld world;
    GlobalData* gd = GlobalData::Instance();
    for (int i = 0; i < 100; ++i) GlobalData::appendBounded(gd->playerChat, String::create(line(i % 2 ? 6 : 2, i)));
    TeamChatLayer* chat = TeamChatLayer::create();
    world.scene()->addChild(chat);
    NotificationCenter* nc = NotificationCenter::getInstance();
    Clock::duration spent{};
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        nc->postNotification("ChAT_PLAYER");
        spent += Clock::now() - start;
        state.PauseTiming();
        AutoreleasePool::getInstance()->drain();
        state.ResumeTiming();
    }
    if (chat->getLines()->count() != 50) state.SkipWithError("not 50 team lines");
    const double ms = std::chrono::duration<double, std::milli>(spent).count() / static_cast<double>(state.iterations());
    bench::figure(state, "ms", ms, 2);
    state.counters["of_frame"] = ms / bench::kFrameMs;
}

} // namespace

BENCHMARK(BM_TeamChatReread)->UseRealTime()->Unit(benchmark::kMillisecond);
