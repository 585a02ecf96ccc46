/*
 * Shortens a text by measuring ever longer prefixes together with their dots.
 */
#include "ui/TTFFromat_beta.h"

#include "engine/text/TextLayout.h"
#include "ui/RichTextLayout.h"

std::string TTFFromat_beta::formateString(const std::string& text, const std::string& font, float size,
                                          float maxWidth) {
    auto width = [&](const std::string& s) { return engine::TextLayout::measure(s, font, size).width; };
    if (width(text) <= maxWidth) return text;
    std::size_t end = 0;
    while (end < text.size()) {
        // Steps by whole characters. With every character and dot 10 wide, "abcdef" in a width of
        // 50 becomes "ab...".
        std::size_t next = end + RichTextLayout::utf8CharLength(text, end);
        if (width(text.substr(0, next) + "...") > maxWidth) break;
        end = next;
    }
    return text.substr(0, end) + "...";
}
