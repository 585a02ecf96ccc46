#pragma once
// The shell's log: every line goes to standard error as before, and the
// newest ones are kept so that a failed script step can show what led to it.

#include <cstddef>
#include <string>
#include <vector>

namespace engine {

class RecentLog {
public:
    static constexpr std::size_t kKeep = 40;

    // Makes this the log's sink (from then on lines are kept).
    static void install();
    // The kept lines, oldest first.
    static std::vector<std::string> lines();
    // Keeps one line (the sink's work, without the write to standard error).
    static void keep(const std::string& line);
    static void clear();
};

} // namespace engine
