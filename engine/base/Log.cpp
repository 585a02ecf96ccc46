/*
 * Formats printf-style messages in two passes and hands each finished line to the installed sink,
 * or to standard error plus a newline when none is set.
 */
#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace engine {

namespace {
std::mutex g_mutex;
Log::Sink g_sink;
bool g_debug = false;

std::string vformat(const char* fmt, va_list ap) {
    // Measuring uses up ap, so the pass that writes needs its own copy.
    va_list ap2;
    va_copy(ap2, ap);
    int n = std::vsnprintf(nullptr, 0, fmt, ap);
    std::string out(n > 0 ? static_cast<std::size_t>(n) : 0, '\0');
    if (n > 0) std::vsnprintf(out.data(), out.size() + 1, fmt, ap2);
    va_end(ap2);
    return out;
}
} // namespace

void Log::setSink(Sink sink) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_sink = std::move(sink);
}

void Log::setDebugEnabled(bool on) { g_debug = on; }
bool Log::debugEnabled() { return g_debug; }

void Log::write(const std::string& line) {
    // Copied under the lock but called outside it, so a sink that calls setSink() does not
    // deadlock on g_mutex.
    Sink sink;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        sink = g_sink;
    }
    if (sink) {
        sink(line);
    } else {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
}

void log(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    std::string s = vformat(fmt, ap);
    va_end(ap);
    Log::write(s);
}

void logDebug(const char* fmt, ...) {
    if (!g_debug) return;
    va_list ap;
    va_start(ap, fmt);
    std::string s = vformat(fmt, ap);
    va_end(ap);
    Log::write(s);
}

} // namespace engine
