/*
 * Puts a sink on the log that writes each line to standard error and also stores it in a short
 * in-memory queue. Adding, reading and clearing all take the same mutex, because lines arrive from
 * several threads. Readers get their own copy of the queue.
 */
#include "engine/host/RecentLog.h"

#include <cstdio>
#include <deque>
#include <mutex>

#include "engine/base/Log.h"

namespace engine {

namespace {
// Guards the queue. Nothing may log while holding it: the sink calls keep, which locks this
// non-recursive mutex again.
std::mutex g_mutex;

// Lines come from the rendering thread and the HTTP workers.
std::deque<std::string>& kept() {
    static std::deque<std::string> lines;
    return lines;
}
} // namespace

void RecentLog::install() {
    Log::setSink([](const std::string& line) {
        std::fprintf(stderr, "%s\n", line.c_str());
        keep(line);
    });
}

void RecentLog::keep(const std::string& line) {
    std::lock_guard<std::mutex> lock(g_mutex);
    std::deque<std::string>& lines = kept();
    // Added first and trimmed after, so with 40 lines kept the 41st pushes out the oldest.
    lines.push_back(line);
    while (lines.size() > kKeep) lines.pop_front();
}

std::vector<std::string> RecentLog::lines() {
    std::lock_guard<std::mutex> lock(g_mutex);
    // The copy is built before the lock is released, so the caller can read it without locking.
    return {kept().begin(), kept().end()};
}

void RecentLog::clear() {
    std::lock_guard<std::mutex> lock(g_mutex);
    kept().clear();
}

} // namespace engine
