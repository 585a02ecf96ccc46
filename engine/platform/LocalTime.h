#pragma once
// Dates for the player: a moment written in the device's local time zone.

#include <cstdint>
#include <string>

namespace engine {

// seconds since 1970-01-01 UTC, in local time, through strftime's format;
// "" when the moment cannot be written (out of range, or longer than 99
// characters).
std::string formatLocalTime(std::int64_t seconds, const char* format);

} // namespace engine
