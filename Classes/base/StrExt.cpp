/*
 * Cuts, rewrites and measures text byte by byte, taking character widths from UTF-8 lead bytes and
 * clamping them to what is left, so that a truncated last character is not read past its end.
 */
#include "base/StrExt.h"

#include <cstring>

std::vector<std::string> StrExt::split(std::string text, std::string separator) {
    std::vector<std::string> pieces;
    if (separator.empty()) {
        pieces.push_back(text);
        return pieces;
    }
    // The added separator closes the last piece: "a,,b" becomes "a,,b,", and an empty text still
    // gives one empty piece.
    text += separator;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t at = text.find(separator, start);
        if (at == std::string::npos) break;  // cannot happen: text ends with it
        pieces.push_back(text.substr(start, at - start));
        start = at + separator.size();
    }
    return pieces;
}

std::string StrExt::intToString(int value) { return std::to_string(value); }

std::string& StrExt::replace_all_distinct(std::string& text, const std::string& from, const std::string& to) {
    if (from.empty()) return text;
    std::size_t pos = 0;
    while ((pos = text.find(from, pos)) != std::string::npos) {
        text.replace(pos, from.size(), to);
        // Skips the inserted text; replacing "a" by "aa" would otherwise never end.
        pos += to.size();
    }
    return text;
}

int StrExt::getAbcAndHanjaCount(const char* text) {
    if (!text) return 0;
    int ascii = 0;
    int high = 0;
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p) {
        if (*p < 0x80) ++ascii;
        else ++high;
    }
    // "ab" and one three-byte character give 2 + 3 / 3 = 3. The division drops the remainder, so
    // two high bytes alone count 0.
    return ascii + high / 3;
}

namespace {
// Bytes of the character that starts with lead: from the UTF-8 lead byte; a
// stray continuation byte stands alone.
std::size_t charLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    // Tested before the 0xE0 line, which then sees 0xF8 to 0xFF only as bytes that start no
    // character and gives them 1.
    if (lead >= 0xF0 && lead <= 0xF7) return 4;
    if (lead >= 0xE0) return lead <= 0xEF ? 3 : 1;
    if (lead >= 0xC0) return 2;
    return 1;
}

// The same, clamped to the len - i bytes left.
std::size_t charLengthWithin(unsigned char lead, std::size_t left) {
    const std::size_t n = charLength(lead);
    return n > left ? left : n;
}
} // namespace

std::size_t StrExt::charBytesAt(const std::string& text, std::size_t i) {
    if (i >= text.size()) return 0;
    return charLengthWithin(static_cast<unsigned char>(text[i]), text.size() - i);
}

std::string StrExt::insertPatternInString(const char* text, const std::string& pattern) {
    std::string out;
    if (!text) return out;
    std::size_t len = std::strlen(text);
    std::size_t i = 0;
    while (i < len) {
        // The text may end inside the character.
        const std::size_t n = charLengthWithin(static_cast<unsigned char>(text[i]), len - i);
        out.append(text + i, n);
        i += n;
        // No pattern after the last character: "abc" with "-" gives "a-b-c".
        if (i < len) out += pattern;
    }
    return out;
}
