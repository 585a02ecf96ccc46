// The campaign battle of the walk played back whole, as the player sees it:
// the devserver's battle reply (every operation, eighteen cards) handed to
// the playback on a 640 x 960 frame of a 320 x 480 design drawn by 4 canvas
// threads, frame after frame until the result shows and a second after. A
// frame is the director's step plus drawing what it recorded. The figures are
// ratios to the 16.7 ms frame: the mean frame, the slowest one and where it
// fell (frames counted from the reply).
//
//   BM_FightPlayback   budget_mean (target <= 0.15), budget_slowest (<= 0.3)
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include <string>

#include <json/json.h>

#include "PhoneView.h"
#include "base/JsonRead.h"
#include "engine/director/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/render/Canvas.h"
#include "engine/renderer/SceneRenderer.h"
#include "fight/GameFight.h"
#include "socket/InputMessage.h"
#include "support/TestWorld.h"

using namespace engine;

namespace {

constexpr double kBudgetMs = 1000.0 / 60;
// Past the result: its counters and the frames after them.
constexpr int kAfterResult = 60;
constexpr int kMaxFrames = 3000;

InputMessage* battleReply() {
    std::ifstream in(std::string(TEST_SOURCE_DIR) + "/../tools/devserver/fixtures/game/20019.json");
    std::stringstream text;
    text << in.rdbuf();
    Json::Value fixture;
    jsonParse(text.str(), fixture);
    return InputMessage::CreateInputMessage(20019, fixture["reply"], 0, 0);
}

using Clock = std::chrono::steady_clock;

void BM_FightPlayback(benchmark::State& state) {
    Canvas::setThreadCount(4);
    double meanSum = 0, slowest = 0;
    int slowestAt = 0, frames = 0;
    for (auto _ : state) {
        // Every run starts from a fresh engine: nothing cached by the run before.
        testsupport::TestWorld world;
        usePhoneView();
        SceneRenderer::install();
        Director* d = Director::getInstance();
        Scene* scene = Scene::create();
        d->runWithScene(scene);
        GameFight* fight = GameFight::create();
        scene->addChild(fight);
        InputMessage* reply = battleReply();

        double total = 0, worst = 0;
        int worstAt = 0, frame = 0, after = 0;
        for (; frame < kMaxFrames && after < kAfterResult; ++frame) {
            const Clock::time_point start = Clock::now();
            // The reply comes in the first frame, as the hub's handler takes it.
            if (frame == 0) {
                fight->onFightInitMsg(reply, true);
                reply->release();
            }
            d->mainLoop(1.0f / 60);
            benchmark::DoNotOptimize(SceneRenderer::getInstance()->getFrame().getData());
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            total += ms;
            if (ms > worst) {
                worst = ms;
                worstAt = frame + 1;
            }
            if (fight->isResultShown()) ++after;
        }
        if (!fight->isResultShown()) {
            state.SkipWithError("the playback never reached its result");
            return;
        }
        meanSum += total / frame;
        if (worst > slowest) {
            slowest = worst;
            slowestAt = worstAt;
        }
        frames = frame;
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["frames"] = frames;
    state.counters["budget_mean"] = meanSum / iterations / kBudgetMs;
    state.counters["budget_slowest"] = slowest / kBudgetMs;
    state.counters["slowest_frame"] = slowestAt;
}

} // namespace

BENCHMARK(BM_FightPlayback)->Iterations(1)->Repetitions(3)->UseRealTime()->Unit(benchmark::kMillisecond);
