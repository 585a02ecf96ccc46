/*
 * Turns a list of runs into placed pieces. layout resets the pen (m_x, m_y, m_lineHeight),
 * measures the probe, then hands each non-empty run to layoutEmoticon or layoutText, which add
 * pieces at the pen and move it. The pen starts at y 0 and goes down into negative values; the
 * shift upwards has to wait until the total height is known. Single-byte widths come from a cache
 * that outlives the single layout.
 */
#include "ui/RichTextLayout.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <tuple>

#include "engine/text/FontBackend.h"
#include "engine/text/TextLayout.h"

namespace {

constexpr const char* kProbe = "\xE5\xA5\xBD";  // 好
// Sizes come from code, but a computed size may differ every time; start
// again rather than grow for ever.
constexpr std::size_t kMaxCachedWidths = 8192;

// Holding the backend by shared_ptr keeps it alive, so a new backend can't turn up at the old
// address and be taken for the one these widths were measured with.
struct WidthCache {
    std::shared_ptr<engine::FontBackend> backend;
    std::map<std::tuple<std::string, float, unsigned char>, float> widths;
};

WidthCache& widthCache() {
    static WidthCache cache;
    return cache;
}

bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

} // namespace

// E5 A5 BD gives 3, but E5 A5 at the end of the text gives 1. The result is at least 1 even for a
// broken byte, so a caller that steps by it keeps moving.
std::size_t RichTextLayout::utf8CharLength(const std::string& text, std::size_t i) {
    if (i >= text.size()) return 1;
    auto lead = static_cast<unsigned char>(text[i]);
    std::size_t len = 1;
    if (lead >= 0xC2 && lead <= 0xDF) len = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) len = 3;
    else if (lead >= 0xF0 && lead <= 0xF4) len = 4;
    else return 1;
    if (i + len > text.size()) return 1;
    for (std::size_t k = 1; k < len; ++k) {
        if (!isContinuation(static_cast<unsigned char>(text[i + k]))) return 1;
    }
    return len;
}

void RichTextLayout::clearWidthCache() {
    widthCache().widths.clear();
    widthCache().backend.reset();
}

std::size_t RichTextLayout::widthCacheSize() { return widthCache().widths.size(); }

RichTextLayout::RichTextLayout(const std::string& font, float fontSize, float width)
    : m_font(font), m_fontSize(fontSize), m_width(width > 0 ? width : kNoWrapWidth) {
    m_measure = [this](const std::string& text) { return engine::TextLayout::measure(text, m_font, m_fontSize); };
}

float RichTextLayout::byteWidth(unsigned char byte) {
    WidthCache& cache = widthCache();
    std::shared_ptr<engine::FontBackend> backend = engine::FontBackend::current();
    // Checked before the lookup, so a full cache is emptied even when it holds the width asked
    // for, and the insert below can't take it past the limit.
    if (cache.backend != backend || cache.widths.size() >= kMaxCachedWidths) {
        cache.widths.clear();
        cache.backend = backend;
    }
    auto key = std::make_tuple(m_font, m_fontSize, byte);
    auto it = cache.widths.find(key);
    if (it != cache.widths.end()) return it->second;
    float w = m_measure(std::string(1, static_cast<char>(byte))).width;
    cache.widths.emplace(key, w);
    return w;
}

void RichTextLayout::lineBreak() {
    m_y -= std::max(m_probe.height, m_lineHeight);
    m_lineHeight = 0;
    m_x = 0;
}

void RichTextLayout::addPiece(Piece piece) { m_pieces.push_back(std::move(piece)); }

void RichTextLayout::layout(const std::vector<sDataStr>& segments, int& linkCounter) {
    m_pieces.clear();
    m_x = m_y = m_lineHeight = 0;
    m_probe = m_measure(kProbe);

    for (const sDataStr& seg : segments) {
        // Skipped before layoutText, so a link without text uses up no link number.
        if (seg.text.empty()) continue;
        if (seg.isEmoticon()) layoutEmoticon(seg);
        else layoutText(seg, linkCounter);
    }

    // Tops lie at or below 0, so size.height - position.y is how far down a piece reaches. Two
    // lines of height 20 have tops 0 and -20 and give 40; the shift then puts the tops at 40 and
    // 20.
    float height = 0, width = 0;
    for (const Piece& p : m_pieces) {
        height = std::max(height, p.size.height - p.position.y);
        width = std::max(width, p.position.x + p.size.width);
    }
    for (Piece& p : m_pieces) p.position.y += height;
    m_contentSize = engine::Size(width, height);
}

void RichTextLayout::layoutEmoticon(const sDataStr& seg) {
    if (seg.text.size() != 2) return;
    int n = (seg.text[0] - '0') * 10 + (seg.text[1] - '0');
    engine::Size size;
    if (n < 0 || n > 29 || !m_emoticonSize || !m_emoticonSize(n, &size)) return;
    // An emoticon wider than the whole line stays on the line it starts.
    if (m_x > 0 && m_x + size.width > m_width) lineBreak();
    Piece p;
    p.kind = Kind::Emoticon;
    p.text = seg.text;
    p.emoticon = n;
    p.position = engine::Point(m_x, m_y);
    p.size = size;
    addPiece(std::move(p));
    m_x += size.width;
    m_lineHeight = size.height;
}

// Grows a piece on estimated widths and measures it only when the estimate passes the width, or at
// a line feed or the end. With width 100 and characters estimated at 20, the sixth brings c to
// 120, so the first five are measured. If they are really 90 wide, 90 + 20 is too much and they
// are emitted; if 78, c drops to 78 and the sixth then fits at 98.
void RichTextLayout::layoutText(const sDataStr& seg, int& linkCounter) {
    const std::string& t = seg.text;
    const std::size_t n = t.size();
    const bool link = seg.isLink();

    Piece proto;
    proto.kind = link ? Kind::Link : Kind::Text;
    proto.color = seg.isPlain() ? m_labelColor : seg.color;
    if (seg.isPlain()) {
        proto.tag = kPlainTag;
    } else if (link) {
        // Starting again at 0 keeps kLinkTagBase + linkCounter within a 32-bit int.
        if (linkCounter < 0 || linkCounter > 1000000000) linkCounter = 0;
        proto.tag = kLinkTagBase + linkCounter++;
        proto.event = TextEvent::fromValue(seg.event);
    }
    auto emit = [&](std::size_t from, std::size_t to, const engine::Size& size) {
        Piece p = proto;
        p.text = t.substr(from, to - from);
        p.position = engine::Point(m_x, m_y);
        p.size = size;
        addPiece(std::move(p));
    };

    // p: start of the piece being grown; c: its estimated right edge.
    std::size_t p = 0, i = 0;
    float c = m_x;
    while (i < n) {
        if (t[i] == '\n') {
            // A line feed that no piece ended at: an empty line, or one at
            // the start of a run.
            lineBreak();
            c = 0;
            p = i = i + 1;
            continue;
        }
        const std::size_t len = utf8CharLength(t, i);
        const float wl = len > 1 ? m_probe.width : byteWidth(static_cast<unsigned char>(t[i]));
        const std::size_t next = i + len;
        const bool atEnd = next >= n;
        const bool nextLF = !atEnd && t[next] == '\n';
        c += wl;
        if (!(c > m_width || nextLF || atEnd)) {
            i = next;
            continue;
        }
        // The current character joins the piece only if it still fits; otherwise the piece ends
        // before it, and b <= p means that nothing would be left in it.
        std::size_t b = c <= m_width ? next : i;
        if (b <= p) {
            if (m_x == 0) {
                // Not even one character fits on an empty line: it gets the
                // line to itself.
                b = next;
            } else {
                // The character moves to the next line.
                lineBreak();
                c = 0;
                continue;
            }
        }
        const engine::Size size = m_measure(t.substr(p, b - p));
        const bool endsRun = b == next;  // up to a line feed or the end
        if (m_x + size.width + wl > m_width) {
            emit(p, b, size);
            lineBreak();
            c = 0;
            p = i = b;
            // The line feed that ends this piece is the break just made.
            if (endsRun && nextLF) p = i = b + 1;
            continue;
        }
        if (endsRun) {
            emit(p, b, size);
            if (nextLF) {
                lineBreak();
                c = 0;
                p = i = b + 1;
            } else {
                m_x += size.width;
                p = i = b;
            }
            continue;
        }
        // The real width is below the estimate: the piece grows.
        c = m_x + size.width;
        // i stays on the character that overran. The test above showed that it fits after the real
        // width, so the next pass accepts it and the loop can't stall.
        i = b;
    }
}
