// The campaign screen with a power of 30 stages (the first ten cleared, one
// current, the rest locked and greyed), on the 640 x 960 frame of a 320 x 480
// design drawn by 4 canvas threads. The big pictures take the room the
// artwork would (the landscape, the foreground and the cards), not the
// 40-point stand-in.
//
//   BM_CampaignDragFrame      a finger drags the carousel across the stages
//                             and back, 600 frames; one frame is the move
//                             plus Director::mainLoop (steps and the draw).
//                             budget_mean (goal <= 0.1), budget_slowest
//   BM_CampaignBuildCarousel  one stage reply turned into a carousel, the
//                             visible cards and their grey copies built.
//                             budget (goal <= 0.5)
// The figures are ratios to the 16.7 ms frame budget.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include <json/json.h>

#include "BenchWorld.h"
#include "Figures.h"
#include "engine/base/Ref.h"
#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/render/ImageSizeManifest.h"
#include "mission/MissionLayer.h"
#include "mission/MissionMainLayer.h"
#include "ui/MyTabelViewEx.h"
#include "socket/InputMessage.h"

using namespace engine;

namespace {

constexpr int kFrames = 600;
constexpr int kStages = 30;
using Clock = std::chrono::steady_clock;

InputMessage* stageReply() {
    Json::Value m;
    m["chapter"] = 7;
    m["powerName"] = "群雄割据";
    for (int i = 0; i < kStages; ++i) {
        Json::Value a;
        a["armyid"] = 10000 + i;
        a["armyname"] = "官渡之战";
        a["attackable"] = i <= 10 ? 1 : 0;
        a["evaluate"] = i < 10 ? 3 : 0;
        a["image"] = "t" + std::to_string(i);
        a["type"] = 1 + i % 3;
        a["tjsbButton"] = 3;
        a["saodangButton"] = i < 10 ? 2 : 0;
        for (int k = 0; k < 4; ++k) a["items"][k] = Json::Value(Json::objectValue);
        for (int k = 0; k < 4; ++k) {
            a["items"][k]["pic"] = std::to_string(2000 + k);
            a["items"][k]["quality"] = 2 + k;
        }
        m["armys"][i] = a;
    }
    m["reward"]["evaluate"] = 1;
    return BenchWorld::reply(20003, m);
}

void artworkSizes() {
    ImageSizeManifest& sizes = ImageSizeManifest::shared();
    sizes.setSize("MainView/0004_0047.jpg", Size(320, 230));
    sizes.setSize("MainView/0004_0043.png", Size(320, 200));
    sizes.setSize("MainView/kongbai.png", Size(60, 240));
    for (const char* frame : {"MainView/0004_0018.png", "MainView/0004_0019.png", "MainView/0004_0020.png",
                              "MainView/0004_0026.png", "MainView/0004_0027.png", "MainView/0004_0032.png"})
        sizes.setSize(frame, Size(60, 240));
    for (int i = 0; i < kStages; ++i) sizes.setSize("WJ/JT/t_t" + std::to_string(i) + ".jpg", Size(44, 170));
}

struct Campaign {
    MissionMainLayer* screen = nullptr;
    InputMessage* stages = nullptr;

    explicit Campaign(BenchWorld& world) {
        artworkSizes();
        screen = MissionMainLayer::create();
        world.scene()->addChild(screen);
        Json::Value powers;
        powers["powerList"][0]["powerId"] = 107;
        powers["powerList"][0]["powerName"] = "群雄割据";
        InputMessage* list = BenchWorld::reply(20002, powers);
        screen->getSelectStroyLineMsg(list);
        list->release();
        stages = stageReply();
        screen->getGotoStroyLineMsg(stages);
        BenchWorld::frame();
    }
    ~Campaign() { stages->release(); }
    Campaign(const Campaign&) = delete;
    Campaign& operator=(const Campaign&) = delete;
};

void BM_CampaignDragFrame(benchmark::State& state) {
    BenchWorld world;
    Campaign c(world);
    Director* d = Director::getInstance();
    GLView* view = GLView::sharedView();
    const float y = d->getWinSize().height / 2;
    double meanSum = 0, slowest = 0;
    float lowest = 0, highest = -1e9f;
    for (auto _ : state) {
        int id = 1;
        Point finger(300, y);
        view->handleTouchesInPoints(TouchPhase::Began, 1, &id, &finger);
        double total = 0, worst = 0;
        for (int frame = 0; frame < kFrames; ++frame) {
            // Leftwards over the stages for half the frames, then back.
            const float step = frame < kFrames / 2 ? -4.0f : 4.0f;
            const Clock::time_point start = Clock::now();
            finger.x += step;
            // The finger stays on the carousel: it is picked up and put down again at the edge.
            if (finger.x < 20 || finger.x > 300) {
                view->handleTouchesInPoints(TouchPhase::Ended, 1, &id, &finger);
                ++id;
                finger.x = step < 0 ? 300 : 20;
                view->handleTouchesInPoints(TouchPhase::Began, 1, &id, &finger);
            }
            view->handleTouchesInPoints(TouchPhase::Moved, 1, &id, &finger);
            BenchWorld::frame();
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            total += ms;
            worst = std::max(worst, ms);
            if (MissionLayer* carousel = c.screen->getMissionLayer()) {
                const float x = carousel->getCarousel()->getContentOffset().x;
                lowest = std::min(lowest, x);
                highest = std::max(highest, x);
            }
        }
        view->handleTouchesInPoints(TouchPhase::Ended, 1, &id, &finger);
        meanSum += total / kFrames;
        slowest = std::max(slowest, worst);
    }
    // How far the drag took the carousel, in cards.
    const double cards = highest > lowest ? (highest - lowest) / (d->getWinSize().width * MissionLayer::kCellWidthShare) : 0;
    if (cards < 1) state.SkipWithError("the carousel did not move");
    else if (!BenchWorld::drewSomething()) state.SkipWithError("nothing drawn");
    const double iterations = static_cast<double>(state.iterations());
    state.counters["frame_ms"] = meanSum / iterations;
    bench::figure(state, "budget_mean", meanSum / iterations / bench::kFrameMs, 0.1);
    state.counters["budget_slowest"] = slowest / bench::kFrameMs;
    state.counters["cards_dragged"] = cards;
}

void BM_CampaignBuildCarousel(benchmark::State& state) {
    BenchWorld world;
    Campaign c(world);
    double sum = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        MissionLayer* layer = MissionLayer::create();
        layer->showMission(c.stages, -1, 1, 1, 107);
        c.screen->addChild(layer);
        sum += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        state.PauseTiming();
        if (!layer->getCarousel()) state.SkipWithError("no carousel");
        c.screen->removeChild(layer, true);
        AutoreleasePool::getInstance()->drain();
        state.ResumeTiming();
    }
    state.counters["build_ms"] = sum / static_cast<double>(state.iterations());
    bench::figure(state, "budget", sum / static_cast<double>(state.iterations()) / bench::kFrameMs, 0.5);
}

} // namespace

BENCHMARK(BM_CampaignDragFrame)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CampaignBuildCarousel)->UseRealTime()->Unit(benchmark::kMillisecond);
