// Building and signing one command frame of ten short arguments.
#include <benchmark/benchmark.h>

#include "base/GameSettings.h"
#include "base/GlobalData.h"
#include "engine/base/Log.h"
#include "engine/base/Values.h"
#include "socket/OutputMessage.h"

namespace {

void BM_FrameTenArguments(benchmark::State& state) {
    // An empty sink drops log lines, so printing them does not count as part of building a frame.
    engine::Log::setSink([](const std::string&) {});
    GameSettings::getInstance()->loadDefault();
    GlobalData::setUserId(102400);
    engine::Array* args = engine::Array::create();
    // The loop drains the autorelease pool, so the array needs a reference of its own to outlive
    // the first iteration.
    args->retain();
    const char* texts[] = {"3", "1", "20", "101", "5", "关羽", "0", "65535", "abc", "9"};
    for (const char* t : texts) args->addObject(engine::String::create(t));
    for (auto _ : state) {
        OutputMessage* m = OutputMessage::CreateOutputMessage(20002, false, args);
        benchmark::DoNotOptimize(m->getMsgCont());
        // Frees each iteration's temporary objects before the next, so memory stays level; this
        // cost is part of the measured time.
        engine::AutoreleasePool::getInstance()->drain();
    }
    args->release();
    engine::Log::setSink(nullptr);
}

} // namespace

BENCHMARK(BM_FrameTenArguments);
