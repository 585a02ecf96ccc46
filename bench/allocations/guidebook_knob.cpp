// The guidebook's scroll decoration: GeneralDicLayer::updatePosition, run
// every 0.01 s, on a 50-row list (200 generals) while the list moves by one
// point per call. Figures:
//
//   frame_share      one call as a share of the 16.7 ms frame (goal: under
//                    1 us, a share below 6e-5)
//   allocs_per_call  heap allocations per call, counted by this program's
//                    operator new (goal 0)
//
// The counting operator new replaces the global one for the whole program,
// which is why this benchmark has a program of its own.
#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <new>
#include <string>

#include <json/json.h>

#include "BenchWorld.h"
#include "Figures.h"
#include "engine/views/TableView.h"
#include "socket/InputMessage.h"
#include "user/GeneralDicLayer.h"

namespace {
std::atomic<long long> g_allocations{0};
}

// Both ends replaced together, on malloc and free.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void* operator new(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

namespace {

InputMessage* generals(int n) {
    Json::Value m;
    m["size"] = n / 2;
    m["maxSize"] = n;
    for (int i = 0; i < n; ++i) {
        Json::Value g;
        g["gmId"] = 1000 + i;
        g["name"] = "武将" + std::to_string(i);
        g["pic"] = "wj" + std::to_string(i % 40);
        g["type"] = 1 + i % 4;
        g["light"] = i % 2;
        m["data"].append(g);
    }
    return BenchWorld::reply(60100, std::move(m));
}

void BM_GuidebookUpdatePosition(benchmark::State& state) {
    BenchWorld world;
    GeneralDicLayer* page = GeneralDicLayer::create();
    page->retain();
    InputMessage* reply = generals(200);
    page->reLoadTableView(reply);
    reply->release();
    engine::TableView* list = page->getList();
    const float top = list->getMinContainerOffset().y;
    float y = top;
    long long allocations = 0;
    std::chrono::steady_clock::duration spent{};
    for (auto _ : state) {
        y += 1;
        if (y >= 0) y = top;
        list->setContentOffset(engine::Point(0, y));
        const long long before = g_allocations.load(std::memory_order_relaxed);
        const auto start = std::chrono::steady_clock::now();
        page->updatePosition(0.01f);
        spent += std::chrono::steady_clock::now() - start;
        allocations += g_allocations.load(std::memory_order_relaxed) - before;
    }
    const double n = static_cast<double>(state.iterations());
    bench::figure(state, "frame_share", bench::frameShare(spent, state.iterations()), 6e-5);
    bench::figure(state, "allocs_per_call", static_cast<double>(allocations) / n, 0);
    state.counters["rows"] = page->getRowCount();
    if (page->getRowCount() == 0) state.SkipWithError("no rows");
    page->release();
}
BENCHMARK(BM_GuidebookUpdatePosition);

} // namespace
