// Cost of the activity centre's longest lists, each stated as a share of
// the 16.7 ms frame (frame_share; the goal in brackets):
//
//   BM_LeaderboardBuild   a ranking reply of 200 rows laid out (10 ms: 0.6 of a frame)
//   BM_RewardTiersBuild   a reward-tier reply of 50 tiers of 8 items (0.6)
//   BM_LeaderboardDrag    one frame of dragging that leaderboard: the step and the drawing (4 ms: 0.24)
//   BM_ExchangeDrag       one frame of dragging an exchange list of 50 recipes, whose rows are built
//                         anew as they come into view (0.24)
//
// The page sits in the running scene of the benchmark's own world.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>

#include <json/json.h>

#include "activity/ContinuRecharLayer.h"
#include "activity/ExchangeLayer.h"
#include "activity/ListActivityLayer.h"
#include "BenchWorld.h"
#include "Figures.h"
#include "engine/base/Ref.h"
#include "socket/InputMessage.h"

namespace {

using Clock = std::chrono::steady_clock;

Json::Value leaderboard(int rows) {
    Json::Value m;
    m["title"] = "战力";
    m["seat"] = 3;
    m["alter"] = "<font color=\"#71eab5\">每小时刷新</font>";
    for (int i = 0; i < rows; ++i) {
        Json::Value row;
        row["seat"] = i + 1;
        row["playerName"] = "玩家" + std::to_string(i);
        row["playerLevel"] = 60 - i % 50;
        row["value"] = 100000 - 37 * i;
        row["monthCardId"] = i % 3 == 0 ? 1 : 0;
        m["datas"].append(row);
    }
    return m;
}

Json::Value tiers(int count, int items) {
    Json::Value m;
    m["totalCharge"] = 1200;
    for (int t = 0; t < count; ++t) {
        Json::Value tier;
        tier["value"] = 100 * (t + 1);
        tier["button"] = t % 3 + 1;
        for (int i = 0; i < items; ++i) {
            Json::Value item;
            item["itemType"] = i % 5 + 1;
            item["itemImage"] = "p" + std::to_string(i);
            item["itemName"] = "奖励" + std::to_string(i);
            item["itemCount"] = i + 1;
            item["quailty"] = i % 7 + 1;
            item["type"] = 2;
            item["equipDesc"] = "攻击+100";
            tier["items"].append(item);
        }
        m["datas"].append(tier);
    }
    return m;
}

// Times one reply handler of a page in the scene, the same reply each time.
template <class Page>
void timeReply(benchmark::State& state, BenchWorld& world, Page* page, void (Page::*handler)(InputMessage*),
               InputMessage* msg) {
    world.scene()->addChild(page);
    const Clock::time_point start = Clock::now();
    for (auto _ : state) (page->*handler)(msg);
    bench::figure(state, "frame_share", bench::frameShare(Clock::now() - start, state.iterations()), 0.6);
    msg->release();
}

void BM_LeaderboardBuild(benchmark::State& state) {
    BenchWorld world;
    timeReply(state, world, ListActivityLayer::create(301), &ListActivityLayer::playerListLayer,
              BenchWorld::reply(ListActivityLayer::kLeaderboardMsg, leaderboard(200)));
}

void BM_RewardTiersBuild(benchmark::State& state) {
    BenchWorld world;
    timeReply<RewardTierLayer>(state, world, ContinuRecharLayer::create(), &RewardTierLayer::getGiftMsg,
                               BenchWorld::reply(50220, tiers(50, 8)));
}

// Times one frame of dragging a list of the page up and down within its
// view (the step and the drawing).
void timeDrag(benchmark::State& state, BenchWorld& world, engine::ScrollView* list) {
    testsupport::Harness& harness = world.harness();
    BenchWorld::frame();
    BenchWorld::frame();
    const engine::Point centre = testsupport::Harness::worldCentre(list);
    const float startOffset = list->getContentOffset().y;
    const int finger = harness.press(centre);
    float dy = 0;
    float direction = 3;
    float farthest = 0;
    const Clock::time_point start = Clock::now();
    for (auto _ : state) {
        // Up and down within the view, so the finger never leaves it.
        if (dy > 90 || dy < -90) direction = -direction;
        dy += direction;
        harness.move(finger, engine::Point(centre.x, centre.y + dy));
        BenchWorld::frame();
        farthest = std::max(farthest, std::abs(list->getContentOffset().y - startOffset));
    }
    bench::figure(state, "frame_share", bench::frameShare(Clock::now() - start, state.iterations()), 0.24);
    // How far the list followed the finger.
    state.counters["dragged_points"] = farthest;
    harness.release(finger);
    if (farthest == 0) state.SkipWithError("the list did not move");
    else if (!BenchWorld::drewSomething()) state.SkipWithError("nothing drawn");
}

void BM_LeaderboardDrag(benchmark::State& state) {
    BenchWorld world;
    ListActivityLayer* page = ListActivityLayer::create(301);
    world.scene()->addChild(page);
    InputMessage* msg = BenchWorld::reply(ListActivityLayer::kLeaderboardMsg, leaderboard(200));
    page->playerListLayer(msg);
    msg->release();
    timeDrag(state, world, page->getListView());
}

Json::Value recipes(int count) {
    Json::Value m;
    m["desc"] = "活动期间，集齐材料即可兑换珍稀道具。";
    for (int r = 0; r < count; ++r) {
        Json::Value recipe;
        recipe["id"] = 900 + r;
        recipe["button"] = r % 3 == 0 ? 1 : 3;
        recipe["count"] = r % 5;
        recipe["maxCount"] = 5;
        const char* keys[] = {"itemA", "itemB", "itemC"};
        for (int i = 0; i < 3; ++i) {
            Json::Value item;
            item["itemType"] = (r + i) % 5 + 1;
            item["itemImage"] = "p" + std::to_string(i);
            item["itemName"] = "材料" + std::to_string(i);
            item["itemQuailty"] = (r + i) % 7 + 1;
            item["itemCount"] = i + 1;
            item["count"] = (r + i) % 3;
            recipe[keys[i]] = item;
        }
        m["datas"].append(recipe);
    }
    return m;
}

// Its rows are built anew as they come into view.
void BM_ExchangeDrag(benchmark::State& state) {
    BenchWorld world;
    ExchangeLayer* page = ExchangeLayer::create();
    world.scene()->addChild(page);
    InputMessage* msg = BenchWorld::reply(ExchangeLayer::kListMsg, recipes(50));
    page->getExchangeListMsg(msg);
    msg->release();
    timeDrag(state, world, page->getTable());
}

} // namespace

BENCHMARK(BM_LeaderboardBuild)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RewardTiersBuild)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LeaderboardDrag)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExchangeDrag)->UseRealTime()->Unit(benchmark::kMillisecond);
