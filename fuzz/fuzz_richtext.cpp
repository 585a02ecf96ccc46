// Rich-text mark-up on arbitrary bytes: reading and layout never crash,
// every piece lies inside the content box, no character is lost, and escaped text always reads
// back as well-formed mark-up.
//
// Input: byte 0 picks the wrap width (0 = none), the rest is the mark-up.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/text/FixedMetricFontBackend.h"
#include "engine/text/FontBackend.h"
#include "ui/GameLabelTTF.h"
#include "ui/RichTextLayout.h"
#include "ui/RichTextParser.h"

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

void layoutAndCheck(const std::string& markup, float width) {
    RichTextLayout layout("Thonburi", 20, width);
    layout.setEmoticonSize([](int n, engine::Size* size) {
        if (n % 7 == 3) return false;  // some numbers without a picture
        *size = engine::Size(8.0f + static_cast<float>(n), 30);
        return true;
    });
    int links = 0;
    std::vector<sDataStr> segments = RichTextParser::parse(markup);
    layout.layout(segments, links);
    // Every character but the line feeds lands in exactly one piece.
    std::size_t want = 0, got = 0;
    for (const sDataStr& s : segments) {
        if (s.isEmoticon()) continue;
        for (char ch : s.text) want += ch != '\n';
    }
    for (const RichTextLayout::Piece& p : layout.pieces()) {
        if (p.kind != RichTextLayout::Kind::Emoticon) got += p.text.size();
    }
    check(want == got);
    const engine::Size& box = layout.getContentSize();
    check(std::isfinite(box.width) && std::isfinite(box.height));
    for (const RichTextLayout::Piece& p : layout.pieces()) {
        check(!p.text.empty());
        check(p.position.x >= 0 && p.position.x + p.size.width <= box.width + 1e-3f);
        check(p.position.y <= box.height + 1e-3f && p.position.y - p.size.height >= -1e-3f);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = [] {
        engine::Log::setSink([](const std::string&) {});
        engine::FontBackend::setCurrent(std::make_shared<engine::FixedMetricFontBackend>());
        return true;
    }();
    (void)ready;
    if (size == 0) return 0;
    float width = static_cast<float>(data[0]) * 2;
    std::string markup(reinterpret_cast<const char*>(data + 1), size - 1);

    layoutAndCheck(markup, width);

    // Outside text, escaped, is always read whole.
    bool ok = false;
    std::string wrapped = "<font color=\"#ff0000\">" + GameLabelTTF::escape(markup) + "</font><a href=\"" +
                          GameLabelTTF::escape(markup) + "\">x</a>";
    RichTextParser::parse(wrapped, &ok);
    check(ok);
    layoutAndCheck(wrapped, width);
    return 0;
}
