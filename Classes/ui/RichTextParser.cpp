/*
 * Builds the list of runs from the callbacks of a SAX parser. A font or link start tag sets a bit
 * in m_flags and usually opens a run with no text yet; text then fills that run or adds new ones,
 * and an end tag clears the flags. Runs are only added at the back, so the last entry of
 * m_segments is the one that later callbacks extend or recolour.
 */
#include "ui/RichTextParser.h"

#include "base/StrExt.h"

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// An emoticon code ("/@" and 00..29) starts at i.
bool emoticonAt(const std::string& s, std::size_t i) {
    if (i + 4 > s.size()) return false;
    if (s[i] != '/' || s[i + 1] != '@' || !isDigit(s[i + 2]) || !isDigit(s[i + 3])) return false;
    int n = (s[i + 2] - '0') * 10 + (s[i + 3] - '0');
    return n <= 29;
}

} // namespace

std::vector<sDataStr> RichTextParser::parse(const std::string& markup, bool* wellFormed) {
    std::string body = markup;
    // In XML a <br> that is never closed makes the document ill-formed, so breaks become line
    // feeds before parsing. The <text> element added below gives the single root that XML asks
    // for, so bare text can be parsed too.
    StrExt::replace_all_distinct(body, "<br>", "\n");
    StrExt::replace_all_distinct(body, "<br/>", "\n");
    std::string doc = "<text>" + body + "</text>";

    RichTextParser reader;
    engine::SAXParser parser(&reader);
    bool ok = parser.parseBuffer(doc.data(), doc.size(), "rich text");
    if (wellFormed) *wellFormed = ok;
    return std::move(reader.m_segments);
}

engine::Color3B RichTextParser::parseColor(const std::string& hex) {
    uint32_t value = 0;
    for (std::size_t i = 0; i < hex.size() && i < 6; ++i) {
        int d = hexValue(hex[i]);
        if (d < 0) break;
        value = value * 16 + static_cast<uint32_t>(d);
    }
    return engine::Color3B(static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 8),
                           static_cast<uint8_t>(value));
}

void RichTextParser::startElement(const std::string& name, const engine::SAXAttributes& attributes) {
    if (name == "text") {
        m_flags = 0;
    } else if (name == "font") {
        m_flags |= sDataStr::kFont;
        if (attributes.empty() || attributes.front().first != "color") return;
        const std::string& value = attributes.front().second;
        // substr(1) drops the "#", but it would throw on an empty string, which is therefore
        // passed on as it is.
        m_color = parseColor(value.empty() ? value : value.substr(1));
        // A font inside a link recolours the link's run instead of opening another, so the link
        // stays one run and keeps its value.
        if ((m_flags & sDataStr::kLink) && !m_segments.empty() && !m_segments.back().isEmoticon()) {
            m_segments.back().kind = m_flags;
            m_segments.back().color = m_color;
        } else {
            m_segments.push_back(sDataStr{"", "", m_color, m_flags});
        }
    } else if (name == "a") {
        m_flags |= sDataStr::kLink;
        std::string value = attributes.empty() ? std::string() : attributes.front().second;
        m_segments.push_back(sDataStr{value, "", m_color, m_flags});
    }
}

void RichTextParser::endElement(const std::string& name) {
    if (name == "text" || name == "font" || name == "a") m_flags = 0;
}

void RichTextParser::addTextPiece(const std::string& piece, bool first) {
    if (piece.empty()) return;
    // The text of a font or link element joins the run its start tag made.
    if (first && m_flags != 0 && !m_segments.empty() && !m_segments.back().isEmoticon()) {
        m_segments.back().text += piece;
        return;
    }
    m_segments.push_back(sDataStr{"", piece, m_color, m_flags});
}

// Splits the text at emoticon codes. For "hi/@07yo" the code is found at i = 2: "hi" is added,
// then an emoticon run "07", and start moves to 6, so the tail "yo" is added after the loop.
// "/@30" stays ordinary text.
void RichTextParser::text(const std::string& text) {
    std::size_t start = 0;
    bool first = true;
    std::size_t i = 0;
    while (i + 4 <= text.size()) {
        if (!emoticonAt(text, i)) {
            ++i;
            continue;
        }
        addTextPiece(text.substr(start, i - start), first);
        first = false;
        m_segments.push_back(sDataStr{"", text.substr(i + 2, 2), m_color, sDataStr::kEmoticon});
        i += 4;
        start = i;
    }
    addTextPiece(text.substr(start), first);
}
