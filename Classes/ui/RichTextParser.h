#pragma once
// Reads the rich-text mark-up of the game's labels into an ordered list of
// runs (sDataStr).
//
// Mark-up: plain text with "font" elements whose first attribute "color"
// is "#RRGGBB" (a colour run), "a" elements whose first attribute holds the
// link's value (a link run), "<br>" or "<br/>" for a line break (a line feed
// too), and emoticon codes: "/@" and two digits from 00 to 29. Any other
// element is ignored. Nesting is not tracked: text after any closing
// font/a tag is plain, and the colour seen last stays current for a later
// link without its own font tag.
//
// Text from outside (player names, chat, server texts) must go through
// GameLabelTTF::escape before it is put into mark-up.
//
// Mark-up that is not well-formed stops the reading; the runs read before
// the error are kept. Nothing in the input can make the reader fail harder
// than that.

#include <string>
#include <vector>

#include "engine/platform/SAXParser.h"
#include "ui/sDataStr.h"

class RichTextParser : public engine::SAXDelegate {
public:
    // wellFormed (optional) tells whether the whole mark-up was read.
    static std::vector<sDataStr> parse(const std::string& markup, bool* wellFormed = nullptr);

    // "#RRGGBB" without its "#": up to six hex digits, read until the first
    // other character; missing digits count as 0 from the left ("f" is
    // 0x00000f), so a broken value gives a dark colour, never garbage.
    static engine::Color3B parseColor(const std::string& hex);

    void startElement(const std::string& name, const engine::SAXAttributes& attributes) override;
    void endElement(const std::string& name) override;
    void text(const std::string& text) override;

    const std::vector<sDataStr>& segments() const { return m_segments; }

private:
    void addTextPiece(const std::string& piece, bool first);

    uint8_t m_flags = 0;
    engine::Color3B m_color;
    std::vector<sDataStr> m_segments;
};
