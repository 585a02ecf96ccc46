#pragma once
// A text label drawn through the current font backend.
//
// The content size is the dimensions where given (a zero width means no
// wrapping, a zero height as tall as the wrapped lines), else the measured
// text. It is up to date as soon as a setter returns; the texture is drawn
// again only when the text, font, size, dimensions or alignment changed (or
// the content scale did), and only when it is next needed. Colour and
// opacity tint the texture at draw time and cost no re-render.
//
// The anchor starts at the centre.
//
// Every font name the game uses ("Thonburi", "Helvetica-Bold", "Arial", "")
// draws with the backend's CJK font.

#include <string>

#include "engine/nodes/Node.h"
#include "engine/text/TextLayout.h"

namespace engine {

class Texture2D;

class LabelTTF : public Node {
public:
    static constexpr const char* kDefaultFont = "Thonburi";
    static constexpr float kDefaultFontSize = 12;

    // An empty label in the default font and size.
    ENGINE_CREATE_FUNC(LabelTTF)
    static LabelTTF* create(const std::string& text, const std::string& fontName, float fontSize);
    static LabelTTF* create(const std::string& text, const std::string& fontName, float fontSize,
                            const Size& dimensions, TextHAlignment hAlignment);
    static LabelTTF* create(const std::string& text, const std::string& fontName, float fontSize,
                            const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment);

    LabelTTF();
    ~LabelTTF() override;
    bool init() override;
    bool initWithString(const std::string& text, const std::string& fontName, float fontSize,
                        const Size& dimensions = Size(), TextHAlignment hAlignment = TextHAlignment::Left,
                        TextVAlignment vAlignment = TextVAlignment::Top);

    // UTF-8; invalid bytes show as U+FFFD.
    void setString(const std::string& text);
    const std::string& getString() const { return m_string; }
    void setFontName(const std::string& fontName);
    const std::string& getFontName() const { return m_style.font; }
    // Points; a negative or non-finite size counts as 0 (an empty label).
    void setFontSize(float fontSize);
    float getFontSize() const { return m_style.size; }
    void setDimensions(const Size& dimensions);
    const Size& getDimensions() const { return m_style.dimensions; }
    void setHorizontalAlignment(TextHAlignment alignment);
    TextHAlignment getHorizontalAlignment() const { return m_style.hAlign; }
    void setVerticalAlignment(TextVAlignment alignment);
    TextVAlignment getVerticalAlignment() const { return m_style.vAlign; }

    // The lines and glyph positions in points, origin at the content box's
    // top-left corner, y downwards.
    const TextLayout& getLayout() const { return m_layout; }
    // White text on transparent, premultiplied, rendered now if it is out of
    // date; 0 x 0 for an empty text. Owned by the label.
    Texture2D* getTexture();

    // The texture over the content box, tinted by colour and opacity.
    void draw(RenderContext& ctx) override;

    std::string typeName() const override { return "LabelTTF"; }
    std::string queryText() const override { return m_string; }

private:
    void relayout();

    std::string m_string;
    TextStyle m_style;
    TextLayout m_layout;
    Texture2D* m_texture = nullptr;  // retained
    float m_textureScale = 0;        // pixels per point it was rendered at
    bool m_textureDirty = true;
};

} // namespace engine
