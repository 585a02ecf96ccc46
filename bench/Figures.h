#pragma once
// How a benchmark states what it is judged by, for bench/report.py: each
// figure is a counter, and its goal (an upper bound) the counter of the
// same name followed by "_goal". A benchmark without a goal is a reference
// that another one is compared with.

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

namespace bench {

constexpr double kFrameMs = 1000.0 / 60;

inline void figure(benchmark::State& state, const std::string& name, double value, double goal) {
    state.counters[name] = value;
    state.counters[name + "_goal"] = goal;
}

// Time per iteration as a share of the 16.7 ms frame.
inline double frameShare(std::chrono::steady_clock::duration spent, benchmark::IterationCount iterations) {
    if (iterations <= 0) return 0;
    return std::chrono::duration<double, std::milli>(spent).count() / static_cast<double>(iterations) / kFrameMs;
}

} // namespace bench
