// The battle playback of the 20019 fixture, eighteen cards, played from its
// reply to its result as the hub plays it, on the 640 x 960 frame of a
// 320 x 480 design drawn by 4 canvas threads. One frame is the action and
// timer step plus the draw; the figures are ratios to the 16.7 ms frame:
//
//   BM_FightBoardFrame   budget_mean (goal <= 0.15), budget_slowest (goal <= 0.3),
//                        slowest_frame (the playback's frame, from 0, that was
//                        slowest), frames_over_0_3, frames (until the result shows)
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "BenchWorld.h"
#include "Figures.h"
#include "fight/GameFight.h"
#include "socket/InputMessage.h"
#include "support/GameFixtures.h"

using namespace engine;

namespace {

// Far more than the playback takes: a playback that never ends fails.
constexpr int kMaxFrames = 3000;
using Clock = std::chrono::steady_clock;

InputMessage* battleReply() {
    return InputMessage::CreateInputMessage(20019, testsupport::GameFixtures().reply(20019), 0, 0);
}

void BM_FightBoardFrame(benchmark::State& state) {
    BenchWorld world;
    double total = 0, slowest = 0;
    int frames = 0, slowestFrame = -1, over = 0;
    std::size_t operations = 0;
    for (auto _ : state) {
        GameFight* fight = GameFight::create();
        world.scene()->addChild(fight);
        InputMessage* msg = battleReply();
        fight->onFightInitMsg(msg, true);
        msg->release();
        operations = fight->getOperations().size();
        for (int frame = 0; frame < kMaxFrames && !fight->isResultShown(); ++frame) {
            const Clock::time_point start = Clock::now();
            BenchWorld::frame();
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            total += ms;
            ++frames;
            if (ms > 0.3 * bench::kFrameMs) ++over;
            if (ms > slowest) {
                slowest = ms;
                slowestFrame = frame;
            }
        }
        if (!fight->isResultShown()) state.SkipWithError("the playback never reached its result");
        else if (operations == 0 || !fight->getOperations().empty()) state.SkipWithError("no operation played");
        else if (!BenchWorld::drewSomething()) state.SkipWithError("nothing drawn");
        world.scene()->removeChild(fight, true);
    }
    const double mean = frames ? total / frames : 0;
    bench::figure(state, "budget_mean", mean / bench::kFrameMs, 0.15);
    bench::figure(state, "budget_slowest", slowest / bench::kFrameMs, 0.3);
    state.counters["frame_ms"] = mean;
    state.counters["slowest_frame"] = slowestFrame;
    state.counters["frames_over_0_3"] = over;
    state.counters["frames"] = frames;
    state.counters["operations"] = static_cast<double>(operations);
}

} // namespace

BENCHMARK(BM_FightBoardFrame)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
