/*
 * Accepts or refuses a URL by its text alone, returning the reason for a refusal.
 */
#include "engine/net/UrlPolicy.h"

#include <cctype>

namespace engine {

std::string urlRefusal(const std::string& url) {
    if (url.empty()) return "empty URL";
    if (url.find('\0') != std::string::npos) return "malformed URL";
    auto sep = url.find("://");
    if (sep == std::string::npos) return "unsupported URL scheme (only http and https)";
    std::string scheme = url.substr(0, sep);
    for (auto& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (scheme != "http" && scheme != "https") return "unsupported URL scheme (only http and https)";
    return {};
}

} // namespace engine
