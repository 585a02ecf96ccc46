/*
 * Thin static wrappers over std::chrono::system_clock and getenv that keep no state; being wall
 * time, a later clock reading can be smaller than an earlier one.
 */
#include "engine/platform/SystemEnv.h"

#include <chrono>
#include <cstdlib>

namespace engine {

std::int64_t SystemEnv::unixSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::int64_t SystemEnv::unixMillis() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::optional<std::string> SystemEnv::variable(const char* name) {
    if (!name || !*name) return std::nullopt;
    const char* value = std::getenv(name);
    if (!value) return std::nullopt;
    // Copied, because a later change to the environment may invalidate getenv's pointer.
    return std::string(value);
}

} // namespace engine
