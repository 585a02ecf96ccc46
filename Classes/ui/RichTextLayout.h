#pragma once
// Breaks the runs of a rich text (RichTextParser) into lines at a width and
// places their pieces, for GameLabelTTF. Pure layout: no nodes are made, so
// the label and the fuzz target share it.
//
// Rules. Pieces are placed left to right by their top-left corner; a line
// break moves down by the larger of the probe's height (a label of "好") and
// the last emoticon's height on the line. A line feed breaks the line. Every
// character that is not a single byte (a whole UTF-8 sequence, read by its
// lead byte) is taken as wide as the probe; single bytes are measured once
// per font, size and byte (a process-wide cache). A run breaks where the
// next character would pass the width; every line holds at least one
// character or emoticon however narrow the width. Width 0 or less: no
// wrapping. Finally everything moves up so that the content's bottom is at
// y 0: the content size is (widest right edge, total height).

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "ui/TextEvent.h"
#include "ui/sDataStr.h"

class RichTextLayout {
public:
    // Pieces of plain runs carry this tag, so that a colour change finds them.
    static constexpr int kPlainTag = -88;
    // Link pieces are tagged kLinkTagBase + the label's link counter.
    static constexpr int kLinkTagBase = 8888;
    // Width used when there is no wrapping.
    static constexpr float kNoWrapWidth = 1000000.0f;

    enum class Kind { Text, Link, Emoticon };

    struct Piece {
        Kind kind = Kind::Text;
        std::string text;        // the emoticon's two digits for an emoticon
        int emoticon = -1;       // 0..29 for an emoticon
        engine::Color3B color;   // the label colour for plain pieces
        int tag = -1;            // kPlainTag, a link tag, or -1
        TextEvent event;         // links only
        engine::Point position;  // top-left corner, in the label's space
        engine::Size size;
    };

    // The size of emoticon n's sprite; false when there is none to show.
    using EmoticonSize = std::function<bool(int n, engine::Size* size)>;
    // The size of a one-line label of the text (the real width of a piece).
    using MeasureText = std::function<engine::Size(const std::string& text)>;

    RichTextLayout(const std::string& font, float fontSize, float width);

    void setLabelColor(const engine::Color3B& color) { m_labelColor = color; }
    void setEmoticonSize(EmoticonSize f) { m_emoticonSize = std::move(f); }
    // Default: the current font backend's metrics (what a TTF label measures).
    void setMeasureText(MeasureText f) { m_measure = std::move(f); }

    // Lays the runs out; linkCounter is increased once per link run.
    void layout(const std::vector<sDataStr>& segments, int& linkCounter);

    const std::vector<Piece>& pieces() const { return m_pieces; }
    const engine::Size& getContentSize() const { return m_contentSize; }
    const engine::Size& getProbeSize() const { return m_probe; }

    // Bytes of the UTF-8 character whose lead byte is at i: 2 to 4 for a
    // complete, well-formed sequence, else 1. Never reads past the end.
    static std::size_t utf8CharLength(const std::string& text, std::size_t i);

    // Width of one single-byte character through the process-wide cache.
    float byteWidth(unsigned char byte);
    // Forgets every cached width (the cache also empties itself when the
    // font backend changes).
    static void clearWidthCache();
    static std::size_t widthCacheSize();

private:
    void layoutEmoticon(const sDataStr& seg);
    void layoutText(const sDataStr& seg, int& linkCounter);
    void lineBreak();
    void addPiece(Piece piece);

    std::string m_font;
    float m_fontSize;
    float m_width;
    engine::Color3B m_labelColor;
    EmoticonSize m_emoticonSize;
    MeasureText m_measure;
    engine::Size m_probe;

    float m_x = 0, m_y = 0, m_lineHeight = 0;
    std::vector<Piece> m_pieces;
    engine::Size m_contentSize;
};
