// Cost of the chat screen with a full history: 100 player lines (bubbles,
// heads, rich-text messages with emoticons) and 100 system lines.
//
//   BM_ChatScreenOpen    building the screen and its history on the running
//                        scene, then its first frame ("ms", goal 8)
//   BM_ChatPanelDrag     one frame while a finger drags the player panel
//                        ("ms", goal 4)
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>

#include <json/json.h>

#include "BenchWorld.h"
#include "Figures.h"
#include "base/GlobalData.h"
#include "engine/base/Ref.h"
#include "engine/base/Values.h"
#include "engine/views/ScrollView.h"
#include "social/ChatNewLayer.h"

using namespace engine;

namespace {

using Clock = std::chrono::steady_clock;

// The fields sit under "m", the same nesting chat_memory.cpp uses for its pushed chat body, and
// the history holds each line as this JSON text rather than as a parsed value.
std::string line(int category, const std::string& sender, const std::string& message, int uid) {
    Json::Value body;
    body["m"]["category"] = category;
    body["m"]["sender"] = sender;
    body["m"]["message"] = message;
    body["m"]["uid"] = uid;
    return body.toStyledString();
}

void fillHistory() {
    GlobalData* gd = GlobalData::Instance();
    gd->setname("曹操");
    for (int i = 0; i < 100; ++i) {
        const char* sender = i % 5 == 0 ? "曹操" : "张飞";
        GlobalData::appendBounded(
            gd->playerChat, String::create(line(i % 3 == 0 ? 6 : 2, sender,
                                                "第" + std::to_string(i) + "句：天下英雄/@07，唯使君与操耳/@29", 2000 + i)));
        GlobalData::appendBounded(gd->systemChat,
                                  String::create(line(3, "系统", "公告 " + std::to_string(i) + "：服务器维护", 0)));
    }
}

// Divides the hand-summed time by the iterations, so work left outside the caller's clock readings
// does not count. A mean of 8 ms gives an of_frame of about 0.48.
void msFigure(benchmark::State& state, Clock::duration spent, double goalMs) {
    const double ms = std::chrono::duration<double, std::milli>(spent).count() / static_cast<double>(state.iterations());
    bench::figure(state, "ms", ms, goalMs);
    state.counters["of_frame"] = ms / bench::kFrameMs;
}

void BM_ChatScreenOpen(benchmark::State& state) {
    BenchWorld world;
    fillHistory();
    Scene* scene = world.scene();
    Clock::duration spent{};
    std::size_t lines = 0;
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        ChatNewLayer* chat = ChatNewLayer::create();
        scene->addChild(chat);
        BenchWorld::frame();
        spent += Clock::now() - start;
        state.PauseTiming();
        // Counted before the removal below, which may free the screen.
        lines = chat->playerLineCount() + chat->systemLineCount();
        scene->removeChild(chat);
        // Drained while timing is paused, so objects autoreleased by this screen are not left for
        // the next timed open.
        AutoreleasePool::getInstance()->drain();
        state.ResumeTiming();
    }
    if (lines != 200) state.SkipWithError("the history did not show 200 lines");
    else if (!BenchWorld::drewSomething()) state.SkipWithError("nothing drawn");
    msFigure(state, spent, 8);
}

void BM_ChatPanelDrag(benchmark::State& state) {
    BenchWorld world;
    fillHistory();
    ChatNewLayer* chat = ChatNewLayer::create();
    world.scene()->addChild(chat);
    BenchWorld::frame();
    ScrollView* panel = chat->getPlayerPanel();
    // The offset lower bound for the drag: a view 300 high over content 5000 high gives -4700.
    const float top = panel->getViewSize().height - panel->getContentSize().height;
    const float startOffset = panel->getContentOffset().y;
    const Point at = testsupport::Harness::worldCentre(panel);
    const int finger = world.harness().press(at);
    float y = at.y;
    float step = 3;
    float farthest = 0;
    Clock::duration spent{};
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        y += step;
        world.harness().move(finger, Point(at.x, y));
        BenchWorld::frame();
        spent += Clock::now() - start;
        // Back and forth within the view, over the history's newest lines.
        const float offset = panel->getContentOffset().y;
        farthest = std::max(farthest, std::abs(offset - startOffset));
        // With a step of 3 the finger turns at 81 points from its start, after 27 moves, and the
        // next move brings it back to 78, inside the range. The full sweep to -81 then takes 54
        // moves.
        if (offset < top || y > at.y + 80 || y < at.y - 80) step = -step;
    }
    world.harness().release(finger);
    // The maximum starts at 0 and takes absolute distances, so it is exactly 0 only if no frame
    // saw the offset change.
    if (farthest == 0) state.SkipWithError("the panel did not move");
    else if (!BenchWorld::drewSomething()) state.SkipWithError("nothing drawn");
    state.counters["dragged_points"] = farthest;
    msFigure(state, spent, 4);
}

} // namespace

BENCHMARK(BM_ChatScreenOpen)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChatPanelDrag)->UseRealTime()->Unit(benchmark::kMillisecond);
