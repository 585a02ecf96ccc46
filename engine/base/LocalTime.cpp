#include "engine/base/LocalTime.h"

#include <ctime>

namespace engine {

std::string formatLocalTime(long long seconds, const char* format) {
    if (!format) return std::string();
    const std::time_t t = static_cast<std::time_t>(seconds);
    if (static_cast<long long>(t) != seconds) return std::string();
    // The zone may have changed since the last call.
    ::tzset();
    std::tm local{};
    if (!::localtime_r(&t, &local)) return std::string();
    char text[128];
    const std::size_t n = std::strftime(text, sizeof text, format, &local);
    return std::string(text, n);
}

} // namespace engine
