#pragma once
// UTF-8 pieces shared by the text, JNI and property-list code.

#include <cstddef>
#include <string>
#include <string_view>

namespace engine::utf8 {

// What stands in for bytes or code points that cannot be shown.
constexpr char32_t kReplacement = 0xFFFD;

// Decodes the one sequence that starts at s[i] into cp. Returns its length,
// or 0 when the bytes there are not a well-formed sequence (a stray or
// missing continuation byte, an overlong form, an encoded surrogate, a value
// past U+10FFFF, or the text ends inside it).
std::size_t sequenceAt(std::string_view s, std::size_t i, char32_t& cp);

// Appends cp encoded; a surrogate or a value past U+10FFFF is written as
// U+FFFD.
void append(std::string& out, char32_t cp);

} // namespace engine::utf8
