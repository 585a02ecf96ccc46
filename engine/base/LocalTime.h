#pragma once
// Calendar text of a moment in the device's time zone.

#include <string>

namespace engine {

// seconds since 1970 in local time, written with a strftime format; empty
// when the moment cannot be converted.
std::string formatLocalTime(long long seconds, const char* format);

} // namespace engine
