#pragma once
// The engine's log. Game code writes its fixed formats through log(); tests
// capture lines with a sink. Debug lines are formatted only when debug is on.

#include <functional>
#include <string>

namespace engine {

void log(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void logDebug(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

class Log {
public:
    using Sink = std::function<void(const std::string& line)>;
    // Replaces the sink (null restores the default, standard error).
    static void setSink(Sink sink);
    static void setDebugEnabled(bool on);
    static bool debugEnabled();
    // Writes one line as it is (no formatting).
    static void write(const std::string& line);
};

} // namespace engine
