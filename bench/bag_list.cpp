// The bag's equipment tab on a 39100 reply of 1,000 items, after the JSON
// parse: the rows copied into dictionaries, the table rebuilt and its
// visible rows drawn up (pictures are placeholders, as in a run without
// artwork). The figure is the share of a 16.7 ms frame ("frame_share",
// goal 0.25).
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include <json/json.h>

#include "BenchWorld.h"
#include "Figures.h"
#include "engine/base/Ref.h"
#include "pack/EquipmentLayer.h"
#include "socket/InputMessage.h"

namespace {

constexpr int kItems = 1000;

InputMessage* bigReply() {
    Json::Value m;
    m["storesize"] = kItems;
    m["usesize"] = kItems;
    for (int i = 0; i < kItems; ++i) {
        Json::Value item;
        item["id"] = 10000 + i;
        item["name"] = "装备" + std::to_string(i);
        item["pic"] = "zb" + std::to_string(i % 40);
        item["quality"] = 1 + i % 7;
        item["level"] = 1 + i % 30;
        item["limitLv"] = i % 60;
        item["equiptype"] = 1 + i % 13;
        item["attribute"] = 10 * i;
        item["upgrade"] = 5 + i % 9;
        item["coppercost"] = 500 + i;
        item["degradecoppercost"] = i % 5 ? 100 : 0;
        item["salePrice"] = 300 + i;
        item["generalName"] = i % 4 ? "" : "赵云";
        item["chip"] = i % 9 == 0;
        item["goodsnum"] = 3;
        item["fnum"] = 10;
        item["formal"] = i % 6 != 0;
        item["intro"] = "削铁如泥的宝剑，良匠所铸。";
        item["usable"] = 1;
        m["storehousedto"].append(item);
    }
    return BenchWorld::reply(39100, std::move(m));
}

void BM_BagListReply(benchmark::State& state) {
    BenchWorld world;
    EquipmentLayer* tab = EquipmentLayer::create();
    tab->retain();
    InputMessage* reply = bigReply();
    using Clock = std::chrono::steady_clock;
    Clock::duration spent{};
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        tab->getPackListMsg(reply);
        // The frame's end drains what the rebuild auto-released.
        engine::AutoreleasePool::getInstance()->drain();
        spent += Clock::now() - start;
    }
    if (tab->getTable()->builtCells().empty()) state.SkipWithError("no rows built");
    bench::figure(state, "frame_share", bench::frameShare(spent, state.iterations()), 0.25);
    state.counters["rows_built"] = static_cast<double>(tab->getTable()->builtCells().size());
    reply->release();
    tab->release();
}

} // namespace

BENCHMARK(BM_BagListReply)->UseRealTime()->Unit(benchmark::kMillisecond);
