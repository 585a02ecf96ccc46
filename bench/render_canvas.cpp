// Cost of a frame of the software canvas: 2,000 textured quads into the
// 640 x 960 target of a 320 x 480 design at content scale 2.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/render/Canvas.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"

using namespace engine;

namespace {

constexpr int kW = 640, kH = 960, kQuads = 2000;

// An icon-like picture: opaque disc, soft edge, clear corners.
Texture2D* icon(int w, int h, bool opaque) {
    Image img;
    img.initWithSize(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            double dx = (x + 0.5) / w - 0.5, dy = (y + 0.5) / h - 0.5;
            // Distance from the centre, scaled so that 1 is the middle of a side; the corners lie
            // near 1.41 and so end up clear.
            double r = std::sqrt(dx * dx + dy * dy) * 2;
            // Alpha falls in a straight line over the outer tenth of the radius: r = 0.9 gives
            // 255, r = 0.95 about 127, r = 1 gives 0.
            uint8_t a = opaque ? 255 : (r < 0.9 ? 255 : (r < 1.0 ? static_cast<uint8_t>((1.0 - r) * 2550) : 0));
            // The casts wrap above 255, so wide pictures get repeating colour bands: x = 100 gives
            // 300, stored as 44.
            img.setPixel(x, y, Color4B(static_cast<uint8_t>(x * 3), static_cast<uint8_t>(y * 3), 160, a));
        }
    Texture2D* t = Texture2D::createWithImage(img);
    // Keeps the texture alive for the caller beyond any drain of the autorelease pool.
    t->retain();
    return t;
}

// A label-like picture: white strokes on clear, as text textures are.
Texture2D* label(int w, int h) {
    std::vector<uint8_t> px(static_cast<std::size_t>(w) * h * 4, 0);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Ink is a 3 pixel bar every 12 columns, plus a two-row line a third of the way down:
            // at h = 28 these are rows 10 and 11. The top four and bottom three rows stay clear.
            uint8_t a = ((x / 3) % 4 == 0 || (y > h / 3 && y < h / 3 + 3)) && y > 3 && y < h - 3 ? 255 : 0;
            // Every seventh column of ink is half covered, so the picture also holds pixels that
            // must be blended.
            if (x % 7 == 0 && a) a = 128;
            uint8_t* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
            // Colour equal to alpha is white in premultiplied form; half-covered white is 128 in
            // all four bytes.
            p[0] = p[1] = p[2] = p[3] = a;
        }
    Texture2D* t = Texture2D::createWithData(std::move(px), w, h);
    t->retain();
    return t;
}

struct Placement {
    AffineTransform t;
};

// The fixed seed gives the same positions on every run, so timings of different paints and thread
// counts compare like with like.
std::vector<Placement> placements(int w, int h, float scale, float angle) {
    std::vector<Placement> out;
    uint32_t seed = 12345;
    auto next = [&] {
        seed = seed * 1664525u + 1013904223u;
        // The low bits of a generator of this kind repeat after short periods, so they are dropped
        // before the remainder is taken.
        return seed >> 8;
    };
    for (int i = 0; i < kQuads; ++i) {
        Placement p;
        float c = std::cos(angle) * scale, s = std::sin(angle) * scale;
        // A rotation times a uniform scale: scale 0.8 without rotation gives a = d = 0.8 and b = c
        // = 0.
        p.t.a = c;
        p.t.b = s;
        p.t.c = -s;
        p.t.d = c;
        // Unscaled, unturned quads sit on whole pixels, so texels and pixels line up; the others
        // are shifted by 0.37 to fall between them. The picture must be smaller than the target,
        // or the remainder would divide by zero: 640 - 80 gives positions 0 to 559.
        p.t.tx = static_cast<float>(next() % static_cast<uint32_t>(kW - w)) + (scale == 1 && angle == 0 ? 0 : 0.37f);
        p.t.ty = static_cast<float>(next() % static_cast<uint32_t>(kH - h));
        out.push_back(p);
    }
    return out;
}

// The argument is the canvas's thread count (1: the calling thread alone).
void runQuads(benchmark::State& state, Texture2D* tex, const Paint& paint, float scale, float angle) {
    // The thread count is a static setting shared by all canvases, so each run sets its own before
    // making one.
    Canvas::setThreadCount(static_cast<int>(state.range(0)));
    Canvas canvas(kW, kH);
    auto places = placements(tex->getPixelsWide(), tex->getPixelsHigh(), scale, angle);
    for (auto _ : state) {
        // Clearing is part of the timed frame, and it keeps one iteration's blending from building
        // on the last one's pixels.
        canvas.clear({20, 20, 30, 255});
        for (const Placement& p : places) canvas.drawTexture(tex, p.t, paint);
        benchmark::DoNotOptimize(canvas.getData());  // draws what was recorded
        benchmark::ClobberMemory();
    }
    // Counts overdraw: 2,000 quads of 80 x 80 make 12.8 million pixels, about 21 times the 614,400
    // of the target. At scale 0.8 the count falls to about 8.2 million.
    state.counters["px/frame"] = static_cast<double>(kQuads) * tex->getPixelsWide() * tex->getPixelsHigh() *
                                 scale * scale;
}

// 40 x 40 points at content scale 2: 80 x 80 pixels each.
void BM_Quads80_Opaque(benchmark::State& state) { runQuads(state, icon(80, 80, true), Paint(), 1, 0); }
// Differs from the opaque run only in the picture's alpha, so the gap between the two is the price
// of the soft edge and clear corners.
void BM_Quads80_Alpha(benchmark::State& state) { runQuads(state, icon(80, 80, false), Paint(), 1, 0); }
void BM_Quads80_TintOpacity(benchmark::State& state) {
    Paint p;
    p.color = {255, 200, 100};
    p.opacity = 200;
    runQuads(state, icon(80, 80, false), p, 1, 0);
}
void BM_Quads80_Grey(benchmark::State& state) {
    Paint p;
    p.grey = true;
    runQuads(state, icon(80, 80, false), p, 1, 0);
}
void BM_Quads80_ScaledLinear(benchmark::State& state) { runQuads(state, icon(80, 80, false), Paint(), 0.8f, 0); }
// The angle is in radians, as std::cos takes it: 0.5 is about 29 degrees.
void BM_Quads80_RotatedLinear(benchmark::State& state) { runQuads(state, icon(80, 80, false), Paint(), 1, 0.5f); }
// Uses the same picture and positions as the other rotated run, so only the sampling differs.
void BM_Quads80_RotatedNearest(benchmark::State& state) {
    Paint p;
    p.sampling = Sampling::Nearest;
    runQuads(state, icon(80, 80, false), p, 1, 0.5f);
}
// 20 x 20 points (40 x 40 pixels), for comparison.
void BM_Quads40_Alpha(benchmark::State& state) { runQuads(state, icon(40, 40, false), Paint(), 1, 0); }

// A screen-like frame: an opaque background, then 2,000 sprites and labels
// of the sizes a screen shows (icons, buttons, one-line labels), some tinted
// and a few scaled, as the carousel and the toasts do.
void BM_ScreenLike2000(benchmark::State& state) {
    Texture2D* bg = icon(kW, kH, true);
    Texture2D* icons = icon(80, 80, false);
    Texture2D* buttons = icon(120, 50, false);
    Texture2D* labels = label(96, 28);
    Texture2D* small = icon(30, 30, false);
    struct Item {
        Texture2D* tex;
        AffineTransform t;
        Paint paint;
    };
    std::vector<Item> items;
    uint32_t seed = 99;
    auto next = [&] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    // One fewer than kQuads, because the background is the first of the 2,000 draws.
    for (int i = 0; i < kQuads - 1; ++i) {
        Item it;
        int kind = i % 10;
        // Of every ten items two are icons, one is a button, five are labels and two are small
        // icons.
        it.tex = kind < 2 ? icons : kind < 3 ? buttons : kind < 8 ? labels : small;
        if (kind >= 3 && kind < 8) it.paint.color = {255, 222, 0};
        // A multiple of 50 is also a multiple of 10, so the 40 scaled items are all large icons,
        // shrunk from 80 to 56 pixels.
        if (i % 50 == 0) {
            it.t.a = it.t.d = 0.7f;
        }
        it.t.tx = static_cast<float>(next() % static_cast<uint32_t>(kW - it.tex->getPixelsWide()));
        it.t.ty = static_cast<float>(next() % static_cast<uint32_t>(kH - it.tex->getPixelsHigh()));
        items.push_back(it);
    }
    Canvas::setThreadCount(static_cast<int>(state.range(0)));
    Canvas canvas(kW, kH);
    for (auto _ : state) {
        // The opaque background covers the whole target, so this loop needs no clear; it must come
        // first, or it would hide the items.
        canvas.drawTexture(bg, AffineTransform::identity());
        for (const Item& it : items) canvas.drawTexture(it.tex, it.t, it.paint);
        benchmark::DoNotOptimize(canvas.getData());
        benchmark::ClobberMemory();
    }
}

} // namespace

// Wall time is measured because the calling thread's CPU time would leave out the work of the
// other drawing threads.
BENCHMARK(BM_Quads80_Opaque)->Arg(1)->Arg(4)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Quads80_Alpha)->Arg(1)->Arg(4)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Quads80_TintOpacity)->Arg(1)->Arg(4)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Quads80_Grey)->Arg(1)->Arg(4)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Quads80_ScaledLinear)->Arg(1)->Arg(4)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Quads80_RotatedLinear)->Arg(1)->Arg(4)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Quads80_RotatedNearest)->Arg(1)->Arg(4)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Quads40_Alpha)->Arg(1)->Arg(4)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScreenLike2000)->Arg(1)->Arg(4)->UseRealTime()->Unit(benchmark::kMillisecond);

