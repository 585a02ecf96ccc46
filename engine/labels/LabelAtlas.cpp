/*
 * Draws a single line of text by copying equal cells out of one texture, where cells follow
 * character codes from a start character, left to right and then down. Initialization stores the
 * cell size twice, in points for layout and in texture pixels for picking cells, and counts the
 * columns and rows. draw then asks cellFor about each byte of the string and places the cell at
 * that byte's slot. No glyph layout is cached, so changing the string only has to update the
 * content size.
 */
#include "engine/labels/LabelAtlas.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/nodes/RenderContext.h"
#include "engine/render/Canvas.h"
#include "engine/render/RenderConfig.h"
#include "engine/render/Texture2D.h"
#include "engine/sprites/TextureCache.h"

namespace engine {

namespace {

// NaN fails the first comparison and infinity the second. The sizes become divisors later, so zero
// must not get through.
bool positiveFinite(float v) { return v > 0 && std::isfinite(v); }

} // namespace

LabelAtlas* LabelAtlas::create(const std::string& text, const std::string& charMapFile, float itemWidth,
                               float itemHeight, int startChar) {
    auto* label = new LabelAtlas();
    if (!label->initWithString(text, charMapFile, itemWidth, itemHeight, startChar)) {
        delete label;
        return nullptr;
    }
    // The autorelease pool now holds the creation reference, so a caller that keeps the label has
    // to retain it.
    label->autorelease();
    return label;
}

LabelAtlas::LabelAtlas() = default;

LabelAtlas::~LabelAtlas() { safeRelease(m_texture); }

bool LabelAtlas::initWithString(const std::string& text, const std::string& charMapFile, float itemWidth,
                                float itemHeight, int startChar) {
    // Checked before the texture is loaded, so a bad size costs no file access.
    if (!positiveFinite(itemWidth) || !positiveFinite(itemHeight)) {
        log("LabelAtlas: item size %g x %g for \"%s\" is not positive", static_cast<double>(itemWidth),
            static_cast<double>(itemHeight), charMapFile.c_str());
        return false;
    }
    // The placeholder when the file is missing and placeholders are on.
    Texture2D* map = TextureCache::getInstance()->addImage(charMapFile);
    if (!map) {
        log("LabelAtlas: cannot load the character map \"%s\"", charMapFile.c_str());
        return false;
    }
    return initWithString(text, map, itemWidth, itemHeight, startChar);
}

bool LabelAtlas::initWithString(const std::string& text, Texture2D* charMap, float itemWidth, float itemHeight,
                                int startChar) {
    if (!charMap || !positiveFinite(itemWidth) || !positiveFinite(itemHeight) || !Node::init()) return false;
    assignRetained(m_texture, charMap);
    m_itemWidth = itemWidth;
    m_itemHeight = itemHeight;
    m_startChar = startChar;
    float scale = RenderConfig::contentScale();
    // With 12-point items at scale 2 a cell is 24 pixels wide, so a map of 240 or 250 pixels has
    // 10 columns.
    m_cellPixelsW = itemWidth * scale;
    m_cellPixelsH = itemHeight * scale;
    // Only whole cells count; the small slack absorbs float error in the sizes.
    m_columns = static_cast<int>(std::floor(static_cast<float>(charMap->getPixelsWide()) / m_cellPixelsW + 1e-4f));
    m_rows = static_cast<int>(std::floor(static_cast<float>(charMap->getPixelsHigh()) / m_cellPixelsH + 1e-4f));
    m_string = text;
    updateContentSize();
    return true;
}

void LabelAtlas::setString(const std::string& text) {
    if (text == m_string) return;
    m_string = text;
    updateContentSize();
}

void LabelAtlas::updateContentSize() {
    // Counts bytes, so a multi-byte UTF-8 character takes several slots, and a character without a
    // cell still adds width, in step with draw.
    setContentSize(Size(static_cast<float>(m_string.size()) * m_itemWidth, m_itemHeight));
}

bool LabelAtlas::cellFor(unsigned char c, Rect& cell) const {
    long index = static_cast<long>(c) - m_startChar;
    // A map narrower than one cell has no columns and is turned away before the division below;
    // with no rows, no index passes.
    if (index < 0 || m_columns <= 0 || index >= static_cast<long>(m_columns) * m_rows) return false;
    // With start character 48, 5 columns and 2 rows, code 55 has index 7, which is column 2, row
    // 1.
    long col = index % m_columns, row = index / m_columns;
    cell = Rect(static_cast<float>(col) * m_cellPixelsW, static_cast<float>(row) * m_cellPixelsH, m_cellPixelsW,
                m_cellPixelsH);
    return true;
}

void LabelAtlas::draw(RenderContext& ctx) {
    Canvas* canvas = ctx.canvas();
    if (!canvas || !m_texture || m_opacity == 0 || m_string.empty()) return;
    Paint paint;
    paint.color = m_color;
    paint.opacity = m_opacity;
    const AffineTransform& toTarget = ctx.transform();
    // A placeholder has no cells to pick, so its whole image is stretched over the label's content
    // size.
    if (m_texture->isPlaceholder()) {
        canvas->drawTexture(m_texture, Rect(0, 0, static_cast<float>(m_texture->getPixelsWide()),
                                            static_cast<float>(m_texture->getPixelsHigh())),
                            false, m_contentSize, toTarget, paint);
        return;
    }
    const Size quad(m_itemWidth, m_itemHeight);
    for (std::size_t i = 0; i < m_string.size(); ++i) {
        Rect cell;
        // A character without a cell leaves a gap, since the next position depends on i alone.
        if (!cellFor(static_cast<unsigned char>(m_string[i]), cell)) continue;
        AffineTransform place;
        place.tx = static_cast<float>(i) * m_itemWidth;
        canvas->drawTexture(m_texture, cell, false, quad, place.concat(toTarget), paint);
    }
}

} // namespace engine
