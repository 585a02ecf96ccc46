/*
 * Turns a count of seconds into local-time text through a fixed stack buffer; a null format, a
 * failed conversion or an overlong result yields an empty string.
 */
#include "engine/platform/LocalTime.h"

#include <ctime>

namespace engine {

std::string formatLocalTime(std::int64_t seconds, const char* format) {
    if (!format) return std::string();
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm local{};
    if (!localtime_r(&t, &local)) return std::string();
    char buf[100];
    const std::size_t n = std::strftime(buf, sizeof buf, format, &local);
    return std::string(buf, n);
}

} // namespace engine
