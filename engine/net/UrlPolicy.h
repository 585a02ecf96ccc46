#pragma once
// Which addresses the HTTP transfers may reach: http and https only, and no
// NUL byte (it would cut the address short inside libcurl). Checked before
// anything touches the network.

#include <string>

namespace engine {

// Empty when the URL may be performed; otherwise why not.
std::string urlRefusal(const std::string& url);

} // namespace engine
