// The team room's chat panel on "ChAT_PLAYER", which the head bar posts on
// every player chat push: 100 kept lines, 50 of them team lines with
// emoticons, read again and the panel rebuilt.
//
//   BM_TeamChatReread    one "ChAT_PLAYER": the history read, the small panel rebuilt
//
// States its time as a share of the 16.7 ms frame of 60 Hz ("of_frame") and
// of its budget ("of_budget": 2 ms).
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include <json/json.h>

#include "base/GlobalData.h"
#include "engine/base/Ref.h"
#include "engine/base/Values.h"
#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/nodes/Scene.h"
#include "engine/platform/NotificationCenter.h"
#include "team/TeamChatLayer.h"

using namespace engine;

namespace {

constexpr double kFrameNs = 1e9 / 60;
constexpr double kBudgetMs = 2;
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
    GLView* view = GLView::sharedView();
    view->setFrameSize(640, 960);
    Director* d = Director::getInstance();
    d->setOpenGLView(view);
    view->setDesignResolutionSize(320, 480, ResolutionPolicy::ShowAll);
    GlobalData* gd = GlobalData::Instance();
    gd->playerChat->removeAllObjects();
    for (int i = 0; i < 100; ++i) GlobalData::appendBounded(gd->playerChat, String::create(line(i % 2 ? 6 : 2, i)));
    Scene* scene = Scene::create();
    scene->retain();
    TeamChatLayer* chat = TeamChatLayer::create();
    scene->addChild(chat);
    chat->onEnter();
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
    chat->onExit();
    scene->removeChild(chat);
    scene->release();
    AutoreleasePool::getInstance()->drain();
    const double ns = std::chrono::duration<double, std::nano>(spent).count() / static_cast<double>(state.iterations());
    state.counters["ms"] = ns / 1e6;
    state.counters["of_frame"] = ns / kFrameNs;
    state.counters["of_budget"] = ns / (kBudgetMs * 1e6);
}

} // namespace

BENCHMARK(BM_TeamChatReread)->UseRealTime()->Unit(benchmark::kMillisecond);
