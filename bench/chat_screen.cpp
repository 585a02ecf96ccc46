// Cost of the chat screen with a full history: 100 player lines (bubbles,
// heads, rich-text messages with emoticons) and 100 system lines.
//
//   BM_ChatScreenOpen    building the screen and its history, then its first frame
//   BM_ChatPanelDrag     one frame while a finger drags the player panel
//
// Each states its time as a share of the 16.7 ms frame of 60 Hz
// ("of_frame") and of its own budget ("of_budget": 8 ms to open, 4 ms a
// dragged frame).
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include <json/json.h>

#include "base/GlobalData.h"
#include "engine/base/Ref.h"
#include "engine/base/Values.h"
#include "engine/director/Director.h"
#include "engine/director/GLView.h"
#include "engine/input/Touch.h"
#include "engine/nodes/Scene.h"
#include "engine/renderer/SceneRenderer.h"
#include "engine/views/ScrollView.h"
#include "social/ChatNewLayer.h"

using namespace engine;

namespace {

constexpr double kFrameNs = 1e9 / 60;
using Clock = std::chrono::steady_clock;

std::string line(int category, const std::string& sender, const std::string& message, int uid) {
    Json::Value body;
    body["m"]["category"] = category;
    body["m"]["sender"] = sender;
    body["m"]["message"] = message;
    body["m"]["uid"] = uid;
    return body.toStyledString();
}

Scene* setUp() {
    static Scene* scene = [] {
        GLView* view = GLView::sharedView();
        view->setFrameSize(640, 960);
        Director* d = Director::getInstance();
        d->setOpenGLView(view);
        d->setContentScaleFactor(2);
        view->setDesignResolutionSize(320, 480, ResolutionPolicy::ShowAll);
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
        Scene* s = Scene::create();
        s->retain();
        return s;
    }();
    return scene;
}

void report(benchmark::State& state, Clock::duration spent, double budgetMs) {
    const double ns = std::chrono::duration<double, std::nano>(spent).count() / static_cast<double>(state.iterations());
    state.counters["ms"] = ns / 1e6;
    state.counters["of_frame"] = ns / kFrameNs;
    state.counters["of_budget"] = ns / (budgetMs * 1e6);
}

void BM_ChatScreenOpen(benchmark::State& state) {
    Scene* scene = setUp();
    SceneRenderer* r = SceneRenderer::getInstance();
    Clock::duration spent{};
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        ChatNewLayer* chat = ChatNewLayer::create();
        scene->addChild(chat);
        r->render(scene);
        benchmark::DoNotOptimize(r->getFrame().getData());
        spent += Clock::now() - start;
        state.PauseTiming();
        scene->removeChild(chat);
        AutoreleasePool::getInstance()->drain();
        state.ResumeTiming();
    }
    report(state, spent, 8);
}

void BM_ChatPanelDrag(benchmark::State& state) {
    Scene* scene = setUp();
    ChatNewLayer* chat = ChatNewLayer::create();
    scene->addChild(chat);
    chat->onEnter();
    SceneRenderer* r = SceneRenderer::getInstance();
    ScrollView* panel = chat->getPlayerPanel();
    const float top = panel->getViewSize().height - panel->getContentSize().height;
    const Point at = panel->convertToWorldSpace(Point(150, 100));
    Touch* touch = Touch::create(1, at);
    touch->retain();
    panel->onTouchBegan(touch);
    float y = at.y;
    float step = 3;
    r->render(scene);
    Clock::duration spent{};
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        y += step;
        touch->moveTo(Point(at.x, y));
        panel->onTouchMoved(touch);
        r->render(scene);
        benchmark::DoNotOptimize(r->getFrame().getData());
        spent += Clock::now() - start;
        // Back and forth over the whole history.
        if (panel->getContentOffset().y < top || y > at.y + 80 || y < at.y - 80) step = -step;
    }
    panel->onTouchEnded(touch);
    touch->release();
    chat->onExit();
    scene->removeChild(chat);
    AutoreleasePool::getInstance()->drain();
    report(state, spent, 4);
}

} // namespace

BENCHMARK(BM_ChatScreenOpen)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChatPanelDrag)->UseRealTime()->Unit(benchmark::kMillisecond);
