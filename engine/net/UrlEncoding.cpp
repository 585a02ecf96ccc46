/*
 * Escapes text byte by byte for form bodies and URL paths; the two encoders differ in the
 * punctuation they keep and in how they write a space.
 */
#include "engine/net/UrlEncoding.h"

namespace engine {

namespace {

bool isAlnum(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

// High nibble first: byte 0xE9 gives index 14, then 9, so "%E9".
void appendEscaped(std::string& out, unsigned char c) {
    static const char* const kHex = "0123456789ABCDEF";
    out += '%';
    out += kHex[c >> 4];
    out += kHex[c & 0x0f];
}

} // namespace

std::string formEncode(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    // Unsigned, so a byte above 0x7F cannot become a negative index into kHex.
    for (unsigned char c : text) {
        if (isAlnum(c) || c == '-' || c == '.' || c == '_' || c == '*') {
            out += static_cast<char>(c);
        } else if (c == ' ') {
            out += '+';
        } else {
            appendEscaped(out, c);
        }
    }
    return out;
}

std::string pathEncode(const std::string& path) {
    std::string out;
    out.reserve(path.size());
    for (unsigned char c : path) {
        if (isAlnum(c) || c == '-' || c == '.' || c == '_' || c == '~' || c == '/') {
            out += static_cast<char>(c);
        } else {
            appendEscaped(out, c);
        }
    }
    return out;
}

} // namespace engine
