// A frame of the battle playback at its busiest: all eighteen cards, each
// with two buff loops and full rage, nine sparks and nine damage numbers, a
// centred skill, a projectile and the info panel, on the 640 x 960 frame of
// a 320 x 480 design drawn by 4 canvas threads. One frame is the action and
// timer step plus the draw (Director::mainLoop). Each iteration plays 600
// frames; the figures are ratios to the 16.7 ms frame budget measured in the
// same run: the mean frame and the slowest one.
//
//   BM_FightBoardFrame   budget_mean (target <= 0.15), budget_slowest (<= 0.3)
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <json/json.h>

#include "base/AnimatePacker.h"
#include "base/JsonRead.h"
#include "engine/actions/Actions.h"
#include "PhoneView.h"
#include "engine/base/Ref.h"
#include "engine/director/Director.h"
#include "engine/nodes/Scene.h"
#include "engine/render/Canvas.h"
#include "engine/renderer/SceneRenderer.h"
#include "engine/sprites/Sprite.h"
#include "fight/FightRole.h"
#include "fight/GameFight.h"
#include "fight/GameFightInfo.h"
#include "socket/InputMessage.h"

using namespace engine;

namespace {

constexpr int kFrames = 600;
constexpr double kBudgetMs = 1000.0 / 60;

InputMessage* fullBoard() {
    std::ifstream in(std::string(TEST_SOURCE_DIR) + "/../tools/devserver/fixtures/game/20019.json");
    std::stringstream text;
    text << in.rdbuf();
    Json::Value fixture;
    jsonParse(text.str(), fixture);
    // Operations would change the board; the benchmark keeps it at its fullest.
    fixture["reply"]["m"]["battlereport"]["report"] = [&] {
        std::string report = fixture["reply"]["m"]["battlereport"]["report"].asString();
        const std::size_t second = report.find(';', report.find(';') + 1);
        return report.substr(0, second);
    }();
    return InputMessage::CreateInputMessage(20019, fixture["reply"], 0, 0);
}

// A looping effect sprite of a packaged animation on the playback, as the playback places it.
void addLoop(GameFight* fight, const char* pack, const char* name, const Point& at, float rotation = 0) {
    fight->packs().use(pack);
    if (Sprite* s = AnimatePacker::getInstance()->getAnimateSpriteLoop(name, false)) {
        s->setScale(2);
        s->setPosition(at);
        s->setRotation(rotation);
        fight->addChild(s, GameFight::kEffectZ);
    }
}

struct Board {
    Scene* scene = nullptr;
    GameFight* fight = nullptr;
};

Board buildBoard() {
    usePhoneView();
    Director* d = Director::getInstance();
    SceneRenderer::install();

    Board b;
    b.scene = Scene::create();
    b.scene->retain();
    d->runWithScene(b.scene);
    b.fight = GameFight::create();
    b.scene->addChild(b.fight);
    InputMessage* msg = fullBoard();
    b.fight->onFightInitMsg(msg, true);
    msg->release();
    b.fight->stopAllActions();  // no operation starts
    for (int side = 1; side <= 2; ++side) {
        for (int k = 1; k <= 9; ++k) {
            FightRole* card = b.fight->cardAt(10 * side + k);
            card->doState("ST_TB", 1);
            card->doState("ST_HL", 1);
            card->doState("FI_SQ", 100);
        }
    }
    for (int k = 1; k <= 9; ++k) addLoop(b.fight, "fight/ptgj/ptbj.xml", "ptbj", b.fight->cardAt(20 + k)->getPosition());
    const Size win = d->getWinSize();
    addLoop(b.fight, "fight/ptgj/SK_LY.xml", "SK_LY", Point(win.width / 2, win.height / 2 + 160));
    addLoop(b.fight, "fight/zhanfa/zf_SK_zfgj.xml", "zf_SK_zfqs", Point(win.width / 2, win.height / 2), 35);
    GameFightInfo* info = b.fight->getInfo();
    info->setVisible(true);
    info->setGeneralInfo(b.fight->cardAt(15));
    info->setPosition(b.fight->cardAt(15)->getPosition());
    return b;
}

Board& board() {
    static Board b = buildBoard();
    return b;
}

using Clock = std::chrono::steady_clock;

void BM_FightBoardFrame(benchmark::State& state) {
    Canvas::setThreadCount(4);
    Board& b = board();
    Director* d = Director::getInstance();
    double meanSum = 0, slowest = 0;
    for (auto _ : state) {
        double total = 0, worst = 0;
        for (int frame = 0; frame < kFrames; ++frame) {
            // Nine numbers on the upper side every 0.6 s, as a wide attack lands.
            if (frame % 36 == 0) {
                for (int k = 1; k <= 9; ++k) b.fight->cardAt(20 + k)->changeHp(1, false);
            }
            const Clock::time_point start = Clock::now();
            d->mainLoop(1.0f / 60);
            // The canvas draws what the frame recorded when its pixels are read.
            benchmark::DoNotOptimize(SceneRenderer::getInstance()->getFrame().getData());
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            total += ms;
            worst = std::max(worst, ms);
        }
        meanSum += total / kFrames;
        slowest = std::max(slowest, worst);
    }
    const double iterations = static_cast<double>(state.iterations());
    state.counters["frame_ms"] = meanSum / iterations;
    state.counters["budget_mean"] = meanSum / iterations / kBudgetMs;
    state.counters["budget_slowest"] = slowest / kBudgetMs;
    state.counters["nodes"] = static_cast<double>(b.fight->getChildrenCount());
}

} // namespace

BENCHMARK(BM_FightBoardFrame)->Iterations(1)->Repetitions(5)->UseRealTime()->Unit(benchmark::kMillisecond);
