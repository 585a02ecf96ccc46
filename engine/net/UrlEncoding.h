#pragma once
// Percent-encoding of UTF-8 text for addresses and form bodies.

#include <string>

namespace engine {

// One component of an application/x-www-form-urlencoded body, as an HTML
// form writes it: letters, digits and "-._*" stay, a space becomes "+",
// every other byte becomes %XX.
std::string formEncode(const std::string& text);

// A relative URL path: letters, digits, "-._~" and "/" stay, every other
// byte becomes %XX (so "%", "?", "#" and spaces cannot change the address).
std::string pathEncode(const std::string& path);

} // namespace engine
