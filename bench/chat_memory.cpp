// Chat pushes of 100 KB through the link into the head bar's histories: the
// resident memory after 1,000 of them against before, and that growth as a
// share of the bytes pushed. A line this long is not kept, so the figure
// stays near zero however much a server pushes ("rss_growth_MB", goal 10).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <string>

#include <json/json.h>

#include "AppDelegate.h"
#include "Figures.h"
#include "GameHeadLayer.h"
#include "GameLayerManager.h"
#include "LinkRig.h"
#include "base/GlobalData.h"
#include "engine/base/Log.h"
#include "login/LoginBackLayer.h"
#include "socket/SocketDataAndLoad.h"
#include "support/FakeGameServer.h"
#include "support/Harness.h"

namespace {

constexpr int kPushes = 1000;
constexpr std::size_t kPushBytes = 100 * 1024;

double residentMB() {
    long pages = 0, resident = 0;
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return 0;
    const int read = std::fscanf(f, "%ld %ld", &pages, &resident);
    std::fclose(f);
    return read == 2 ? static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1 << 20) : 0;
}

// Player chat, system chat and edicts in turn, each a 100 KB message.
std::string chatPush(int i) {
    static const int categories[] = {2, 3, 5};
    Json::Value body;
    body["m"]["category"] = categories[i % 3];
    body["m"]["sender"] = "p" + std::to_string(i);
    std::string text(kPushBytes, 'a');
    for (std::size_t k = 0; k < text.size(); k += 7) text[k] = static_cast<char>('a' + (i + k) % 26);
    body["m"]["message"] = text;
    Json::StreamWriterBuilder w;
    w["indentation"] = "";
    testsupport::ServerReply r;
    r.msgId = GameHeadLayer::kMsgChat;
    r.body = Json::writeString(w, body);
    return testsupport::FakeGameServer::encodeReply(r);
}

void BM_ChatPushMemory(benchmark::State& state) {
    testsupport::HarnessOptions options;
    options.runScene = false;
    auto harness = std::make_unique<testsupport::Harness>(options);
    // After the harness, whose log capture would keep every line.
    long dropped = 0;
    engine::Log::setSink([&dropped](const std::string& line) {
        if (line.find("GlobalData: a pushed line of ") != std::string::npos) ++dropped;
    });
    engine::Log::setDebugEnabled(false);
    AppDelegate::installSeams();
    SocketDataAndLoad* link = SocketDataAndLoad::Instance();
    harness->director()->runWithScene(link);
    LoginBackLayer::clean();
    {
        LinkRig rig;
        GameHeadLayer* head = GameHeadLayer::getInstance();
        if (!rig.ok() || !head) {
            state.SkipWithError("no connection or no head bar");
        } else {
            GameLayerManager::getMainLayer()->addChild(head);
            harness->stepFrames(1);
            for (auto _ : state) {
                const double before = residentMB();
                for (int i = 0; i < kPushes && rig.put(chatPush(i)); ++i) {
                    const long seen = dropped;
                    for (int t = 0; t < 100000 && dropped == seen; ++t) link->updateMsg(0);
                    harness->stepFrames(1);
                }
                const double growth = residentMB() - before;
                bench::figure(state, "rss_growth_MB", growth, 10);
                state.counters["growth_per_pushed"] = growth / (kPushes * static_cast<double>(kPushBytes) / (1 << 20));
                state.counters["not_kept"] = static_cast<double>(dropped);
            }
        }
    }
    // Closing the harness's world takes the head bar, the link and the seams.
    harness.reset();
}

} // namespace

BENCHMARK(BM_ChatPushMemory)->Iterations(1)->Unit(benchmark::kMillisecond);
