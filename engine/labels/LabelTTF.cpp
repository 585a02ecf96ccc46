/*
 * Builds a text label in two stages: a layout made at once and a texture made when needed. Every
 * setter that changes a value goes through relayout(), which rebuilds the layout, refreshes the
 * content size and marks the texture stale. getTexture() then renders at most once per change, and
 * draw() calls it before placing the bitmap. Code that changes the text or style must therefore
 * end in relayout(), or the size and picture keep their old state.
 */
#include "engine/labels/LabelTTF.h"

#include "engine/nodes/RenderContext.h"
#include "engine/render/Canvas.h"
#include "engine/render/RenderConfig.h"
#include "engine/render/Texture2D.h"

namespace engine {

LabelTTF* LabelTTF::create(const std::string& text, const std::string& fontName, float fontSize) {
    return create(text, fontName, fontSize, Size(), TextHAlignment::Left, TextVAlignment::Top);
}

LabelTTF* LabelTTF::create(const std::string& text, const std::string& fontName, float fontSize,
                           const Size& dimensions, TextHAlignment hAlignment) {
    return create(text, fontName, fontSize, dimensions, hAlignment, TextVAlignment::Top);
}

LabelTTF* LabelTTF::create(const std::string& text, const std::string& fontName, float fontSize,
                           const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    auto* label = new LabelTTF();
    if (!label->initWithString(text, fontName, fontSize, dimensions, hAlignment, vAlignment)) {
        // Deleted directly because autorelease() has not been called yet, so no pool holds the
        // label.
        delete label;
        return nullptr;
    }
    label->autorelease();
    return label;
}

LabelTTF::LabelTTF() = default;

LabelTTF::~LabelTTF() { safeRelease(m_texture); }

bool LabelTTF::init() { return initWithString("", kDefaultFont, kDefaultFontSize); }

bool LabelTTF::initWithString(const std::string& text, const std::string& fontName, float fontSize,
                              const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    if (!Node::init()) return false;
    setAnchorPoint(Point(0.5f, 0.5f));
    m_string = text;
    m_style.font = fontName;
    m_style.size = fontSize;
    m_style.dimensions = dimensions;
    m_style.hAlign = hAlignment;
    m_style.vAlign = vAlignment;
    // Runs after all the style fields are set, so initialisation costs one layout instead of one
    // per field.
    relayout();
    return true;
}

void LabelTTF::setString(const std::string& text) {
    if (text == m_string) return;
    m_string = text;
    relayout();
}

void LabelTTF::setFontName(const std::string& fontName) {
    if (fontName == m_style.font) return;
    m_style.font = fontName;
    relayout();
}

void LabelTTF::setFontSize(float fontSize) {
    // The comparison is with the cleaned-up size that relayout() stored, not with the value last
    // passed in.
    if (fontSize == m_style.size) return;
    m_style.size = fontSize;
    relayout();
}

void LabelTTF::setDimensions(const Size& dimensions) {
    if (dimensions == m_style.dimensions) return;
    m_style.dimensions = dimensions;
    relayout();
}

void LabelTTF::setHorizontalAlignment(TextHAlignment alignment) {
    if (alignment == m_style.hAlign) return;
    m_style.hAlign = alignment;
    relayout();
}

void LabelTTF::setVerticalAlignment(TextVAlignment alignment) {
    if (alignment == m_style.vAlign) return;
    m_style.vAlign = alignment;
    relayout();
}

void LabelTTF::relayout() {
    m_layout = TextLayout::make(m_string, m_style);
    // The layout cleans the style up (negative or NaN sizes); keep what it used.
    m_style = m_layout.getStyle();
    m_textureDirty = true;
    setContentSize(m_layout.getContentSize());
}

Texture2D* LabelTTF::getTexture() {
    float scale = RenderConfig::contentScale();
    // The scale is compared as well as the flag, since a change of content scale alone makes the
    // pixels wrong without touching the layout.
    if (m_texture && !m_textureDirty && m_textureScale == scale) return m_texture;
    assignRetained(m_texture, m_layout.createTexture(scale));
    m_textureScale = scale;
    m_textureDirty = false;
    return m_texture;
}

void LabelTTF::draw(RenderContext& ctx) {
    Canvas* canvas = ctx.canvas();
    if (!canvas || m_opacity == 0) return;
    Texture2D* tex = getTexture();
    if (!tex || tex->getPixelsWide() == 0 || tex->getPixelsHigh() == 0) return;
    // The bitmap covers the content box rounded up to whole pixels, from its
    // top-left corner.
    Size quad(static_cast<float>(tex->getPixelsWide()) / m_textureScale,
              static_cast<float>(tex->getPixelsHigh()) / m_textureScale);
    AffineTransform place;
    // Lines up the top edges, as y runs upwards here. A box 20.3 points high at scale 2 needs 41
    // pixels, or 20.5 points, so ty is -0.2 and the surplus hangs below the box.
    place.ty = m_contentSize.height - quad.height;
    Paint paint;
    paint.color = m_color;
    paint.opacity = m_opacity;
    canvas->drawTexture(tex, Rect(0, 0, static_cast<float>(tex->getPixelsWide()), static_cast<float>(tex->getPixelsHigh())),
                        false, quad, place.concat(ctx.transform()), paint);
}

} // namespace engine
