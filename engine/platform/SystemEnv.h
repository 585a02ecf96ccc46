#pragma once
// The wall clock and the process environment, for the game: Classes/ reads
// time and environment variables only through here, so the one place that
// touches the operating system for them is in the engine.

#include <cstdint>
#include <optional>
#include <string>

namespace engine {

class SystemEnv {
public:
    // Seconds and milliseconds since 1970-01-01 UTC.
    static std::int64_t unixSeconds();
    static std::int64_t unixMillis();
    // The variable's value; nothing when it is not set.
    static std::optional<std::string> variable(const char* name);
};

} // namespace engine
