// Cost of drawing a screen-like node tree with the scene renderer: an opaque
// background, 1,600 sprites of 20 to 60 points (icons, frames, buttons, some
// tinted, faded, greyed, scaled or turned) and 400 text-like sprites, in
// groups of 20 under plain nodes, into the 640 x 960 frame of a 320 x 480
// design at content scale 2.
//
//   BM_RenderTree/threads    a whole frame: visit, record, rasterise (at the
//                            default 4 threads, goal 0.1 of the frame)
//   BM_RenderTreeVisit       the visit and recording alone (pixels not drawn)
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include "BenchWorld.h"
#include "Figures.h"
#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/nodes/Scene.h"
#include "engine/render/Canvas.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"
#include "engine/renderer/SceneRenderer.h"
#include "engine/sprites/Sprite.h"

using namespace engine;

namespace {

constexpr int kSprites = 1600, kTexts = 400, kGroup = 20;

// An icon-like picture in pixels: opaque body, soft round corners.
RefPtr<Texture2D> icon(int w, int h, bool opaque) {
    Image img;
    img.initWithSize(w, h);
    const double r = std::min(w, h) * 0.2;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            double cx = std::clamp(x + 0.5, r, w - r), cy = std::clamp(y + 0.5, r, h - r);
            double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
            uint8_t a = opaque || d < r - 1 ? 255 : d < r ? static_cast<uint8_t>((r - d) * 255) : 0;
            img.setPixel(x, y, Color4B(static_cast<uint8_t>(x * 2), static_cast<uint8_t>(y * 2), 150, a));
        }
    return RefPtr<Texture2D>(Texture2D::createWithImage(img));
}

// A one-line label: white strokes on clear.
RefPtr<Texture2D> text(int w, int h) {
    std::vector<uint8_t> px(static_cast<std::size_t>(w) * h * 4, 0);
    for (int y = 3; y < h - 3; ++y)
        for (int x = 0; x < w; ++x) {
            bool ink = (x / 3) % 4 == 0 || (y > h / 3 && y < h / 3 + 3 && x % 14 < 9);
            uint8_t a = ink ? (x % 7 == 0 ? 128 : 255) : 0;
            uint8_t* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
            p[0] = p[1] = p[2] = p[3] = a;
        }
    return RefPtr<Texture2D>(Texture2D::createWithData(std::move(px), w, h));
}

// The same tree for every run, in the run's own world.
struct Tree {
    RefPtr<Scene> scene;
    int nodes = 0;
    double pixels = 0;  // covered per frame, overdraw included
    Tree();
};

Tree::Tree() {
    uint32_t seed = 4242;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };

    // Pictures in pixels (points x 2): sizes from 20 to 60 points.
    std::vector<RefPtr<Texture2D>> icons;
    for (int s : {20, 30, 40, 50, 60}) {
        icons.push_back(icon(s * 2, s * 2, false));
        icons.push_back(icon(s * 2, s * 2, true));
    }
    icons.push_back(icon(120, 48, false));  // a 60 x 24 button
    std::vector<RefPtr<Texture2D>> texts;
    for (int w : {40, 70, 100, 120}) texts.push_back(text(w * 2, 28));

    scene = Scene::create();
    Sprite* bg = Sprite::createWithTexture(icon(640, 960, true).get());
    bg->setAnchorPoint(Point(0, 0));
    scene->addChild(bg);
    nodes = 2;
    pixels = 640.0 * 960;

    Node* group = nullptr;
    for (int i = 0; i < kSprites + kTexts; ++i) {
        if (i % kGroup == 0) {
            group = Node::create();
            group->setPosition(Point(static_cast<float>(next() % 200), static_cast<float>(next() % 360)));
            scene->addChild(group);
            ++nodes;
        }
        const bool isText = i % 5 == 4;  // 400 of 2,000
        Texture2D* tex = isText ? texts[next() % texts.size()].get() : icons[next() % icons.size()].get();
        Sprite* s = Sprite::createWithTexture(tex);
        s->setPosition(Point(static_cast<float>(next() % 120), static_cast<float>(next() % 120)));
        uint32_t look = next() % 100;
        if (isText) {
            s->setColor(look < 50 ? Color3B(255, 222, 0) : Color3B(255, 255, 255));
        } else if (look < 10) {
            s->setColor(Color3B(166, 166, 166));  // a pressed button
        } else if (look < 15) {
            s->setOpacity(150);
        } else if (look < 17) {
            s->setGrey(true);
        } else if (look < 19) {
            s->setScale(0.65f);
        } else if (look < 20) {
            s->setRotation(15);
        }
        group->addChild(s);
        ++nodes;
        pixels += static_cast<double>(tex->getPixelsWide()) * tex->getPixelsHigh() * s->getScaleX() * s->getScaleY();
    }
}

using Clock = std::chrono::steady_clock;

void report(benchmark::State& state, const Tree& t, Clock::duration spent) {
    const double ns = std::chrono::duration<double, std::nano>(spent).count() / static_cast<double>(state.iterations());
    state.counters["fps"] = 1e9 / ns;
    state.counters["ns_per_node"] = ns / t.nodes;
    state.counters["nodes"] = t.nodes;
    state.counters["Mpx"] = t.pixels / 1e6;
}

void BM_RenderTree(benchmark::State& state) {
    BenchWorld world;
    Canvas::setThreadCount(static_cast<int>(state.range(0)));
    Tree t;
    SceneRenderer* r = SceneRenderer::getInstance();
    Clock::time_point start = Clock::now();
    for (auto _ : state) {
        r->render(t.scene.get());
        benchmark::DoNotOptimize(r->getFrame().getData());  // draws what was recorded
        benchmark::ClobberMemory();
    }
    const Clock::duration spent = Clock::now() - start;
    report(state, t, spent);
    // The default thread count is held to its goal; the others show how drawing scales.
    const double share = bench::frameShare(spent, state.iterations());
    if (state.range(0) == BenchWorld::kCanvasThreads) bench::figure(state, "frame_share", share, 0.1);
    else state.counters["frame_share"] = share;
    if (!BenchWorld::drewSomething()) state.SkipWithError("nothing drawn");
}

void BM_RenderTreeVisit(benchmark::State& state) {
    BenchWorld world;
    Tree t;
    SceneRenderer* r = SceneRenderer::getInstance();
    Clock::time_point start = Clock::now();
    for (auto _ : state) {
        r->render(t.scene.get());  // the next render's clear drops what this one recorded
        benchmark::ClobberMemory();
    }
    report(state, t, Clock::now() - start);
}

} // namespace

BENCHMARK(BM_RenderTree)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RenderTreeVisit)->UseRealTime()->Unit(benchmark::kMicrosecond);
